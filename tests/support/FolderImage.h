#pragma once

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "io/OsFileSystem.h"
#include "support/TempDir.h"

namespace padloom::testing {

// One name of a folder as a test compares it: what it is, a regular file's bytes and a link's
// target. Pipes and devices are never opened, so looking at one cannot block or write.
struct FolderEntry {
  std::string kind;  // "file", "folder", "link", "pipe", "socket", "device"
  Bytes bytes;
  std::string link;
  bool operator==(const FolderEntry&) const = default;
};

// Every name under a folder, its subfolders' names included, by its path relative to the folder.
using FolderImage = std::map<std::string, FolderEntry>;

inline FolderImage ImageOf(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  FolderImage image;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    FolderEntry seen;
    const fs::file_status status = fs::symlink_status(entry.path());
    switch (status.type()) {
      case fs::file_type::regular:
        seen.kind = "file";
        seen.bytes = ReadFileBytes(entry.path().string());
        break;
      case fs::file_type::directory:
        seen.kind = "folder";
        break;
      case fs::file_type::symlink:
        seen.kind = "link";
        seen.link = fs::read_symlink(entry.path()).string();
        break;
      case fs::file_type::fifo:
        seen.kind = "pipe";
        break;
      case fs::file_type::socket:
        seen.kind = "socket";
        break;
      default:
        seen.kind = "device";
        break;
    }
    // Lexically: fs::relative would follow a link to what it names.
    image[entry.path().lexically_relative(folder).string()] = seen;
  }
  return image;
}

inline void PrintTo(const FolderEntry& entry, std::ostream* out) {
  *out << entry.kind;
  if (entry.kind == "file") {
    *out << " of " << entry.bytes.size() << " bytes";
  }
  if (!entry.link.empty()) {
    *out << " to " << entry.link;
  }
}

// Makes a named pipe at `path`; false when the system refuses.
inline bool MakePipe(const std::string& path) {
  return ::mkfifo(path.c_str(), 0666) == 0;
}

// Binds a socket to `path`, leaving its name behind; false when the system refuses (a path longer
// than a socket address holds, too).
inline bool MakeSocket(const std::string& path) {
  sockaddr_un address{};
  if (path.size() >= sizeof(address.sun_path)) {
    return false;
  }
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) {
    return false;
  }
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  ::close(fd);
  return bound;
}

// Makes a character device like /dev/null at `path`; false where only a privileged user may.
inline bool MakeNullDevice(const std::string& path) {
  return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

// Makes a folder at `path` that holds a file, so that replacing it would lose something.
inline bool MakeFolderWithAFile(const std::string& path) {
  std::filesystem::create_directory(path);
  std::ofstream((std::filesystem::path(path) / "inside.smv").string(), std::ios::binary)
      << std::string(500, '\x11');
  return true;
}

// What makes a name that is no regular file at `path`, with anything it needs in `folder`; false
// when this user cannot.
using NameMaker = std::function<bool(const std::filesystem::path& folder, const std::string& path)>;

// A link at `path` to what `make` makes as "aim" in `folder`.
inline NameMaker LinkTo(std::function<bool(const std::string&)> make) {
  return [make](const std::filesystem::path& folder, const std::string& path) {
    const std::string aim = (folder / "aim").string();
    if (!make(aim)) {
      return false;
    }
    std::filesystem::create_symlink(aim, path);
    return true;
  };
}

// True when `folder` takes unnamed files (O_TMPFILE); a test of them has nothing to show where it
// does not.
inline bool HasUnnamedFiles(const std::filesystem::path& folder) {
  io::OsFileSystem posix;
  io::Handle handle = 0;
  if (posix.OpenUnnamed(folder.string(), &handle) != 0) {
    return false;
  }
  posix.Close(handle);
  return true;
}

}  // namespace padloom::testing
