#pragma once

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>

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

}  // namespace padloom::testing
