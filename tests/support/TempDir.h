#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace padloom::testing {

using Bytes = std::vector<std::uint8_t>;

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir() {
    std::random_device seed;
    const auto base = std::filesystem::temp_directory_path();
    do {
      m_path = base / ("padloom-test-" + std::to_string(seed()));
    } while (!std::filesystem::create_directory(m_path));
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return m_path; }
  // The full path of `name` inside the folder.
  std::string File(const std::string& name) const { return (m_path / name).string(); }

 private:
  std::filesystem::path m_path;
};

// The names of what `folder` holds, its subfolders' content not included.
inline std::set<std::string> NamesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The whole content of a file; empty when it cannot be read.
inline Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  Bytes bytes;
  // In pieces rather than a character at a time: the suites read megabytes of movies, many of
  // them while the tests are registered, in every test's process.
  constexpr std::size_t kPiece = std::size_t{1} << 16;
  while (in) {
    const std::size_t had = bytes.size();
    bytes.resize(had + kPiece);
    in.read(reinterpret_cast<char*>(bytes.data() + had), static_cast<std::streamsize>(kPiece));
    bytes.resize(had + static_cast<std::size_t>(in.gcount()));
  }
  return bytes;
}

// Everything below `folder`, by path relative to it: each file with its bytes, each folder (its
// path ending in "/") with none.
inline std::map<std::string, Bytes> TreeOf(const std::filesystem::path& folder) {
  std::map<std::string, Bytes> tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = std::filesystem::relative(entry.path(), folder).string();
    tree[entry.is_directory() ? name + "/" : name] =
        entry.is_directory() ? Bytes{} : ReadFileBytes(entry.path().string());
  }
  return tree;
}

// Writes `bytes` as the whole content of `path`.
inline void WriteFileBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Little-endian values for byte fixtures.
inline void PutLe(Bytes& bytes, std::size_t offset, std::uint32_t value, int width) {
  if (bytes.size() < offset + static_cast<std::size_t>(width)) {
    bytes.resize(offset + static_cast<std::size_t>(width));
  }
  for (int i = 0; i < width; ++i) {
    bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}
inline std::uint32_t GetLe(const Bytes& bytes, std::size_t offset, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) {
    value = (value << 8) | bytes.at(offset + static_cast<std::size_t>(i));
  }
  return value;
}

}  // namespace padloom::testing
