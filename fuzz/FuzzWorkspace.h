#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace padloom::fuzz {

using Bytes = std::vector<std::uint8_t>;

// The folder in which one fuzzing process works: made once (in memory where the system offers
// it), emptied before every run, removed when the process ends.
class Workspace {
 public:
  // The process's workspace, emptied.
  static Workspace& Fresh();
  const std::string& folder() const { return m_folder; }
  // `name` inside the folder.
  std::string PathOf(const std::string& name) const { return m_folder + "/" + name; }

  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;
  ~Workspace();

 private:
  Workspace();
  void Empty();

  std::string m_folder;
};

// The whole file at `path`, or nothing when it cannot be read.
std::optional<Bytes> ReadWhole(const std::string& path);
// Writes `bytes` as the whole file at `path`; false when it could not.
bool WriteWhole(const std::string& path, std::span<const std::uint8_t> bytes);

// What one folder holds: each regular file's bytes by name, and the names of its other entries.
struct FolderImage {
  std::map<std::string, Bytes> files;
  std::set<std::string> others;
  friend bool operator==(const FolderImage&, const FolderImage&) = default;
};
FolderImage ImageOf(const std::string& folder);

// True when `name` is one of the hidden names ".LEAF.padloom-N" under which a file that is to
// replace `leaf` is written: LEAF is `leaf`, or its first bytes up to a character's start when the
// whole hidden name would be longer than the 255 bytes a folder's name may have.
bool IsHiddenNameOf(const std::string& name, const std::string& leaf);
// As ImageOf, but only the files named in `read` are read; the others are listed as empty.
FolderImage ImageOf(const std::string& folder, const std::set<std::string>& read);

}  // namespace padloom::fuzz
