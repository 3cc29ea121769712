// The POSIX side of OsFileSystem; OsFileSystemWindows.cpp is the Windows side.
#ifndef _WIN32

#include "io/OsFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <system_error>

#include "io/Retried.h"

namespace padloom::io {
namespace {

constexpr std::uint64_t kLargestOffset = static_cast<std::uint64_t>(INT64_MAX);

using Stat = struct stat;
// A named pipe must not hold the program up while it waits for a writer.
constexpr int kNoWait = O_NONBLOCK;
int StatOf(int fd, Stat* info) {
  return ::fstat(fd, info);
}
int StatAt(const std::string& path, Stat* info) {
  return ::stat(path.c_str(), info);
}
int ReadOnce(int fd, void* buffer, std::size_t size, std::uint64_t offset, std::size_t* done) {
  const ssize_t got =
      Retried([&] { return ::pread(fd, buffer, size, static_cast<off_t>(offset)); });
  if (got < 0) {
    return errno;
  }
  *done = static_cast<std::size_t>(got);
  return 0;
}
int WriteOnce(int fd, const void* data, std::size_t size, std::uint64_t offset, std::size_t* done) {
  const ssize_t put = Retried([&] { return ::pwrite(fd, data, size, static_cast<off_t>(offset)); });
  if (put < 0) {
    return errno;
  }
  *done = static_cast<std::size_t>(put);
  return 0;
}
int SyncFd(int fd) {
  return Retried([&] { return ::fsync(fd); }) == 0 ? 0 : errno;
}
int CloseFd(int fd) {
  return ::close(fd) == 0 ? 0 : errno;
}

int OpenFlags(OpenMode mode) {
  switch (mode) {
    case OpenMode::kReadOnly:
      return O_RDONLY;
    case OpenMode::kReadWrite:
      return O_RDWR | O_CREAT;
    case OpenMode::kReadWriteExisting:
      return O_RDWR;
    case OpenMode::kCreateEmpty:
      return O_RDWR | O_CREAT | O_TRUNC;
    case OpenMode::kCreateNew:
      return O_RDWR | O_CREAT | O_EXCL;
  }
  return O_RDONLY;
}

// The system reads a path up to its first NUL byte, so a path holding one would name another file:
// no file has such a name.
bool NamesNoFile(const std::string& path) {
  return path.find('\0') != std::string::npos;
}

FileIdentity IdentityOfStat(const Stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace

int OsFileSystem::Open(const std::string& path, OpenMode mode, Handle* handle) {
  if (NamesNoFile(path)) {
    return ENOENT;
  }
  const int flags = OpenFlags(mode) | kNoWait;
  const int fd = Retried([&] { return ::open(path.c_str(), flags, 0666); });
  if (fd < 0) {
    return errno;
  }
  Stat info{};
  if (StatOf(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    CloseFd(fd);
    return EISDIR;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  *handle = fd;
  return 0;
}

int OsFileSystem::ReadAt(Handle handle, std::uint64_t offset, void* buffer, std::size_t size,
                         std::size_t* done) {
  *done = 0;
  if (offset > kLargestOffset) {
    return EFBIG;
  }
  // The system refuses a read whose end passes the largest offset; nothing lies there anyway.
  const std::size_t wanted =
      static_cast<std::size_t>(std::min<std::uint64_t>(size, kLargestOffset - offset));
  return ReadOnce(handle, buffer, wanted, offset, done);
}

int OsFileSystem::WriteAt(Handle handle, std::uint64_t offset, const void* data, std::size_t size,
                          std::size_t* done) {
  *done = 0;
  if (offset > kLargestOffset || size > kLargestOffset - offset) {
    return EFBIG;
  }
  return WriteOnce(handle, data, size, offset, done);
}

int OsFileSystem::CopyAt(Handle from, std::uint64_t from_offset, Handle to, std::uint64_t to_offset,
                         std::size_t size, std::size_t* done) {
  *done = 0;
#if defined(__linux__)
  if (from_offset > kLargestOffset || to_offset > kLargestOffset ||
      size > kLargestOffset - to_offset) {
    return EFBIG;
  }
  auto in = static_cast<loff_t>(from_offset);
  auto out = static_cast<loff_t>(to_offset);
  const ssize_t copied = Retried([&] { return ::copy_file_range(from, &in, to, &out, size, 0); });
  if (copied < 0) {
    return errno;
  }
  *done = static_cast<std::size_t>(copied);
  return 0;
#else
  static_cast<void>(from);
  static_cast<void>(from_offset);
  static_cast<void>(to);
  static_cast<void>(to_offset);
  static_cast<void>(size);
  return ENOSYS;
#endif
}

void OsFileSystem::StartWriteback(Handle handle, std::uint64_t size) {
#ifdef SYNC_FILE_RANGE_WRITE
  // Pages already on their way are passed over.
  if (size > 0 && size <= kLargestOffset) {
    static_cast<void>(
        ::sync_file_range(handle, 0, static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE));
  }
#else
  static_cast<void>(handle);
  static_cast<void>(size);
#endif
}

int OsFileSystem::Sync(Handle handle) {
  return SyncFd(handle);
}

int OsFileSystem::Close(Handle handle) {
  return CloseFd(handle);
}

int OsFileSystem::SizeOf(Handle handle, std::uint64_t* size) {
  Stat info{};
  if (StatOf(handle, &info) != 0) {
    return errno;
  }
  *size = info.st_size < 0 ? 0 : static_cast<std::uint64_t>(info.st_size);
  return 0;
}

int OsFileSystem::IdentityOf(Handle handle, FileIdentity* identity) {
  Stat info{};
  if (StatOf(handle, &info) != 0) {
    return errno;
  }
  *identity = IdentityOfStat(info);
  return 0;
}

int OsFileSystem::IdentityAt(const std::string& path, FileIdentity* identity) {
  if (NamesNoFile(path)) {
    return ENOENT;
  }
  Stat info{};
  if (StatAt(path, &info) != 0) {
    return errno;
  }
  *identity = IdentityOfStat(info);
  return 0;
}

int OsFileSystem::Remove(const std::string& path) {
  if (NamesNoFile(path)) {
    return ENOENT;
  }
  return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int OsFileSystem::Rename(const std::string& from, const std::string& to) {
  if (NamesNoFile(from) || NamesNoFile(to)) {
    return ENOENT;
  }
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int OsFileSystem::SyncFolder(const std::string& path) {
  if (NamesNoFile(path)) {
    return ENOENT;
  }
  const int fd = Retried([&] { return ::open(path.empty() ? "." : path.c_str(), O_RDONLY); });
  if (fd < 0) {
    return errno;
  }
  const int error = SyncFd(fd);
  CloseFd(fd);
  // Some file systems cannot sync a folder; the rename itself has happened.
  return error == EINVAL ? 0 : error;
}

bool OsFileSystem::FolderExists(const std::string& path) {
  std::error_code error;
  return !NamesNoFile(path) && std::filesystem::is_directory(path.empty() ? "." : path, error);
}

std::size_t OsFileSystem::PageSize() {
  static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return page;
}

namespace {

// Every mapping covers whole aligned pieces of this size of the file, at an address aligned as
// its offset, whatever span is asked for: the system caches a file's pages in folios of up to
// 2 MiB, and a folio that a mapping covers only in part is made writable page by page, each time
// for the whole folio: on ext4, every block of the folio is marked again for each of its pages.
// An hour's movie written in one piece took three times as long to store into in 1 MiB spans.
constexpr std::uintptr_t kMapAlign = std::uintptr_t{1} << 21;

constexpr std::uintptr_t AlignedDown(std::uintptr_t value) {
  return value & ~(kMapAlign - 1);
}

}  // namespace

int OsFileSystem::Map(Handle handle, std::uint64_t offset, std::size_t size, void** address) {
  *address = nullptr;
  if (offset > kLargestOffset || offset % PageSize() != 0 || size == 0) {
    return EINVAL;
  }
  if (size > std::numeric_limits<std::size_t>::max() - 3 * kMapAlign) {
    return ENOMEM;
  }
  const auto lead = static_cast<std::size_t>(offset % kMapAlign);
  const std::size_t extent = AlignedDown(lead + size + kMapAlign - 1);
  // Room for the extent at an aligned address, taken from a reservation of one piece more and
  // trimmed to it once mapped.
  void* reserved = ::mmap(nullptr, extent + kMapAlign, PROT_NONE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (reserved == MAP_FAILED) {
    return errno;
  }
  const auto reserved_at = reinterpret_cast<std::uintptr_t>(reserved);
  const std::uintptr_t aligned = AlignedDown(reserved_at + kMapAlign - 1);
#ifdef MADV_POPULATE_WRITE
  constexpr int kPopulate = 0;
#else
  constexpr int kPopulate = MAP_POPULATE;
#endif
  void* mapped =
      ::mmap(reinterpret_cast<void*>(aligned), extent, PROT_READ | PROT_WRITE,
             MAP_SHARED | MAP_FIXED | kPopulate, handle, static_cast<off_t>(offset - lead));
  if (mapped == MAP_FAILED) {
    const int error = errno;
    ::munmap(reserved, extent + kMapAlign);
    return error;
  }
  if (aligned > reserved_at) {
    ::munmap(reserved, aligned - reserved_at);
  }
  if (const std::uintptr_t end = aligned + extent; end < reserved_at + extent + kMapAlign) {
    ::munmap(reinterpret_cast<void*>(end), reserved_at + extent + kMapAlign - end);
  }
  std::uint8_t* span = static_cast<std::uint8_t*>(mapped) + lead;
#ifdef MADV_POPULATE_WRITE
  // Every page of the span, made writable at once: a store to a page the system has to make
  // writable first costs a fault of its own, several times what writing the page costs. A span
  // that the file no longer holds all of is left to fault as it is stored (and to stop the stores).
  // The rest of the extent is only mapped.
  static_cast<void>(::madvise(span, size, MADV_POPULATE_WRITE));
#endif
  *address = span;
  return 0;
}

int OsFileSystem::Unmap(void* address, std::size_t size) {
  // The extent that Map made around the span: it begins at the aligned address below the span and
  // ends at the first one at or after the span's end.
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  const std::uintptr_t start = AlignedDown(at);
  const std::uintptr_t end = AlignedDown(at + size + kMapAlign - 1);
  return ::munmap(reinterpret_cast<void*>(start), end - start) == 0 ? 0 : errno;
}

namespace {

// The whole file, as a lock of the open file description: two opens of one file in one process
// exclude each other as two processes do, and closing the file releases it.
int SetLock(int fd, short type) {
#ifdef F_OFD_SETLK
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  if (Retried([&] { return ::fcntl(fd, F_OFD_SETLK, &lock); }) == 0) {
    return 0;
  }
  return errno == EACCES ? EAGAIN : errno;
#else
  return ::flock(fd, (type == F_UNLCK ? LOCK_UN : LOCK_EX) | LOCK_NB) == 0
             ? 0
             : (errno == EWOULDBLOCK ? EAGAIN : errno);
#endif
}

}  // namespace

int OsFileSystem::Lock(Handle handle) {
  return SetLock(handle, F_WRLCK);
}

int OsFileSystem::Unlock(Handle handle) {
  return SetLock(handle, F_UNLCK);
}

int OsFileSystem::KindAt(const std::string& path, FileKind* kind) {
  if (NamesNoFile(path)) {
    return ENOENT;
  }
  Stat info{};
  if (StatAt(path, &info) != 0) {
    return errno;
  }
  *kind = S_ISREG(info.st_mode)   ? FileKind::kRegular
          : S_ISDIR(info.st_mode) ? FileKind::kFolder
                                  : FileKind::kOther;
  return 0;
}

int OsFileSystem::ListFolder(const std::string& path, std::vector<std::string>* names) {
  names->clear();
  if (NamesNoFile(path)) {
    return ENOENT;
  }
  const std::string folder = path.empty() ? "." : path;
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) {
    return errno;
  }
  int error = 0;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(listing);
    if (entry == nullptr) {
      error = errno;
      break;
    }
    const std::string name = entry->d_name;
    if (name != "." && name != "..") {
      names->push_back(name);
    }
  }
  ::closedir(listing);
  return error;
}

int OsFileSystem::OpenUnnamed(const std::string& path, Handle* handle) {
  if (NamesNoFile(path)) {
    return ENOENT;
  }
#if defined(__linux__) && defined(O_TMPFILE)
  const std::string folder = path.empty() ? "." : path;
  const int fd = Retried([&] { return ::open(folder.c_str(), O_TMPFILE | O_RDWR, 0666); });
  if (fd < 0) {
    return errno;
  }
  *handle = fd;
  return 0;
#else
  static_cast<void>(handle);
  return ENOSYS;
#endif
}

int OsFileSystem::LinkUnnamed(Handle handle, const std::string& path) {
  if (NamesNoFile(path)) {
    return ENOENT;
  }
#if defined(__linux__) && defined(O_TMPFILE)
  // The file's entry under /proc links it for any user; without /proc mounted, the handle itself
  // does, which older kernels allow only with CAP_DAC_READ_SEARCH.
  const std::string open_file = "/proc/self/fd/" + std::to_string(handle);
  if (::linkat(AT_FDCWD, open_file.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
    return 0;
  }
  if (errno != ENOENT) {
    return errno;
  }
  return ::linkat(handle, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
#else
  static_cast<void>(handle);
  return ENOSYS;
#endif
}

int OsFileSystem::LinkTarget(const std::string& path, std::string* target) {
  if (NamesNoFile(path)) {
    return ENOENT;
  }
  std::error_code error;
  const std::filesystem::path resolved = std::filesystem::canonical(path, error);
  if (error) {
    return error.value();
  }
  *target = resolved.string();
  return 0;
}

int OsFileSystem::CopyMode(Handle from, Handle to) {
  struct stat info {};
  if (::fstat(from, &info) != 0) {
    return errno;
  }
  return Retried([&] { return ::fchmod(to, info.st_mode & 07777); }) == 0 ? 0 : errno;
}

bool OsFileSystem::ReplacesOpenFiles() {
  return true;
}

}  // namespace padloom::io

#endif
