#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "io/FileSystem.h"

namespace padloom::testing {

// The operations a FaultyFileSystem counts.
enum class FsOp { kAny, kOpen, kRead, kWrite, kFlush, kClose, kRemove };

// Wraps a real file system and makes chosen operations fail with an errno value, without
// passing them on. Counting starts when the fault is set.
class FaultyFileSystem final : public io::FileSystem {
 public:
  explicit FaultyFileSystem(io::FileSystem& inner) : m_inner(inner) {}

  // The `nth` (1-based) operation of kind `op` from now on fails with `os_error`; with `and_later`
  // every one after it fails too.
  void FailNth(FsOp op, int nth, int os_error, bool and_later = false) {
    m_fault = Fault{op, nth, os_error, and_later};
    m_seen = 0;
  }
  void Heal() { m_fault.reset(); }
  // How many operations of kind `op` have been asked of this system in all.
  int Count(FsOp op) const {
    const auto it = m_counts.find(op);
    return it == m_counts.end() ? 0 : it->second;
  }

  int Open(const std::string& path, io::OpenMode mode, io::Handle* handle) override {
    if (const int error = Check(FsOp::kOpen); error != 0) {
      return error;
    }
    return m_inner.Open(path, mode, handle);
  }
  int Read(io::Handle handle, std::uint64_t offset, void* buffer, std::size_t size,
           std::size_t* done) override {
    *done = 0;
    if (const int error = Check(FsOp::kRead); error != 0) {
      return error;
    }
    return m_inner.Read(handle, offset, buffer, size, done);
  }
  int Write(io::Handle handle, std::uint64_t offset, const void* data, std::size_t size) override {
    if (const int error = Check(FsOp::kWrite); error != 0) {
      return error;
    }
    return m_inner.Write(handle, offset, data, size);
  }
  int Flush(io::Handle handle) override {
    if (const int error = Check(FsOp::kFlush); error != 0) {
      return error;
    }
    return m_inner.Flush(handle);
  }
  int Close(io::Handle handle) override {
    // The handle is released even when the close reports a failure, as a real close does.
    const int error = Check(FsOp::kClose);
    const int closed = m_inner.Close(handle);
    return error != 0 ? error : closed;
  }
  int Remove(const std::string& path) override {
    if (const int error = Check(FsOp::kRemove); error != 0) {
      return error;
    }
    return m_inner.Remove(path);
  }
  bool FolderExists(const std::string& path) override { return m_inner.FolderExists(path); }

 private:
  struct Fault {
    FsOp op;
    int nth;
    int os_error;
    bool and_later;
  };

  int Check(FsOp op) {
    ++m_counts[op];
    ++m_counts[FsOp::kAny];
    if (!m_fault || (m_fault->op != FsOp::kAny && m_fault->op != op)) {
      return 0;
    }
    ++m_seen;
    if (m_seen == m_fault->nth || (m_fault->and_later && m_seen > m_fault->nth)) {
      return m_fault->os_error;
    }
    return 0;
  }

  io::FileSystem& m_inner;
  std::optional<Fault> m_fault;
  int m_seen = 0;
  std::map<FsOp, int> m_counts;
};

}  // namespace padloom::testing
