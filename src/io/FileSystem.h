#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace padloom::io {

// How a file is opened.
enum class OpenMode {
  kReadOnly,   // the file must exist and be readable; a directory is refused
  kReadWrite,  // reading and writing at byte positions; the file is created when missing
};

// A file layer's number for one open file.
using Handle = int;

// The operating system's files as the channels reach them. Every call returns 0 or an errno value.
// An implementation may hold writes back until Flush or Close; it never makes one system call
// per small read or write.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens `path` and stores a new handle in `*handle`.
  virtual int Open(const std::string& path, OpenMode mode, Handle* handle) = 0;
  // Reads up to `size` bytes at 0-based `offset`; `*done` is how many exist there (fewer at the
  // end).
  virtual int Read(Handle handle, std::uint64_t offset, void* buffer, std::size_t size,
                   std::size_t* done) = 0;
  // Writes `size` bytes at 0-based `offset`, extending the file (with zeros) when it is shorter.
  virtual int Write(Handle handle, std::uint64_t offset, const void* data, std::size_t size) = 0;
  // Makes every earlier write of `handle` reach the file; bytes it could not write are dropped.
  virtual int Flush(Handle handle) = 0;
  // Flushes and releases `handle`; the handle is released even when the flush fails.
  virtual int Close(Handle handle) = 0;
  // Deletes the file `path`.
  virtual int Remove(const std::string& path) = 0;
  // True when `path` names an existing directory.
  virtual bool FolderExists(const std::string& path) = 0;
};

}  // namespace padloom::io
