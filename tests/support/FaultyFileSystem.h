#pragma once

#include <algorithm>
#include <array>
#include <cerrno>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "io/FileSystem.h"

namespace padloom::testing {

// The system calls a FaultyFileSystem counts and can fail.
enum class FsOp {
  kAny,
  kOpen,
  kRead,
  kWrite,
  kCopy,
  kSync,
  kClose,
  kSize,
  kIdentity,
  kRemove,
  kRename,
  kSyncFolder,
  kMap,
  kLock,

  // For writing a file whole beside its name; an unnamed file's open is a kOpen.
  kKind,
  kList,
  kLink,

  // For writing an existing file anew under its own name.
  kLinkTarget,
  kMode,

  kOpCount,  // not a call: how many kinds there are
};

// Wraps the real file system at its system calls, below every cache, and makes chosen calls fail
// with an errno value without passing them on. Counting starts when the fault is set. A disk limit
// makes writes and copies behave as on a full disk: the part below the limit is written (a short
// write), then ENOSPC.
class FaultyFileSystem final : public io::FileSystem {
 public:
  explicit FaultyFileSystem(io::FileSystem& inner) : m_inner(inner) {}

  // The `nth` (1-based) call of kind `op` from now on fails with `os_error`; with `and_later`
  // every one after it fails too.
  void FailNth(FsOp op, int nth, int os_error, bool and_later = false) {
    m_fault = Fault{op, nth, os_error, and_later};
    m_seen = 0;
  }
  // No write reaches past offset `bytes` from now on: the part below is written (a short write),
  // then ENOSPC.
  void LimitDisk(std::uint64_t bytes) { m_limit = bytes; }
  // The `nth` write (or copy) from now on writes only its first `bytes` bytes, as a disk that
  // fills up does, and every write after it fails with `os_error`.
  void ShortenNthWrite(int nth, std::size_t bytes, int os_error) {
    m_short = Short{nth, bytes, os_error};
    m_writes_seen = 0;
  }
  // From now on every open that may write (or create) fails with `os_error`: EACCES for a file or
  // a folder without write permission, EROFS for a read-only medium. Opens for reading pass.
  void RefuseOpensForWriting(int os_error) { m_refused_writing = os_error; }
  void Heal() {
    m_fault.reset();
    m_limit.reset();
    m_short.reset();
    m_refused_writing = 0;
    m_refused_unnamed = 0;
    m_hold.reset();
  }
  // One write that reached the inner system: where, and the bytes it wrote; for a mapping, where
  // it began and its bytes as it was released.
  struct LoggedWrite {
    std::uint64_t offset = 0;
    std::vector<std::uint8_t> bytes;
    bool operator==(const LoggedWrite&) const = default;
  };
  // From now on every write that reaches the inner system is logged, in order.
  void LogWrites() { m_log_writes = true; }
  const std::vector<LoggedWrite>& writes() const { return m_writes; }

  // The size of each StartWriteback asked of this system, in order.
  const std::vector<std::uint64_t>& writebacks() const { return m_writebacks; }

  // The folder of the last SyncFolder asked of this system, failed or not; none before the first.
  const std::optional<std::string>& last_synced_folder() const { return m_synced_folder; }

  // How many calls of kind `op` have been asked of this system in all.
  int Count(FsOp op) const { return m_counts[static_cast<std::size_t>(op)]; }

  int Open(const std::string& path, io::OpenMode mode, io::Handle* handle) override {
    if (const int error = Check(FsOp::kOpen); error != 0) {
      return error;
    }
    if (mode != io::OpenMode::kReadOnly && m_refused_writing != 0) {
      return m_refused_writing;
    }
    const int error = m_inner.Open(path, mode, handle);
    RunAfter(FsOp::kOpen);
    return error;
  }
  int ReadAt(io::Handle handle, std::uint64_t offset, void* buffer, std::size_t size,
             std::size_t* done) override {
    *done = 0;
    if (const int error = Check(FsOp::kRead); error != 0) {
      return error;
    }
    const int error = m_inner.ReadAt(handle, offset, buffer, size, done);
    RunAfter(FsOp::kRead);
    return error;
  }
  int WriteAt(io::Handle handle, std::uint64_t offset, const void* data, std::size_t size,
              std::size_t* done) override {
    *done = 0;
    if (const int error = Check(FsOp::kWrite); error != 0) {
      return error;
    }
    Hold();
    std::size_t allowed = Allowed(offset, size);
    if (const int error = Shorten(&allowed); error != 0) {
      return error;
    }
    if (allowed == 0 && size > 0) {
      return ENOSPC;
    }
    const int error = m_inner.WriteAt(handle, offset, data, allowed, done);
    if (m_log_writes && *done > 0) {
      const auto* bytes = static_cast<const std::uint8_t*>(data);
      m_writes.push_back({offset, std::vector<std::uint8_t>(bytes, bytes + *done)});
    }
    RunAfter(FsOp::kWrite);
    return error;
  }
  int CopyAt(io::Handle from, std::uint64_t from_offset, io::Handle to, std::uint64_t to_offset,
             std::size_t size, std::size_t* done) override {
    *done = 0;
    if (const int error = Check(FsOp::kCopy); error != 0) {
      return error;
    }
    Hold();
    std::size_t allowed = Allowed(to_offset, size);
    if (const int error = Shorten(&allowed); error != 0) {
      return error;
    }
    if (allowed == 0 && size > 0) {
      return ENOSPC;
    }
    return m_inner.CopyAt(from, from_offset, to, to_offset, allowed, done);
  }
  int Sync(io::Handle handle) override {
    if (const int error = Check(FsOp::kSync); error != 0) {
      return error;
    }
    const int error = m_inner.Sync(handle);
    RunAfter(FsOp::kSync);
    return error;
  }
  void StartWriteback(io::Handle handle, std::uint64_t size) override {
    m_writebacks.push_back(size);
    m_inner.StartWriteback(handle, size);
  }
  int Close(io::Handle handle) override {
    // The handle is released even when the close reports a failure, as a real close does.
    const int error = Check(FsOp::kClose);
    const int closed = m_inner.Close(handle);
    return error != 0 ? error : closed;
  }
  int SizeOf(io::Handle handle, std::uint64_t* size) override {
    if (const int error = Check(FsOp::kSize); error != 0) {
      return error;
    }
    return m_inner.SizeOf(handle, size);
  }
  int IdentityOf(io::Handle handle, io::FileIdentity* identity) override {
    if (const int error = Check(FsOp::kIdentity); error != 0) {
      return error;
    }
    return m_inner.IdentityOf(handle, identity);
  }
  int IdentityAt(const std::string& path, io::FileIdentity* identity) override {
    if (const int error = Check(FsOp::kIdentity); error != 0) {
      return error;
    }
    return m_inner.IdentityAt(path, identity);
  }
  int Remove(const std::string& path) override {
    if (const int error = Check(FsOp::kRemove); error != 0) {
      return error;
    }
    return m_inner.Remove(path);
  }
  int Rename(const std::string& from, const std::string& to) override {
    if (const int error = Check(FsOp::kRename); error != 0) {
      return error;
    }
    return m_inner.Rename(from, to);
  }
  int SyncFolder(const std::string& path) override {
    m_synced_folder = path;
    if (const int error = Check(FsOp::kSyncFolder); error != 0) {
      return error;
    }
    return m_inner.SyncFolder(path);
  }
  bool FolderExists(const std::string& path) override { return m_inner.FolderExists(path); }
  std::size_t PageSize() override { return m_inner.PageSize(); }
  int Map(io::Handle handle, std::uint64_t offset, std::size_t size, void** address) override {
    *address = nullptr;
    if (const int error = Check(FsOp::kMap); error != 0) {
      return error;
    }
    const int error = m_inner.Map(handle, offset, size, address);
    if (error == 0) {
      m_mapped[*address] = offset;
    }
    RunAfter(FsOp::kMap);
    return error;
  }
  int Unmap(void* address, std::size_t size) override {
    if (const auto mapped = m_mapped.find(address); mapped != m_mapped.end()) {
      if (m_log_writes) {
        const auto* bytes = static_cast<const std::uint8_t*>(address);
        m_writes.push_back({mapped->second, std::vector<std::uint8_t>(bytes, bytes + size)});
      }
      m_mapped.erase(mapped);
    }
    return m_inner.Unmap(address, size);
  }
  int Lock(io::Handle handle) override {
    if (const int error = Check(FsOp::kLock); error != 0) {
      return error;
    }
    const int error = m_inner.Lock(handle);
    RunAfter(FsOp::kLock);
    return error;
  }
  int Unlock(io::Handle handle) override { return m_inner.Unlock(handle); }

  // Runs `action` right after the `nth` (1-based) call of kind `op` from now on has reached the
  // inner system, as another program acting at that moment would: between a command's calls.
  void After(FsOp op, int nth, std::function<void()> action) {
    m_after = AfterCall{op, nth, std::move(action)};
    m_after_seen = 0;
  }

  // For writing a file whole beside its name.
  // From now on every unnamed file is refused with `os_error` (EOPNOTSUPP: a file system that has
  // none, EISDIR: a kernel that has none), as the system itself refuses it.
  void RefuseUnnamedFiles(int os_error) { m_refused_unnamed = os_error; }
  // The `nth` write (or copy) from now on first calls `hold`, which may keep the process there, as
  // a slow disk does, while another process looks at the files or kills it.
  void HoldNthWrite(int nth, std::function<void()> hold) {
    m_hold = HoldAt{nth, std::move(hold)};
    m_holds_seen = 0;
  }
  int KindAt(const std::string& path, io::FileKind* kind) override {
    if (const int error = Check(FsOp::kKind); error != 0) {
      return error;
    }
    const int error = m_inner.KindAt(path, kind);
    RunAfter(FsOp::kKind);
    return error;
  }
  int ListFolder(const std::string& path, std::vector<std::string>* names) override {
    if (const int error = Check(FsOp::kList); error != 0) {
      return error;
    }
    return m_inner.ListFolder(path, names);
  }
  int OpenUnnamed(const std::string& path, io::Handle* handle) override {
    if (const int error = Check(FsOp::kOpen); error != 0) {
      return error;
    }
    if (m_refused_unnamed != 0) {
      return m_refused_unnamed;
    }
    if (m_refused_writing != 0) {
      return m_refused_writing;
    }
    return m_inner.OpenUnnamed(path, handle);
  }
  int LinkUnnamed(io::Handle handle, const std::string& path) override {
    if (const int error = Check(FsOp::kLink); error != 0) {
      return error;
    }
    return m_inner.LinkUnnamed(handle, path);
  }
  int LinkTarget(const std::string& path, std::string* target) override {
    if (const int error = Check(FsOp::kLinkTarget); error != 0) {
      return error;
    }
    return m_inner.LinkTarget(path, target);
  }
  int CopyMode(io::Handle from, io::Handle to) override {
    if (const int error = Check(FsOp::kMode); error != 0) {
      return error;
    }
    return m_inner.CopyMode(from, to);
  }

 private:
  struct HoldAt {
    int nth;
    std::function<void()> hold;
  };

  void Hold() {
    if (m_hold && ++m_holds_seen == m_hold->nth) {
      m_hold->hold();
    }
  }

  struct Fault {
    FsOp op;
    int nth;
    int os_error;
    bool and_later;
  };

  struct Short {
    int nth;
    std::size_t bytes;
    int os_error;
  };

  // Applies the short write to a write of `*allowed` bytes; an errno value once it has happened.
  int Shorten(std::size_t* allowed) {
    if (!m_short) {
      return 0;
    }
    ++m_writes_seen;
    if (m_writes_seen > m_short->nth) {
      return m_short->os_error;
    }
    if (m_writes_seen == m_short->nth) {
      if (m_short->bytes == 0) {
        return m_short->os_error;
      }
      *allowed = std::min(*allowed, m_short->bytes);
    }
    return 0;
  }

  std::size_t Allowed(std::uint64_t offset, std::size_t size) const {
    if (!m_limit) {
      return size;
    }
    if (offset >= *m_limit) {
      return 0;
    }
    return static_cast<std::size_t>(std::min<std::uint64_t>(size, *m_limit - offset));
  }

  void RunAfter(FsOp op) {
    if (m_after && m_after->op == op && ++m_after_seen == m_after->nth) {
      const std::function<void()> action = std::move(m_after->action);
      m_after.reset();
      action();
    }
  }

  int Check(FsOp op) {
    ++m_counts[static_cast<std::size_t>(op)];
    ++m_counts[static_cast<std::size_t>(FsOp::kAny)];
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
  std::optional<std::uint64_t> m_limit;
  std::optional<Short> m_short;
  int m_writes_seen = 0;
  int m_seen = 0;
  int m_refused_writing = 0;
  int m_refused_unnamed = 0;
  std::optional<HoldAt> m_hold;
  int m_holds_seen = 0;
  std::array<int, static_cast<std::size_t>(FsOp::kOpCount)> m_counts{};
  struct AfterCall {
    FsOp op;
    int nth;
    std::function<void()> action;
  };
  std::optional<AfterCall> m_after;
  int m_after_seen = 0;
  std::map<void*, std::uint64_t> m_mapped;  // the offset of each mapping's start
  bool m_log_writes = false;
  std::vector<LoggedWrite> m_writes;
  std::vector<std::uint64_t> m_writebacks;
  std::optional<std::string> m_synced_folder;
};

}  // namespace padloom::testing
