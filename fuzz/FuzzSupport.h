#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "chooser/FileChooser.h"
#include "common/Prompts.h"
#include "io/FileChannels.h"

namespace padloom::fuzz {

// The fuzzer's bytes as a file in a folder of its own, removed with all it holds at the end.
class InputFile {
 public:
  InputFile(const std::uint8_t* data, std::size_t size, const char* name) {
    char folder[] = "/tmp/padloom-fuzz-XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
      std::abort();
    }
    m_folder = folder;
    m_path = (m_folder / name).string();
    std::ofstream(m_path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  ~InputFile() {
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  const std::string& path() const { return m_path; }

 private:
  std::filesystem::path m_folder;
  std::string m_path;
};

// Answers every question from a fixed choice and shows nothing.
class QuietPrompts final : public Prompts {
 public:
  explicit QuietPrompts(bool yes) : m_yes(yes) {}
  void Tell(const std::string&, const std::string&) override {}
  bool Ask(const std::string&, const std::string&) override { return m_yes; }

 private:
  bool m_yes;
};

// Chooses one path, opened on the channel asked for.
class FixedChooser final : public FileChooser {
 public:
  FixedChooser(io::FileChannels& channels, std::string path)
      : m_channels(channels), m_path(std::move(path)) {}
  io::FileLease Choose(const ChooserRequest& request) override {
    const bool read_only =
        request.mode == ChooserMode::kOpen && request.access == ChooserAccess::kReadOnly;
    const int error = read_only ? m_channels.OpenForReading(request.file_number, m_path)
                                : m_channels.Open(request.file_number, m_path);
    return error == 0 ? io::FileLease(m_channels, request.file_number, m_path) : io::FileLease();
  }

 private:
  io::FileChannels& m_channels;
  std::string m_path;
};

}  // namespace padloom::fuzz
