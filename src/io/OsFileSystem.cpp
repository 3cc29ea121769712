#include "io/OsFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#ifndef S_ISDIR
#define S_ISDIR(mode) (((mode) & S_IFMT) == S_IFDIR)
#endif

namespace padloom::io {
namespace {

#ifdef _WIN32
constexpr int kBinary = _O_BINARY;
constexpr int kNoWait = 0;
int ReadAt(int fd, void* buffer, std::size_t size, std::uint64_t offset, std::size_t* done) {
  if (_lseeki64(fd, static_cast<__int64>(offset), SEEK_SET) < 0) {
    return errno;
  }
  const int got = _read(fd, buffer, static_cast<unsigned>(size));
  if (got < 0) {
    return errno;
  }
  *done = static_cast<std::size_t>(got);
  return 0;
}
int WriteAt(int fd, const void* data, std::size_t size, std::uint64_t offset, std::size_t* done) {
  if (_lseeki64(fd, static_cast<__int64>(offset), SEEK_SET) < 0) {
    return errno;
  }
  const int put = _write(fd, data, static_cast<unsigned>(size));
  if (put < 0) {
    return errno;
  }
  *done = static_cast<std::size_t>(put);
  return 0;
}
int CloseFd(int fd) {
  return _close(fd) == 0 ? 0 : errno;
}
#else
constexpr int kBinary = 0;
// A named pipe must not hold the program up while it waits for a writer.
constexpr int kNoWait = O_NONBLOCK;
int ReadAt(int fd, void* buffer, std::size_t size, std::uint64_t offset, std::size_t* done) {
  if (offset > static_cast<std::uint64_t>(INT64_MAX)) {
    return EFBIG;
  }
  ssize_t got;
  do {
    got = ::pread(fd, buffer, size, static_cast<off_t>(offset));
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    return errno;
  }
  *done = static_cast<std::size_t>(got);
  return 0;
}
int WriteAt(int fd, const void* data, std::size_t size, std::uint64_t offset, std::size_t* done) {
  if (offset > static_cast<std::uint64_t>(INT64_MAX) - size) {
    return EFBIG;
  }
  ssize_t put;
  do {
    put = ::pwrite(fd, data, size, static_cast<off_t>(offset));
  } while (put < 0 && errno == EINTR);
  if (put < 0) {
    return errno;
  }
  *done = static_cast<std::size_t>(put);
  return 0;
}
int CloseFd(int fd) {
  return ::close(fd) == 0 ? 0 : errno;
}
#endif

}  // namespace

// One open file and the block of it held in memory. Bytes [0, valid) of the block mirror the file
// as this handle has read or written it; [dirty_begin, dirty_end) still have to be written.
struct OsFileSystem::OpenFile {
  int fd = -1;
  bool writable = false;
  bool loaded = false;
  std::uint64_t block_start = 0;
  std::vector<unsigned char> bytes = std::vector<unsigned char>(kBlockSize);
  std::size_t valid = 0;
  std::size_t dirty_begin = 0;
  std::size_t dirty_end = 0;

  int WriteBack() {
    if (dirty_end <= dirty_begin) {
      return 0;
    }
    std::size_t begin = dirty_begin;
    const std::size_t end = dirty_end;
    dirty_begin = dirty_end = 0;
    while (begin < end) {
      std::size_t put = 0;
      const int error = WriteAt(fd, bytes.data() + begin, end - begin, block_start + begin, &put);
      if (error != 0 || put == 0) {
        // What could not be written is dropped; the next access reads the file as it is.
        loaded = false;
        return error != 0 ? error : ENOSPC;
      }
      begin += put;
    }
    return 0;
  }
};

OsFileSystem::OsFileSystem() = default;

OsFileSystem::~OsFileSystem() {
  for (auto& [handle, file] : m_files) {
    file->WriteBack();
    CloseFd(file->fd);
  }
}

int OsFileSystem::Open(const std::string& path, OpenMode mode, Handle* handle) {
  const bool writable = mode == OpenMode::kReadWrite;
  const int flags = (writable ? O_RDWR | O_CREAT : O_RDONLY) | kBinary | kNoWait;
  int fd;
  do {
    fd = ::open(path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    return errno;
  }
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    CloseFd(fd);
    return EISDIR;
  }
#ifndef _WIN32
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
#endif
  auto file = std::make_unique<OpenFile>();
  file->fd = fd;
  file->writable = writable;
  *handle = m_next_handle++;
  m_files[*handle] = std::move(file);
  return 0;
}

OsFileSystem::OpenFile* OsFileSystem::Find(Handle handle) {
  const auto it = m_files.find(handle);
  return it == m_files.end() ? nullptr : it->second.get();
}

int OsFileSystem::Load(OpenFile& file, std::uint64_t block_start) {
  if (file.loaded && file.block_start == block_start) {
    return 0;
  }
  if (const int error = file.WriteBack(); error != 0) {
    return error;
  }
  file.loaded = false;
  // The system refuses a read whose end passes the largest file offset, so the last block of the
  // 64-bit range is read one byte short; what lies there is past the end of any real file.
  const std::size_t wanted = static_cast<std::size_t>(
      std::min<std::uint64_t>(kBlockSize, static_cast<std::uint64_t>(INT64_MAX) - block_start));
  std::size_t filled = 0;
  while (filled < wanted) {
    std::size_t got = 0;
    const int error =
        ReadAt(file.fd, file.bytes.data() + filled, wanted - filled, block_start + filled, &got);
    if (error != 0) {
      return error;
    }
    if (got == 0) {
      break;
    }
    filled += got;
  }
  std::fill(file.bytes.begin() + static_cast<std::ptrdiff_t>(filled), file.bytes.end(), 0);
  file.block_start = block_start;
  file.valid = filled;
  file.loaded = true;
  return 0;
}

int OsFileSystem::Read(Handle handle, std::uint64_t offset, void* buffer, std::size_t size,
                          std::size_t* done) {
  *done = 0;
  OpenFile* file = Find(handle);
  if (file == nullptr) {
    return EBADF;
  }
  auto* out = static_cast<unsigned char*>(buffer);
  while (*done < size) {
    const std::uint64_t at = offset + *done;
    const std::uint64_t block_start = at - at % kBlockSize;
    if (const int error = Load(*file, block_start); error != 0) {
      return error;
    }
    const std::size_t inside = static_cast<std::size_t>(at - block_start);
    if (inside >= file->valid) {
      break;
    }
    const std::size_t count = std::min(size - *done, file->valid - inside);
    std::memcpy(out + *done, file->bytes.data() + inside, count);
    *done += count;
    if (file->valid < kBlockSize) {
      break;
    }
  }
  return 0;
}

int OsFileSystem::Write(Handle handle, std::uint64_t offset, const void* data,
                           std::size_t size) {
  OpenFile* file = Find(handle);
  if (file == nullptr || !file->writable) {
    return EBADF;
  }
  if (offset > static_cast<std::uint64_t>(INT64_MAX) - size) {
    return EFBIG;
  }
  const auto* in = static_cast<const unsigned char*>(data);
  std::size_t written = 0;
  while (written < size) {
    const std::uint64_t at = offset + written;
    const std::uint64_t block_start = at - at % kBlockSize;
    if (const int error = Load(*file, block_start); error != 0) {
      return error;
    }
    const std::size_t inside = static_cast<std::size_t>(at - block_start);
    const std::size_t count = std::min(size - written, kBlockSize - inside);
    std::memcpy(file->bytes.data() + inside, in + written, count);
    if (file->dirty_end <= file->dirty_begin) {
      file->dirty_begin = inside;
      file->dirty_end = inside + count;
    } else {
      file->dirty_begin = std::min(file->dirty_begin, inside);
      file->dirty_end = std::max(file->dirty_end, inside + count);
    }
    file->valid = std::max(file->valid, inside + count);
    written += count;
  }
  return 0;
}

int OsFileSystem::Flush(Handle handle) {
  OpenFile* file = Find(handle);
  if (file == nullptr) {
    return EBADF;
  }
  return file->WriteBack();
}

int OsFileSystem::Close(Handle handle) {
  const auto it = m_files.find(handle);
  if (it == m_files.end()) {
    return EBADF;
  }
  const int flushed = it->second->WriteBack();
  const int closed = CloseFd(it->second->fd);
  m_files.erase(it);
  return flushed != 0 ? flushed : closed;
}

int OsFileSystem::Remove(const std::string& path) {
#ifdef _WIN32
  return _unlink(path.c_str()) == 0 ? 0 : errno;
#else
  return ::unlink(path.c_str()) == 0 ? 0 : errno;
#endif
}

bool OsFileSystem::FolderExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(path.empty() ? "." : path, error);
}

}  // namespace padloom::io
