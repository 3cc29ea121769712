#pragma once

#include "io/FileSystem.h"

namespace padloom::io {

// The real files: POSIX calls (OsFileSystem.cpp), and on Windows the wide Win32 calls with the
// \\?\ prefix (OsFileSystemWindows.cpp). Holds nothing in memory; the handle is the system's
// descriptor, on Windows the C runtime's descriptor of the file's handle.
class OsFileSystem final : public FileSystem {
 public:
  int Open(const std::string& path, OpenMode mode, Handle* handle) override;
  int ReadAt(Handle handle, std::uint64_t offset, void* buffer, std::size_t size,
             std::size_t* done) override;
  int WriteAt(Handle handle, std::uint64_t offset, const void* data, std::size_t size,
              std::size_t* done) override;
  int CopyAt(Handle from, std::uint64_t from_offset, Handle to, std::uint64_t to_offset,
             std::size_t size, std::size_t* done) override;
  int Sync(Handle handle) override;
  void StartWriteback(Handle handle, std::uint64_t size) override;
  int Close(Handle handle) override;
  int SizeOf(Handle handle, std::uint64_t* size) override;
  int IdentityOf(Handle handle, FileIdentity* identity) override;
  int IdentityAt(const std::string& path, FileIdentity* identity) override;
  int Remove(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  int SyncFolder(const std::string& path) override;
  bool FolderExists(const std::string& path) override;
  std::size_t PageSize() override;
  int Map(Handle handle, std::uint64_t offset, std::size_t size, void** address) override;
  int Unmap(void* address, std::size_t size) override;
  int Lock(Handle handle) override;
  int Unlock(Handle handle) override;

  int KindAt(const std::string& path, FileKind* kind) override;
  int ListFolder(const std::string& path, std::vector<std::string>* names) override;
  int OpenUnnamed(const std::string& path, Handle* handle) override;
  int LinkUnnamed(Handle handle, const std::string& path) override;
  int LinkTarget(const std::string& path, std::string* target) override;
  int CopyMode(Handle from, Handle to) override;
  bool ReplacesOpenFiles() override;
};

}  // namespace padloom::io
