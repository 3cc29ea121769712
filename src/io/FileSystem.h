#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace padloom::io {

// How a file is opened.
enum class OpenMode {
  kReadOnly,           // the file must exist and be readable; a directory is refused
  kReadWrite,          // reading and writing at byte positions; the file is created when missing
  kReadWriteExisting,  // reading and writing at byte positions; the file must exist
  kCreateEmpty,        // reading and writing; created when missing, cut to no bytes when present
  kCreateNew,          // reading and writing; created, and refused (EEXIST) when the name exists
};

// A file layer's number for one open file.
using Handle = int;

// What tells one file from another: two paths or handles name the same file exactly when their
// identities are equal.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// What a path names, as far as replacing it goes.
enum class FileKind {
  kRegular,  // a file of bytes
  kFolder,
  kOther,  // a device, a named pipe or a socket
};

// The operating system's files, one call per system call: no cache, nothing held back. Every call
// returns 0 or an errno value; an interrupted call is retried, not reported.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens `path` and stores a new handle in `*handle`.
  virtual int Open(const std::string& path, OpenMode mode, Handle* handle) = 0;
  // One read of up to `size` bytes at 0-based `offset`; `*done` is how many came (0 at the end).
  virtual int ReadAt(Handle handle, std::uint64_t offset, void* buffer, std::size_t size,
                     std::size_t* done) = 0;
  // One write of up to `size` bytes at 0-based `offset`; `*done` is how many went, which may be
  // fewer (a full disk). A file shorter than `offset` grows with zeros.
  virtual int WriteAt(Handle handle, std::uint64_t offset, const void* data, std::size_t size,
                      std::size_t* done) = 0;
  // One copy of up to `size` bytes inside the system, from `from` at `from_offset` to `to` at
  // `to_offset`; `*done` as for WriteAt. ENOSYS (or EXDEV, EINVAL) when the system cannot.
  virtual int CopyAt(Handle from, std::uint64_t from_offset, Handle to, std::uint64_t to_offset,
                     std::size_t size, std::size_t* done) = 0;
  // Makes what was written to `handle` durable.
  virtual int Sync(Handle handle) = 0;
  // Asks the system to begin writing to the disk what was written to the first `size` bytes of
  // `handle` and is not on its way yet, without waiting: the Sync that follows has that much less
  // to wait for. Only a hint; whatever goes wrong is told by the Sync.
  virtual void StartWriteback(Handle handle, std::uint64_t size) {
    static_cast<void>(handle);
    static_cast<void>(size);
  }
  // Releases `handle`; it is released even when the close reports a failure.
  virtual int Close(Handle handle) = 0;
  // The length of the open file in bytes.
  virtual int SizeOf(Handle handle, std::uint64_t* size) = 0;
  // The identity of the open file, and of the file `path` names now.
  virtual int IdentityOf(Handle handle, FileIdentity* identity) = 0;
  virtual int IdentityAt(const std::string& path, FileIdentity* identity) = 0;
  // Deletes the file `path`.
  virtual int Remove(const std::string& path) = 0;
  // Gives the file `from` the name `to` in one step, replacing a file of that name.
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  // Makes the names in folder `path` durable (after a rename); 0 where the system has no such call.
  virtual int SyncFolder(const std::string& path) = 0;
  // True when `path` names an existing directory.
  virtual bool FolderExists(const std::string& path) = 0;

  // Exact stores, and one writer at a time.

  // The unit of a mapping's offset.
  virtual std::size_t PageSize() = 0;
  // Maps `size` bytes of the open file from `offset` (a multiple of PageSize()) for reading and
  // writing, shared with the file: a store through it changes exactly the bytes it stores, beside
  // what other programs write. No byte past the end of the file may be touched (RunStores). ENOSYS
  // where the system cannot map.
  virtual int Map(Handle handle, std::uint64_t offset, std::size_t size, void** address) = 0;
  // Releases a mapping; what was stored through it stays in the file.
  virtual int Unmap(void* address, std::size_t size) = 0;
  // Takes the writer's lock of the open file without waiting: EAGAIN while another open file
  // holds it, in this process or another. Reading never waits for it.
  virtual int Lock(Handle handle) = 0;
  // Releases the writer's lock.
  virtual int Unlock(Handle handle) = 0;

  // For writing a file whole beside its name (io/FileReplacement.h).
  // What `path` names now, through symbolic links; ENOENT when nothing (a dangling link too).
  virtual int KindAt(const std::string& path, FileKind* kind) = 0;
  // The names that folder `path` holds, "." and ".." left out, in no order.
  virtual int ListFolder(const std::string& path, std::vector<std::string>* names) = 0;
  // Opens a new, empty file without a name in folder `path` for reading and writing; closed without
  // a name, it is gone. EOPNOTSUPP, EISDIR, EINVAL or ENOSYS where the system or the folder's file
  // system has no such files.
  virtual int OpenUnnamed(const std::string& path, Handle* handle) = 0;
  // Gives the unnamed file open on `handle` the name `path`; EEXIST when the name is taken, which
  // is never replaced.
  virtual int LinkUnnamed(Handle handle, const std::string& path) = 0;

  // For writing an existing file anew under its own name.
  // The path of the file that `path` leads to through symbolic links, in `*target`; as given where
  // the system has no links.
  virtual int LinkTarget(const std::string& path, std::string* target) {
    *target = path;
    return 0;
  }
  // Gives the open file `to` the permissions of the open file `from` (reading, writing and running
  // for its owner, its group and others); 0 where the system keeps none.
  virtual int CopyMode(Handle from, Handle to) {
    static_cast<void>(from);
    static_cast<void>(to);
    return 0;
  }
  // True when Rename may replace a file that is open, as POSIX lets it; false where an open file
  // refuses to be replaced (Windows), so that whoever holds it open closes it first.
  virtual bool ReplacesOpenFiles() { return true; }
};

}  // namespace padloom::io
