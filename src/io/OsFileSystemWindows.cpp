// The Windows side of OsFileSystem; OsFileSystem.cpp is the POSIX side. Every call goes to the
// wide (UTF-16) Win32 functions with the path made whole and given the \\?\ prefix, so that a
// name in any script opens and a path may pass MAX_PATH. A handle is the C runtime's descriptor
// of the Win32 file handle, so that the layer's handles stay small numbers as on POSIX.
#ifdef _WIN32

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>

#include "io/OsFileSystem.h"
#include "io/WindowsPaths.h"

namespace padloom::io {
namespace {

constexpr std::uint64_t kLargestOffset = static_cast<std::uint64_t>(INT64_MAX);
// The most one ReadFile or WriteFile is asked for: its count is 32 bits.
constexpr std::size_t kLargestTransfer = std::size_t{1} << 30;

// The system's error as the errno value the file layer answers with. A file that another program
// holds open without sharing it is ETXTBSY, "in use", which FileErrorFromOs tells apart from a
// refused permission.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_SUCCESS:
      return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
      return ENOENT;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_SHARING_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return ETXTBSY;
    case ERROR_LOCK_VIOLATION:
      return EAGAIN;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_FILE_TOO_LARGE:
      return ENOSPC;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_NOT_SUPPORTED:
    case ERROR_CALL_NOT_IMPLEMENTED:
      return ENOSYS;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
      return ENODEV;
    default:
      return EIO;
  }
}

int LastErrno() {
  return ErrnoOf(GetLastError());
}

// `path` as the wide, whole, prefixed path the calls below take; false when it names no file (an
// embedded NUL, bytes that are not UTF-8).
bool PathOf(const std::string& path, std::wstring* wide) {
  return ExtendedPath(path.empty() ? std::string(".") : path, wide);
}

HANDLE NativeOf(Handle handle) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(handle));
}

// The descriptor of `native`, which it owns from now on; -1 with the handle closed when the C
// runtime has no descriptor left.
int DescriptorOf(HANDLE native) {
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(native), _O_BINARY);
  if (fd < 0) {
    CloseHandle(native);
  }
  return fd;
}

OVERLAPPED At(std::uint64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return at;
}

// Every open shares reading, writing and deleting: other programs may read and write the movie
// beside Padloom as on Linux, and a file written anew can be renamed onto a name that Padloom
// itself holds open.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

DWORD DispositionOf(OpenMode mode) {
  switch (mode) {
    case OpenMode::kReadOnly:
    case OpenMode::kReadWriteExisting:
      return OPEN_EXISTING;
    case OpenMode::kReadWrite:
      return OPEN_ALWAYS;
    case OpenMode::kCreateEmpty:
      return CREATE_ALWAYS;
    case OpenMode::kCreateNew:
      return CREATE_NEW;
  }
  return OPEN_EXISTING;
}

bool IsFolder(const std::wstring& wide) {
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

int IdentityOfNative(HANDLE native, FileIdentity* identity) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(native, &info)) {
    return LastErrno();
  }
  *identity = {info.dwVolumeSerialNumber,
               (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  return 0;
}

// The writer's lock: one byte past every file's data, where no reader ever reads, since Windows
// locks of byte ranges are mandatory for the bytes they cover.
constexpr std::uint64_t kLockOffset = kLargestOffset - 1;

}  // namespace

int OsFileSystem::Open(const std::string& path, OpenMode mode, Handle* handle) {
  std::wstring wide;
  if (!PathOf(path, &wide)) {
    return ENOENT;
  }
  const DWORD access = mode == OpenMode::kReadOnly ? GENERIC_READ : (GENERIC_READ | GENERIC_WRITE);
  HANDLE native = CreateFileW(wide.c_str(), access, kShareAll, nullptr, DispositionOf(mode),
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (native == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // A folder cannot be opened as a file at all; POSIX says so as EISDIR.
    return error == ERROR_ACCESS_DENIED && IsFolder(wide) ? EISDIR : ErrnoOf(error);
  }
  if (GetFileType(native) != FILE_TYPE_DISK) {
    CloseHandle(native);
    return EACCES;
  }
  const int fd = DescriptorOf(native);
  if (fd < 0) {
    return EMFILE;
  }
  *handle = fd;
  return 0;
}

int OsFileSystem::ReadAt(Handle handle, std::uint64_t offset, void* buffer, std::size_t size,
                         std::size_t* done) {
  *done = 0;
  if (offset > kLargestOffset) {
    return EFBIG;
  }
  const auto count = static_cast<DWORD>(
      std::min<std::uint64_t>({size, kLargestTransfer, kLargestOffset - offset}));
  OVERLAPPED at = At(offset);
  DWORD got = 0;
  if (!ReadFile(NativeOf(handle), buffer, count, &got, &at)) {
    // A read that starts at or past the end is the end, as pread's 0.
    return GetLastError() == ERROR_HANDLE_EOF ? 0 : LastErrno();
  }
  *done = got;
  return 0;
}

int OsFileSystem::WriteAt(Handle handle, std::uint64_t offset, const void* data, std::size_t size,
                          std::size_t* done) {
  *done = 0;
  if (offset > kLargestOffset || size > kLargestOffset - offset) {
    return EFBIG;
  }
  const auto count = static_cast<DWORD>(std::min(size, kLargestTransfer));
  OVERLAPPED at = At(offset);
  DWORD put = 0;
  if (!WriteFile(NativeOf(handle), data, count, &put, &at)) {
    return LastErrno();
  }
  *done = put;
  return 0;
}

// Windows copies no range of one file into another inside the system; the callers copy in chunks.
int OsFileSystem::CopyAt(Handle, std::uint64_t, Handle, std::uint64_t, std::size_t,
                         std::size_t* done) {
  *done = 0;
  return ENOSYS;
}

// Windows writes back on its own; FlushFileBuffers in Sync waits for it.
void OsFileSystem::StartWriteback(Handle, std::uint64_t) {}

int OsFileSystem::Sync(Handle handle) {
  return FlushFileBuffers(NativeOf(handle)) ? 0 : LastErrno();
}

int OsFileSystem::Close(Handle handle) {
  return _close(handle) == 0 ? 0 : EBADF;
}

int OsFileSystem::SizeOf(Handle handle, std::uint64_t* size) {
  LARGE_INTEGER length{};
  if (!GetFileSizeEx(NativeOf(handle), &length)) {
    return LastErrno();
  }
  *size = length.QuadPart < 0 ? 0 : static_cast<std::uint64_t>(length.QuadPart);
  return 0;
}

int OsFileSystem::IdentityOf(Handle handle, FileIdentity* identity) {
  return IdentityOfNative(NativeOf(handle), identity);
}

int OsFileSystem::IdentityAt(const std::string& path, FileIdentity* identity) {
  std::wstring wide;
  if (!PathOf(path, &wide)) {
    return ENOENT;
  }
  // Opened for its attributes only, sharing everything, so that a file another program holds
  // open still tells who it is; backup semantics let a folder be opened too.
  HANDLE native = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (native == INVALID_HANDLE_VALUE) {
    return LastErrno();
  }
  const int error = IdentityOfNative(native, identity);
  CloseHandle(native);
  return error;
}

int OsFileSystem::Remove(const std::string& path) {
  std::wstring wide;
  if (!PathOf(path, &wide)) {
    return ENOENT;
  }
  return DeleteFileW(wide.c_str()) ? 0 : LastErrno();
}

int OsFileSystem::Rename(const std::string& from, const std::string& to) {
  std::wstring wide_from;
  std::wstring wide_to;
  if (!PathOf(from, &wide_from) || !PathOf(to, &wide_to)) {
    return ENOENT;
  }
  // Replaces a file of the new name in one step, and returns only when the rename is on the disk:
  // Windows has no folder to sync afterwards.
  if (MoveFileExW(wide_from.c_str(), wide_to.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return 0;
  }
  const DWORD error = GetLastError();
  if (error != ERROR_ACCESS_DENIED) {
    return ErrnoOf(error);
  }
  // Windows refuses to replace a file that another program holds open with the same error as a
  // refused permission. A try to hold the file alone tells the two apart.
  HANDLE alone = CreateFileW(wide_to.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (alone == INVALID_HANDLE_VALUE) {
    return GetLastError() == ERROR_SHARING_VIOLATION ? ETXTBSY : EACCES;
  }
  CloseHandle(alone);
  return EACCES;
}

// MOVEFILE_WRITE_THROUGH has made the rename durable.
int OsFileSystem::SyncFolder(const std::string&) {
  return 0;
}

bool OsFileSystem::FolderExists(const std::string& path) {
  std::wstring wide;
  return PathOf(path, &wide) && IsFolder(wide);
}

std::size_t OsFileSystem::PageSize() {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  return info.dwAllocationGranularity;
}

// The program maps no file on Windows; its callers write through WriteAt instead.
int OsFileSystem::Map(Handle, std::uint64_t, std::size_t, void** address) {
  *address = nullptr;
  return ENOSYS;
}

int OsFileSystem::Unmap(void*, std::size_t) {
  return ENOSYS;
}

int OsFileSystem::Lock(Handle handle) {
  OVERLAPPED at = At(kLockOffset);
  if (LockFileEx(NativeOf(handle), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                 &at)) {
    return 0;
  }
  const DWORD error = GetLastError();
  return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? EAGAIN : ErrnoOf(error);
}

int OsFileSystem::Unlock(Handle handle) {
  OVERLAPPED at = At(kLockOffset);
  return UnlockFileEx(NativeOf(handle), 0, 1, 0, &at) ? 0 : LastErrno();
}

int OsFileSystem::KindAt(const std::string& path, FileKind* kind) {
  std::wstring wide;
  if (!PathOf(path, &wide)) {
    return ENOENT;
  }
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return LastErrno();
  }
  *kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::kFolder
          : (attributes & FILE_ATTRIBUTE_DEVICE) != 0  ? FileKind::kOther
                                                       : FileKind::kRegular;
  return 0;
}

int OsFileSystem::ListFolder(const std::string& path, std::vector<std::string>* names) {
  names->clear();
  std::wstring wide;
  if (!PathOf(path, &wide)) {
    return ENOENT;
  }
  wide += L"\\*";
  WIN32_FIND_DATAW found{};
  HANDLE search =
      FindFirstFileExW(wide.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? 0 : ErrnoOf(error);
  }
  int error = 0;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") {
      names->push_back(Utf8Of(name));
    }
  } while (FindNextFileW(search, &found));
  if (GetLastError() != ERROR_NO_MORE_FILES) {
    error = LastErrno();
  }
  FindClose(search);
  return error;
}

// Windows has no file without a name that could be given one later; FileReplacement writes a
// hidden name instead.
int OsFileSystem::OpenUnnamed(const std::string&, Handle*) {
  return ENOSYS;
}

int OsFileSystem::LinkUnnamed(Handle, const std::string&) {
  return ENOSYS;
}

// Symbolic links are rare on Windows and need rights to make: the path is taken as given.
int OsFileSystem::LinkTarget(const std::string& path, std::string* target) {
  *target = path;
  return 0;
}

// Windows keeps no POSIX permissions; a new file gets the folder's access rules.
int OsFileSystem::CopyMode(Handle, Handle) {
  return 0;
}

// A rename onto a file that is open fails, however the file was opened, until it is closed.
bool OsFileSystem::ReplacesOpenFiles() {
  return false;
}

}  // namespace padloom::io

#endif
