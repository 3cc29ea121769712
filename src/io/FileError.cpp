#include "io/FileError.h"

#include <cerrno>

namespace padloom::io {
namespace {

struct OsErrorRow {
  int os_error;
  int file_error;
};

// The one table from the system's errors to ours.
constexpr OsErrorRow kOsErrors[] = {
    {ENOENT, kFileNotFound},      {ENOTDIR, kPathNotFound},   {ENAMETOOLONG, kPathNotFound},
    {ELOOP, kPathNotFound},       {EACCES, kPathFileAccess},  {EISDIR, kPathFileAccess},
    {EPERM, kPermissionDenied},   {EROFS, kPermissionDenied}, {ETXTBSY, kFileInUse},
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
