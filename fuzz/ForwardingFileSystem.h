/*
 * Forwarding base for file systems that observe or restrict calls. Each method hands its arguments
 * to one inner file system and returns that result unchanged, so error codes and handles remain
 * the inner one's own. A derived class overrides a method, does its check or record, and then
 * calls the base version to go on. Calls the inner file system makes on itself do not come back
 * through these overrides.
 */
#pragma once

#include <string>
#include <vector>

#include "io/FileSystem.h"

namespace padloom::fuzz {

// Passes every call on to another file system; a watcher overrides the calls it looks at.
class ForwardingFileSystem : public io::FileSystem {
 public:
  // Only binds the reference and calls nothing on it, so a derived class may pass its own member
  // before that member is constructed, as GuardedFileSystem does with m_os.
  explicit ForwardingFileSystem(io::FileSystem& inner) : m_inner(inner) {}

  // An override must name ForwardingFileSystem::Open to go on; a plain Open call would enter the
  // override again.
  int Open(const std::string& path, io::OpenMode mode, io::Handle* handle) override {
    return m_inner.Open(path, mode, handle);
  }
  int ReadAt(io::Handle handle, std::uint64_t offset, void* buffer, std::size_t size,
             std::size_t* done) override {
    return m_inner.ReadAt(handle, offset, buffer, size, done);
  }
  int WriteAt(io::Handle handle, std::uint64_t offset, const void* data, std::size_t size,
              std::size_t* done) override {
    return m_inner.WriteAt(handle, offset, data, size, done);
  }
  // Both handles go to the same inner file system, so both must come from it.
  int CopyAt(io::Handle from, std::uint64_t from_offset, io::Handle to, std::uint64_t to_offset,
             std::size_t size, std::size_t* done) override {
    return m_inner.CopyAt(from, from_offset, to, to_offset, size, done);
  }
  int Sync(io::Handle handle) override { return m_inner.Sync(handle); }
  void StartWriteback(io::Handle handle, std::uint64_t size) override {
    m_inner.StartWriteback(handle, size);
  }
  int Close(io::Handle handle) override { return m_inner.Close(handle); }
  int SizeOf(io::Handle handle, std::uint64_t* size) override {
    return m_inner.SizeOf(handle, size);
  }
  int IdentityOf(io::Handle handle, io::FileIdentity* identity) override {
    return m_inner.IdentityOf(handle, identity);
  }
  int IdentityAt(const std::string& path, io::FileIdentity* identity) override {
    return m_inner.IdentityAt(path, identity);
  }
  int Remove(const std::string& path) override { return m_inner.Remove(path); }
  int Rename(const std::string& from, const std::string& to) override {
    return m_inner.Rename(from, to);
  }
  int SyncFolder(const std::string& path) override { return m_inner.SyncFolder(path); }
  bool FolderExists(const std::string& path) override { return m_inner.FolderExists(path); }
  std::size_t PageSize() override { return m_inner.PageSize(); }
  int Map(io::Handle handle, std::uint64_t offset, std::size_t size, void** address) override {
    return m_inner.Map(handle, offset, size, address);
  }
  int Unmap(void* address, std::size_t size) override { return m_inner.Unmap(address, size); }
  int Lock(io::Handle handle) override { return m_inner.Lock(handle); }
  int Unlock(io::Handle handle) override { return m_inner.Unlock(handle); }

  int KindAt(const std::string& path, io::FileKind* kind) override {
    return m_inner.KindAt(path, kind);
  }
  int ListFolder(const std::string& path, std::vector<std::string>* names) override {
    return m_inner.ListFolder(path, names);
  }
  // The path names the folder, not a file; the file's own path first appears in LinkUnnamed, so a
  // watcher of paths needs both.
  int OpenUnnamed(const std::string& path, io::Handle* handle) override {
    return m_inner.OpenUnnamed(path, handle);
  }
  int LinkUnnamed(io::Handle handle, const std::string& path) override {
    return m_inner.LinkUnnamed(handle, path);
  }

 private:
  // Not owned: it must outlive every call made through this object.
  io::FileSystem& m_inner;
};

}  // namespace padloom::fuzz
