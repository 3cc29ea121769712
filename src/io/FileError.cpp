#include "io/FileError.h"

#include <cerrno>

namespace padloom::io {
namespace {

struct OsErrorRow {
  int os_error;
  int file_error;
};

// The one table from the system's errors to ours.
// Windows' file layer hands a sharing violation (another program holds the file open and does
// not share it) over as ETXTBSY; on POSIX systems ETXTBSY is a program's file that is running,
// which stays the locked file it always was.
#ifdef _WIN32
constexpr int kBusyFile = kFileInUse;
#else
constexpr int kBusyFile = kPermissionDenied;
#endif

constexpr OsErrorRow kOsErrors[] = {
    {ENOENT, kFileNotFound},      {ENOTDIR, kPathNotFound},   {ENAMETOOLONG, kPathNotFound},
    {ELOOP, kPathNotFound},       {EACCES, kPathFileAccess},  {EISDIR, kPathFileAccess},
    {EPERM, kPermissionDenied},   {EROFS, kPermissionDenied}, {ETXTBSY, kBusyFile},
    {EAGAIN, kPermissionDenied},  {EBUSY, kPermissionDenied}, {ENOSPC, kDiskFull},
    {EFBIG, kDiskFull},
#ifdef EDQUOT
    {EDQUOT, kDiskFull},
#endif
    {EMFILE, kTooManyFiles},      {ENFILE, kTooManyFiles},    {EBADF, kBadFileNumber},
    {EEXIST, kFileAlreadyExists}, {EIO, kDeviceIo},           {ENXIO, kDeviceIo},
    {ENODEV, kDeviceIo},
};

}  // namespace

int FileErrorFromOs(int os_error, bool folder_exists) {
  if (os_error == 0) {
    return kNoError;
  }
  if (os_error == ENOENT && !folder_exists) {
    return kPathNotFound;
  }
  for (const OsErrorRow& row : kOsErrors) {
    if (row.os_error == os_error) {
      return row.file_error;
    }
  }
  return kDeviceIo;
}

}  // namespace padloom::io
