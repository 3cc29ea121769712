/*
 * Gives a fuzz run a scratch folder and the plain file access with which the folder is filled and
 * inspected. Workspace::Fresh hands out one folder for the whole process and empties it at each
 * call, so a run starts without the files of the run before. ReadWhole and WriteWhole move whole
 * files through system calls, and ImageOf builds on ReadWhole to turn a folder into a value that
 * can be compared with a later one. IsHiddenNameOf works on names alone and touches no file.
 */
#include "FuzzWorkspace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "FuzzCheck.h"

namespace padloom::fuzz {

Workspace::Workspace() {
  // Memory-backed when the system has it: a run writes and removes files thousands of times a
  // second.
  std::string base = "/dev/shm";
  if (::access(base.c_str(), W_OK) != 0) {
    const char* tmp = std::getenv("TMPDIR");
    base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
  }
  std::string pattern = base + "/padloom-fuzz-XXXXXX";
  // mkdtemp writes the chosen name over the six X's in place, so `pattern` names the real folder
  // only after this call.
  Require(::mkdtemp(pattern.data()) != nullptr, "the workspace folder can be made");
  m_folder = pattern;
}

Workspace::~Workspace() {
  std::error_code ignored;
  std::filesystem::remove_all(m_folder, ignored);
}

Workspace& Workspace::Fresh() {
  // Made at the first call and destroyed at normal exit; a run stopped by Require traps and leaves
  // its folder behind.
  static Workspace workspace;
  workspace.Empty();
  return workspace;
}

void Workspace::Empty() {
  // A folder a run made read-only or a name with odd bytes must not survive into the next run.
  ::chmod(m_folder.c_str(), 0700);
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(m_folder, error)) {
    std::error_code ignored;
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(entry.path(), ignored);
  }
  Require(!error, "the workspace can be listed");
}

std::optional<Bytes> ReadWhole(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return std::nullopt;
  }
  Bytes bytes;
  std::uint8_t buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) {
      break;
    }
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  ::close(fd);
  return bytes;
}

bool WriteWhole(const std::string& path, std::span<const std::uint8_t> bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    // One write may take fewer bytes than it was offered, so the loop goes on from `done`. An
    // empty span skips the loop and leaves an empty file.
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put <= 0) {
      ::close(fd);
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  // Some file systems report a failed write only at close, so its result is part of the answer.
  return ::close(fd) == 0;
}

namespace {

FolderImage Image(const std::string& folder, const std::set<std::string>& read, bool all) {
  FolderImage image;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    return image;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") {
      continue;
    }
    const std::string path = folder + "/" + name;
    struct stat info {};
    // lstat does not follow links, so a symbolic link lands in `others` even when it points to a
    // regular file.
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      image.files[name] =
          all || read.count(name) != 0 ? ReadWhole(path).value_or(Bytes{}) : Bytes{};
    } else {
      image.others.insert(name);
    }
  }
  ::closedir(dir);
  return image;
}

}  // namespace

FolderImage ImageOf(const std::string& folder) {
  return Image(folder, {}, true);
}

FolderImage ImageOf(const std::string& folder, const std::set<std::string>& read) {
  return Image(folder, read, false);
}

bool IsHiddenNameOf(const std::string& name, const std::string& leaf) {
  constexpr std::size_t kLongestName = 255;
  const std::string mark = ".padloom-";
  // Room for the dot, the mark and an attempt's two digits.
  std::size_t cut = std::min(leaf.size(), kLongestName - 1 - mark.size() - 2);
  // Bytes of the form 10xxxxxx continue a UTF-8 character. With a three-byte character at 242 to
  // 244, the cut moves from 243 back to 242 and leaves the character out whole.
  while (cut < leaf.size() && cut > 0 && (static_cast<unsigned char>(leaf[cut]) & 0xC0) == 0x80) {
    --cut;
  }
  const std::string stem = "." + leaf.substr(0, cut) + mark;
  // The name must be longer than the stem, or a name with no digits after the mark would pass the
  // digit test below.
  return name.size() > stem.size() && name.compare(0, stem.size(), stem) == 0 &&
         name.find_first_not_of("0123456789", stem.size()) == std::string::npos;
}

}  // namespace padloom::fuzz
