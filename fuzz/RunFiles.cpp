/*
 * Gives each fuzz run an empty folder whose files are reached both by the program's commands,
 * through a file system, and by changes made from outside. One implementation keeps the files in
 * memory, the other uses the process's real workspace, and the environment decides between them
 * once per process. FreshRunFiles keeps the chosen object for the life of the process and empties
 * it at each call, so views from an earlier run must not be used afterwards. With real files, the
 * program's calls pass through a forwarding layer that can refuse copies, while outside changes go
 * straight to the system.
 */
#include "RunFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "ForwardingFileSystem.h"
#include "FuzzCheck.h"
#include "io/OsFileSystem.h"
#include "support/MemoryFileSystem.h"

namespace padloom::fuzz {
namespace {

// The real system, but refusing to copy inside itself when asked to.
class CopyRefusing final : public ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  int CopyAt(io::Handle from, std::uint64_t from_offset, io::Handle to, std::uint64_t to_offset,
             std::size_t size, std::size_t* done) override {
    // The count is set to 0 along with the error, so a caller that reads it sees that nothing was
    // copied.
    if (!allowed) {
      *done = 0;
      return ENOSYS;
    }
    return ForwardingFileSystem::CopyAt(from, from_offset, to, to_offset, size, done);
  }
  bool allowed = true;
};

// The process's workspace on the real system: what the system does with mappings, cuts, renames
// and locks is the yardstick the memory system is made after.
class RealRunFiles final : public RunFiles {
 public:
  RealRunFiles() : m_workspace(Workspace::Fresh()) {}

  // The reference that Fresh returns is dropped, so this relies on m_workspace still naming the
  // workspace just emptied. Copying is allowed again so that one run's refusal doesn't reach the
  // next.
  void Empty() {
    Workspace::Fresh();
    m_refusing.allowed = true;
  }

  io::FileSystem& system() override { return m_refusing; }
  const std::string& folder() const override { return m_workspace.folder(); }
  std::optional<Bytes> Read(const std::string& path) override { return ReadWhole(path); }
  std::span<const std::uint8_t> View(const std::string& path) override {
    // The span needs bytes that outlive this call, so the copy is kept in m_viewed until the next
    // View replaces it.
    m_viewed = ReadWhole(path).value_or(Bytes{});
    return m_viewed;
  }
  bool Write(const std::string& path, std::span<const std::uint8_t> bytes) override {
    return WriteWhole(path, bytes);
  }
  bool Cut(const std::string& path, std::uint64_t size) override {
    // truncate can lengthen as well as cut: a size past the end fills the file with zeros.
    return ::truncate(path.c_str(), static_cast<off_t>(size)) == 0;
  }
  bool Rename(const std::string& from, const std::string& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0;
  }
  bool Remove(const std::string& path) override { return ::unlink(path.c_str()) == 0; }
  std::optional<io::FileIdentity> IdentityAt(const std::string& path) override {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
      return std::nullopt;
    }
    // Device and inode together name the file itself, so a path gives another identity once a
    // different file is renamed onto it.
    return io::FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                            static_cast<std::uint64_t>(info.st_ino)};
  }
  void Image(FolderImage* image) override { *image = ImageOf(m_workspace.folder()); }
  void AllowCopyInside(bool allowed) override { m_refusing.allowed = allowed; }

 private:
  Workspace& m_workspace;
  Bytes m_viewed;
  io::OsFileSystem m_os;
  // Declared after m_os, which it forwards to.
  CopyRefusing m_refusing{m_os};
};

// A memory system that every run finds as new: nothing of one run reaches the next, and no
// system call is made.
class MemoryRunFiles final : public RunFiles {
 public:
  MemoryRunFiles() {
    // The parent folder is made first. The snapshot taken afterwards holds these two folders, and
    // Empty returns to it.
    Require(m_memory.MakeFolder("/memory") == 0 && m_memory.MakeFolder(m_folder) == 0,
            "the memory system makes the run's folder");
    m_fresh = m_memory.Folders();
  }

  // Back to the run's folder alone, without making the system and its folders anew.
  void Empty() { m_memory.Restore(m_fresh); }

  io::FileSystem& system() override { return m_memory; }
  const std::string& folder() const override { return m_folder; }
  std::optional<Bytes> Read(const std::string& path) override { return m_memory.ReadFile(path); }
  std::span<const std::uint8_t> View(const std::string& path) override {
    return m_memory.ViewFile(path).value_or(std::span<const std::uint8_t>{});
  }
  bool Write(const std::string& path, std::span<const std::uint8_t> bytes) override {
    return m_memory.WriteFile(path, bytes) == 0;
  }
  bool Cut(const std::string& path, std::uint64_t size) override {
    return m_memory.CutFile(path, size) == 0;
  }
  bool Rename(const std::string& from, const std::string& to) override {
    return m_memory.Rename(from, to) == 0;
  }
  bool Remove(const std::string& path) override { return m_memory.Remove(path) == 0; }
  std::optional<io::FileIdentity> IdentityAt(const std::string& path) override {
    io::FileIdentity identity;
    if (m_memory.IdentityAt(path, &identity) != 0) {
      return std::nullopt;
    }
    return identity;
  }
  void Image(FolderImage* image) override {
    // The image's entries are taken apart and filled anew, in their names' and bytes' room.
    while (!image->files.empty()) {
      // An extracted node keeps its string's and vector's storage, so repeated images can avoid
      // most allocations.
      m_spare_entries.push_back(image->files.extract(image->files.begin()));
    }
    image->others.clear();
    m_memory.VisitEntries(m_folder, [&](std::string_view name,
                                        const std::span<const std::uint8_t>* bytes) {
      // A null pointer marks an entry that is not a file; only its name is recorded.
      if (bytes == nullptr) {
        image->others.emplace(name);
      } else if (m_spare_entries.empty()) {
        // The end is only a hint: names in ascending order go in without a search, and any other
        // order still ends up sorted.
        image->files.emplace_hint(image->files.end(), name, Bytes(bytes->begin(), bytes->end()));
      } else {
        FolderEntry entry = std::move(m_spare_entries.back());
        m_spare_entries.pop_back();
        // The key may be changed because the node is outside the map; in the map it would be
        // const.
        entry.key() = name;
        entry.mapped().assign(bytes->begin(), bytes->end());
        image->files.insert(image->files.end(), std::move(entry));
      }
    });
  }
  void AllowCopyInside(bool allowed) override { m_memory.AllowCopyInside(allowed); }

 private:
  testing::MemoryFileSystem m_memory;
  const std::string m_folder = "/memory/padloom-fuzz";
  testing::MemoryFileSystem::Snapshot m_fresh;
  using FolderEntry = decltype(FolderImage::files)::node_type;
  std::vector<FolderEntry> m_spare_entries;
};

// Unset, empty and exactly "0" mean memory; any other text, even "00" or "no", asks for real
// files.
bool RealFilesAsked() {
  const char* value = std::getenv("PADLOOM_FUZZ_REAL_FILES");
  return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

}  // namespace

RunFiles& FreshRunFiles() {
  // Read once, so changing the variable later in the process has no effect.
  static const bool real = RealFilesAsked();
  if (real) {
    // A static inside the branch is built only when reached, so runs in memory never construct the
    // real workspace's object.
    static RealRunFiles files;
    files.Empty();
    return files;
  }
  static MemoryRunFiles files;
  files.Empty();
  return files;
}

}  // namespace padloom::fuzz
