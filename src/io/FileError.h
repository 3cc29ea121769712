#pragma once

namespace padloom::io {

// File error numbers, the program's numbering of file failures. 0 means success.
enum FileError : int {
  kNoError = 0,
  kBadFileNumber = 52,      // channel number out of range, or the channel is not open
  kFileNotFound = 53,       // missing file in an existing folder
  kBadFileMode = 54,        // a write on a channel opened for reading only
  kFileAlreadyOpen = 55,    // the channel is already open
  kDeviceIo = 57,           // device I/O error, and any failure without a better number
  kFileAlreadyExists = 58,  // a new file was asked for under a name that is taken
  kDiskFull = 61,           // no space left, or the file would grow too large
  kInputPastEnd = 62,       // a read reached beyond the end of the file
  kBadRecordNumber = 63,    // a byte position below 1
  kTooManyFiles = 67,       // the process or the system has too many files open
  kPermissionDenied = 70,   // a locked file or a read-only medium
  kPathFileAccess = 75,     // access refused, or the path names a directory
  kPathNotFound = 76,       // a missing folder, or a path through a file
  kFileInUse = 77,          // another program holds the file open and shares it not for this
};

// Maps an operating-system error (an errno value) to a file error number. `folder_exists`
// tells a missing file (53) from a missing folder (76) when the system says only "not found".
int FileErrorFromOs(int os_error, bool folder_exists);

}  // namespace padloom::io
