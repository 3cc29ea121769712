// The in-memory file system answers each call as the real one does: every case runs on both, so
// that a fuzz run in memory stands for one on the real files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "io/FileSystem.h"
#include "io/GuardedStores.h"
#include "io/OsFileSystem.h"
#include "support/MemoryFileSystem.h"
#include "support/TempDir.h"

namespace padloom::testing {
namespace {

using io::FileIdentity;
using io::Handle;
using io::OpenMode;

// The real files, in a fresh temporary folder; what another program does goes through the
// system's own calls.
struct PosixSystem {
  // True where a store to a page wholly past the file's end stops with a bus error; the test of a
  // store past a cut reads it to know whether to expect a failed store.
  static constexpr bool kBusError = true;
  TempDir dir;
  io::OsFileSystem os;
  io::FileSystem& files() { return os; }
  std::string Folder() const { return dir.path().string(); }
  void Put(const std::string& path, const Bytes& bytes) { WriteFileBytes(path, bytes); }
  Bytes Get(const std::string& path) { return ReadFileBytes(path); }
  // Cuts the file by its path, while handles and mappings of it may be open. ASSERT needs a void
  // function, and on failure it leaves this helper, not the test that called it.
  void Cut(const std::string& path, std::uint64_t size) {
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0);
  }
  void MakeFolder(const std::string& path) { ASSERT_TRUE(std::filesystem::create_directory(path)); }
};

// The same in memory, under a folder made for the test.
struct MemorySystem {
  static constexpr bool kBusError = false;
  MemoryFileSystem memory;
  // The parent comes first, since MakeFolder does not make missing ones. EXPECT is used because
  // ASSERT returns from the function, which GoogleTest does not allow in a constructor.
  MemorySystem() {
    EXPECT_EQ(memory.MakeFolder("/work"), 0);
    EXPECT_EQ(memory.MakeFolder("/work/test"), 0);
  }
  io::FileSystem& files() { return memory; }
  std::string Folder() const { return "/work/test"; }
  void Put(const std::string& path, const Bytes& bytes) {
    ASSERT_EQ(memory.WriteFile(path, bytes), 0);
  }
  // A missing file reads as no bytes here, the same as an empty one; a test that must tell them
  // apart asks Exists.
  Bytes Get(const std::string& path) { return memory.ReadFile(path).value_or(Bytes{}); }
  void Cut(const std::string& path, std::uint64_t size) {
    ASSERT_EQ(memory.CutFile(path, size), 0);
  }
  void MakeFolder(const std::string& path) { ASSERT_EQ(memory.MakeFolder(path), 0); }
};

using Systems = ::testing::Types<PosixSystem, MemorySystem>;

struct SystemNames {
  template <typename System>
  static std::string GetName(int) {
    return std::is_same_v<System, PosixSystem> ? "Posix" : "Memory";
  }
};

// Runs a test body once for each system in `Systems`. The tests reach the system through Files()
// for the calls being compared, and through m_system for what another program does to the files.
// Each test gets a fixture of its own and so a fresh folder.
template <typename System>
class SystemCallTest : public ::testing::Test {
 protected:
  // Joined as plain text, with nothing normalised, so that odd names with "..", a closing slash or
  // a NUL byte reach the file system as written.
  std::string PathOf(const std::string& name) const { return m_system.Folder() + "/" + name; }
  io::FileSystem& Files() { return m_system.files(); }
  // A new handle on `name`, which the test closes.
  Handle OpenAt(const std::string& name, OpenMode mode) {
    Handle handle = -1;
    EXPECT_EQ(Files().Open(PathOf(name), mode, &handle), 0) << name;
    return handle;
  }
  Bytes ReadAll(Handle handle) {
    std::uint64_t size = 0;
    EXPECT_EQ(Files().SizeOf(handle, &size), 0);
    // Eight bytes more than the size are asked for, so that a read that runs past the end shows as
    // extra bytes: a file of 3 bytes is read into 11, and `done` must come back as 3.
    Bytes bytes(static_cast<std::size_t>(size) + 8, 0xEE);
    std::size_t done = 0;
    EXPECT_EQ(Files().ReadAt(handle, 0, bytes.data(), bytes.size(), &done), 0);
    bytes.resize(done);
    return bytes;
  }
  FileIdentity IdentityAt(const std::string& name) {
    FileIdentity identity;
    EXPECT_EQ(Files().IdentityAt(PathOf(name), &identity), 0) << name;
    return identity;
  }
  FileIdentity IdentityOf(Handle handle) {
    FileIdentity identity;
    EXPECT_EQ(Files().IdentityOf(handle, &identity), 0);
    return identity;
  }
  // Any error counts as absent, not ENOENT alone. A folder counts as existing.
  bool Exists(const std::string& name) {
    FileIdentity identity;
    return Files().IdentityAt(PathOf(name), &identity) == 0;
  }

  System m_system;
};
TYPED_TEST_SUITE(SystemCallTest, Systems, SystemNames);

TYPED_TEST(SystemCallTest, EachOpenModeFindsCreatesOrRefusesAsTheSystemDoes) {
  Handle handle = -1;
  EXPECT_EQ(this->Files().Open(this->PathOf("none"), OpenMode::kReadOnly, &handle), ENOENT);
  EXPECT_EQ(this->Files().Open(this->PathOf("none"), OpenMode::kReadWriteExisting, &handle),
            ENOENT);
  EXPECT_FALSE(this->Exists("none")) << "neither mode creates the file";

  const Handle created = this->OpenAt("made", OpenMode::kReadWrite);
  EXPECT_TRUE(this->Exists("made")) << "kReadWrite creates a missing file";
  EXPECT_EQ(this->ReadAll(created), Bytes{});
  EXPECT_EQ(this->Files().Close(created), 0);

  this->m_system.Put(this->PathOf("full"), {1, 2, 3});
  const FileIdentity full = this->IdentityAt("full");
  const Handle kept = this->OpenAt("full", OpenMode::kReadWriteExisting);
  EXPECT_EQ(this->ReadAll(kept), (Bytes{1, 2, 3})) << "kReadWriteExisting keeps the bytes";
  // Opened while `kept` is still open, so the cut can be checked through both handles.
  const Handle emptied = this->OpenAt("full", OpenMode::kCreateEmpty);
  EXPECT_EQ(this->ReadAll(emptied), Bytes{}) << "kCreateEmpty cuts the file to no bytes";
  EXPECT_EQ(this->ReadAll(kept), Bytes{}) << "the same file, through the other handle";
  EXPECT_EQ(this->IdentityAt("full"), full) << "kCreateEmpty keeps the file";
  EXPECT_EQ(this->Files().Open(this->PathOf("full"), OpenMode::kCreateNew, &handle), EEXIST);
  const Handle fresh = this->OpenAt("fresh", OpenMode::kCreateNew);
  EXPECT_TRUE(this->Exists("fresh")) << "kCreateNew creates a missing file";
  EXPECT_EQ(this->Files().Close(kept), 0);
  EXPECT_EQ(this->Files().Close(emptied), 0);
  EXPECT_EQ(this->Files().Close(fresh), 0);
}

TYPED_TEST(SystemCallTest, FoldersMissingFoldersAndOddPathsAreRefused) {
  this->m_system.MakeFolder(this->PathOf("sub"));
  this->m_system.Put(this->PathOf("plain"), {7});
  Handle handle = -1;
  // kCreateNew is not in this list because a taken name answers first: it gives EEXIST for the
  // folder, as checked after the loop.
  for (const OpenMode mode : {OpenMode::kReadOnly, OpenMode::kReadWrite,
                              OpenMode::kReadWriteExisting, OpenMode::kCreateEmpty}) {
    EXPECT_EQ(this->Files().Open(this->PathOf("sub"), mode, &handle), EISDIR)
        << static_cast<int>(mode);
  }
  EXPECT_EQ(this->Files().Open(this->PathOf("sub"), OpenMode::kCreateNew, &handle), EEXIST);
  EXPECT_EQ(this->Files().Open(this->PathOf("gone/x"), OpenMode::kReadWrite, &handle), ENOENT);
  EXPECT_EQ(this->Files().Open(this->PathOf("plain/x"), OpenMode::kReadWrite, &handle), ENOTDIR);
  // A closing slash asks for a folder: on a file it is ENOTDIR, and on a missing name kReadWrite
  // gives EISDIR.
  EXPECT_EQ(this->Files().Open(this->PathOf("plain/"), OpenMode::kReadOnly, &handle), ENOTDIR);
  EXPECT_EQ(this->Files().Open(this->PathOf("new/"), OpenMode::kReadWrite, &handle), EISDIR);
  EXPECT_EQ(this->Files().Open("", OpenMode::kReadWrite, &handle), ENOENT);
  // The length 3 keeps the NUL and the "b" in the string. A system that passed it on as a C string
  // would open "a", which the check below on "a" would catch.
  EXPECT_EQ(this->Files().Open(this->PathOf(std::string("a\0b", 3)), OpenMode::kReadWrite, &handle),
            ENOENT);
  EXPECT_EQ(this->Files().Open(this->PathOf(std::string(256, 'n')), OpenMode::kReadWrite, &handle),
            ENAMETOOLONG);
  EXPECT_FALSE(this->Exists("a")) << "a name with a NUL byte reaches no file";

  const Handle inside = this->OpenAt("sub/../sub/./in", OpenMode::kCreateNew);
  EXPECT_EQ(this->IdentityOf(inside), this->IdentityAt("sub/in")) << "'.' and '..' are followed";
  EXPECT_EQ(this->Files().Close(inside), 0);

  EXPECT_TRUE(this->Files().FolderExists(this->PathOf("sub")));
  // The empty path counts as a folder here, though Open refuses it with ENOENT above.
  EXPECT_TRUE(this->Files().FolderExists(""));
  EXPECT_FALSE(this->Files().FolderExists(this->PathOf("plain")));
  EXPECT_FALSE(this->Files().FolderExists(this->PathOf("gone")));
  EXPECT_EQ(this->Files().SyncFolder(this->PathOf("sub")), 0);
  EXPECT_EQ(this->Files().SyncFolder(this->PathOf("gone")), ENOENT);
  EXPECT_EQ(this->Files().Remove(this->PathOf("sub")), EISDIR);
  EXPECT_EQ(this->Files().Remove(this->PathOf("gone")), ENOENT);
}

TYPED_TEST(SystemCallTest, WritesGrowWithZerosAndReadsStopAtTheEnd) {
  const Handle handle = this->OpenAt("data", OpenMode::kReadWrite);
  const std::uint8_t word[2] = {0xAB, 0xCD};
  std::size_t done = 0;
  // Two bytes at offset 4 of an empty file make a size of 6, with the gap from 0 to 3 filled with
  // zeros.
  EXPECT_EQ(this->Files().WriteAt(handle, 4, word, 2, &done), 0);
  EXPECT_EQ(done, 2u);
  EXPECT_EQ(this->ReadAll(handle), (Bytes{0, 0, 0, 0, 0xAB, 0xCD}));
  EXPECT_EQ(this->Files().WriteAt(handle, 10, word, 0, &done), 0);
  std::uint64_t size = 0;
  EXPECT_EQ(this->Files().SizeOf(handle, &size), 0);
  EXPECT_EQ(size, 6u) << "an empty write does not lengthen the file";

  std::uint8_t buffer[8] = {};
  // 8 bytes are asked for at offset 5 of 6, and a short count of 1 is a success, not an error.
  EXPECT_EQ(this->Files().ReadAt(handle, 5, buffer, 8, &done), 0);
  EXPECT_EQ(done, 1u);
  EXPECT_EQ(buffer[0], 0xCD);
  EXPECT_EQ(this->Files().ReadAt(handle, 6, buffer, 8, &done), 0);
  EXPECT_EQ(done, 0u) << "nothing at the end";
  EXPECT_EQ(this->Files().ReadAt(handle, 1000, buffer, 8, &done), 0);
  EXPECT_EQ(done, 0u) << "nothing past the end";
  EXPECT_EQ(this->Files().Sync(handle), 0);
  EXPECT_EQ(this->m_system.Get(this->PathOf("data")), (Bytes{0, 0, 0, 0, 0xAB, 0xCD}));
  // The cut to 5 drops the 0xCD at offset 5. The write at 7 makes the size 8, and offsets 5 and 6
  // must read as zeros: the dropped byte does not come back.
  this->m_system.Cut(this->PathOf("data"), 5);
  EXPECT_EQ(this->Files().WriteAt(handle, 7, word, 1, &done), 0);
  EXPECT_EQ(this->ReadAll(handle), (Bytes{0, 0, 0, 0, 0xAB, 0, 0, 0xAB}))
      << "a cut file grows again with zeros";

  const Handle reader = this->OpenAt("data", OpenMode::kReadOnly);
  EXPECT_EQ(this->Files().WriteAt(reader, 0, word, 2, &done), EBADF);
  // `done` held 1 from the write before, so a refused write has to set it to 0.
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(this->Files().Close(reader), 0);
  EXPECT_EQ(this->Files().Close(handle), 0);
  EXPECT_EQ(this->Files().Close(handle), EBADF) << "a closed handle is gone";
  EXPECT_EQ(this->Files().SizeOf(handle, &size), EBADF);
}

TYPED_TEST(SystemCallTest, AnOpenHandleKeepsItsFileThroughARemoveOrAReplace) {
  this->m_system.Put(this->PathOf("movie"), {1, 2, 3});
  this->m_system.Put(this->PathOf("other"), {1, 2, 3});
  EXPECT_NE(this->IdentityAt("movie"), this->IdentityAt("other")) << "each file is its own";
  const Handle first = this->OpenAt("movie", OpenMode::kReadWriteExisting);
  const Handle second = this->OpenAt("movie", OpenMode::kReadOnly);
  EXPECT_EQ(this->IdentityOf(first), this->IdentityOf(second));
  const FileIdentity opened = this->IdentityOf(first);

  this->m_system.Put(this->PathOf("movie.new"), {9, 9});
  // The new file takes the name while two handles hold the old one: the path changes its file, the
  // handles do not.
  EXPECT_EQ(this->Files().Rename(this->PathOf("movie.new"), this->PathOf("movie")), 0);
  EXPECT_FALSE(this->Exists("movie.new"));
  EXPECT_NE(this->IdentityAt("movie"), opened) << "the path names the new file";
  EXPECT_EQ(this->IdentityOf(first), opened);
  EXPECT_EQ(this->ReadAll(first), (Bytes{1, 2, 3})) << "the handle still reads the replaced file";
  EXPECT_EQ(this->m_system.Get(this->PathOf("movie")), (Bytes{9, 9}));

  EXPECT_EQ(this->Files().Remove(this->PathOf("movie")), 0);
  EXPECT_FALSE(this->Exists("movie"));
  // Opened after the removal, so it creates a file; the old one still exists through its two
  // handles, and its identity must not be given out again.
  const Handle third = this->OpenAt("movie", OpenMode::kReadWrite);
  EXPECT_NE(this->IdentityOf(third), opened) << "a new file at the path is another file";
  EXPECT_EQ(this->ReadAll(third), Bytes{});
  const std::uint8_t byte = 5;
  std::size_t done = 0;
  // Written through `first` and read through `second`: the 5 at offset 3 lengthens the nameless
  // file to 4 bytes, and the new file at the path stays empty.
  EXPECT_EQ(this->Files().WriteAt(first, 3, &byte, 1, &done), 0);
  EXPECT_EQ(this->ReadAll(second), (Bytes{1, 2, 3, 5})) << "the old file lives on in its handles";
  EXPECT_EQ(this->ReadAll(third), Bytes{});
  for (const Handle handle : {first, second, third}) {
    EXPECT_EQ(this->Files().Close(handle), 0);
  }
}

TYPED_TEST(SystemCallTest, RenameReplacesAFileAndRefusesWhatItCannotDo) {
  this->m_system.Put(this->PathOf("from"), {1});
  this->m_system.Put(this->PathOf("to"), {2});
  this->m_system.MakeFolder(this->PathOf("sub"));
  // Identity follows the file and not the name, so this value is what "to", "sub/to" and
  // "moved/to" must show in turn.
  const FileIdentity moved = this->IdentityAt("from");
  EXPECT_EQ(this->Files().Rename(this->PathOf("from"), this->PathOf("to")), 0);
  EXPECT_EQ(this->IdentityAt("to"), moved);
  EXPECT_EQ(this->m_system.Get(this->PathOf("to")), Bytes{1});
  EXPECT_EQ(this->Files().Rename(this->PathOf("from"), this->PathOf("to")), ENOENT);
  EXPECT_EQ(this->Files().Rename(this->PathOf("to"), this->PathOf("to")), 0);
  EXPECT_EQ(this->Files().Rename(this->PathOf("to"), this->PathOf("sub")), EISDIR);
  EXPECT_EQ(this->Files().Rename(this->PathOf("to"), this->PathOf("gone/to")), ENOENT);
  EXPECT_EQ(this->Files().Rename(this->PathOf("to"), this->PathOf("sub/to")), 0);
  EXPECT_EQ(this->IdentityAt("sub/to"), moved);

  const FileIdentity folder = this->IdentityAt("sub");
  EXPECT_EQ(this->Files().Rename(this->PathOf("sub"), this->PathOf("sub/deeper")), EINVAL);
  EXPECT_EQ(this->Files().Rename(this->PathOf("sub"), this->PathOf("moved")), 0);
  EXPECT_EQ(this->IdentityAt("moved"), folder);
  EXPECT_EQ(this->IdentityAt("moved/to"), moved) << "a folder takes what it holds along";
  EXPECT_FALSE(this->Exists("sub/to"));
}

TYPED_TEST(SystemCallTest, CopyAtCopiesUpToTheSourcesEnd) {
  this->m_system.Put(this->PathOf("source"), {1, 2, 3, 4, 5});
  const Handle source = this->OpenAt("source", OpenMode::kReadOnly);
  const Handle target = this->OpenAt("target", OpenMode::kCreateNew);
  std::size_t done = 0;
  // The arguments are the source and its offset, the target and its offset, and the most bytes to
  // copy. Bytes 2, 3 and 4 go to offsets 2 to 4, and the two offsets skipped become zeros.
  ASSERT_EQ(this->Files().CopyAt(source, 1, target, 2, 3, &done), 0);
  EXPECT_EQ(done, 3u);
  // From offset 3 two bytes are left, 4 and 5, so 10 asked for gives 2 done. The next copy starts
  // at the end, 5, and gives 0 with no error, which is how a caller can see that it is finished.
  EXPECT_EQ(this->Files().CopyAt(source, 3, target, 5, 10, &done), 0);
  EXPECT_EQ(done, 2u) << "the copy stops at the source's end";
  EXPECT_EQ(this->Files().CopyAt(source, 5, target, 7, 10, &done), 0);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(this->ReadAll(target), (Bytes{0, 0, 2, 3, 4, 4, 5}));
  EXPECT_EQ(this->Files().CopyAt(target, 0, source, 0, 1, &done), EBADF)
      << "a handle for reading cannot be written";
  EXPECT_EQ(this->Files().CopyAt(target, 0, target, 1, 3, &done), EINVAL)
      << "ranges of one file that overlap";
  EXPECT_EQ(this->Files().Close(source), 0);
  EXPECT_EQ(this->Files().Close(target), 0);
}

TYPED_TEST(SystemCallTest, AMappingSharesTheFilesBytes) {
  Bytes bytes(5000);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>(i * 7);
  }
  this->m_system.Put(this->PathOf("mapped"), bytes);
  const Handle handle = this->OpenAt("mapped", OpenMode::kReadWriteExisting);
  const std::size_t page = this->Files().PageSize();
  ASSERT_GT(page, 0u);
  // A power of two has a single bit set, and taking 1 away leaves the bits below it: 4096 & 4095
  // is 0, 4097 & 4096 is not. Zero would pass too, hence the check before.
  ASSERT_EQ(page & (page - 1), 0u) << "a power of two";
  void* address = nullptr;
  EXPECT_EQ(this->Files().Map(handle, 1, 100, &address), EINVAL) << "not at a page's start";
  // The length need not be a whole number of pages; the offset must be, as the call before shows.
  ASSERT_EQ(this->Files().Map(handle, 0, 5000, &address), 0);
  auto* mapped = static_cast<std::uint8_t*>(address);
  EXPECT_EQ(std::memcmp(mapped, bytes.data(), bytes.size()), 0);
  // One change goes each way: a store through the mapping must be seen by reads of the handle, and
  // a WriteAt by the mapping, without an Unmap or Sync between.
  mapped[10] = 0x55;
  const std::uint8_t theirs = 0x66;
  std::size_t done = 0;
  EXPECT_EQ(this->Files().WriteAt(handle, 20, &theirs, 1, &done), 0);
  EXPECT_EQ(mapped[20], 0x66) << "a write is seen through the mapping";
  bytes[10] = 0x55;
  bytes[20] = 0x66;
  EXPECT_EQ(this->ReadAll(handle), bytes) << "a store is in the file at once";
  EXPECT_EQ(this->Files().Unmap(address, 5000), 0);
  EXPECT_EQ(this->m_system.Get(this->PathOf("mapped")), bytes) << "and stays after the unmap";

  const Handle reader = this->OpenAt("mapped", OpenMode::kReadOnly);
  EXPECT_EQ(this->Files().Map(reader, 0, 100, &address), EACCES)
      << "a handle for reading cannot be mapped for writing";
  EXPECT_EQ(this->Files().Close(reader), 0);
  EXPECT_EQ(this->Files().Close(handle), 0);
}

struct StoreAt {
  std::uint8_t* bytes;
  std::size_t at;
};

// RunStores takes a plain function and a context pointer, so the cast back must match the type
// handed over, a StoreAt. That object has to live until RunStores returns.
void StoreOne(void* context) {
  const auto& store = *static_cast<StoreAt*>(context);
  store.bytes[store.at] = 0x77;
}

// With pages of 4096 bytes, the 9000 mapped span three pages. After the cut to 100, offset 200
// still lies in the page of the end, and 8000 in the second page, wholly past it. The stores go
// through RunStores, which answers false instead of letting a bus error end the process.
TYPED_TEST(SystemCallTest, AStorePastTheEndOfACutFileLeavesTheFileAsCut) {
  this->m_system.Put(this->PathOf("cut"), Bytes(9000, 0x11));
  const Handle handle = this->OpenAt("cut", OpenMode::kReadWriteExisting);
  void* address = nullptr;
  ASSERT_EQ(this->Files().Map(handle, 0, 9000, &address), 0);
  auto* mapped = static_cast<std::uint8_t*>(address);
  this->m_system.Cut(this->PathOf("cut"), 100);

  StoreAt in_last_page{mapped, 200};
  EXPECT_TRUE(io::RunStores(StoreOne, &in_last_page)) << "the page of the end is still mapped";
  StoreAt past_it{mapped, 8000};
  const bool stored = io::RunStores(StoreOne, &past_it);
  if (TypeParam::kBusError) {
    EXPECT_FALSE(stored) << "a page wholly past the end is a bus error";
  }
  // Done after the store that may have failed, so it also shows that the mapping is still usable
  // within the file.
  StoreAt inside{mapped, 50};
  EXPECT_TRUE(io::RunStores(StoreOne, &inside));
  EXPECT_EQ(this->Files().Unmap(address, 9000), 0);
  Bytes expected(100, 0x11);
  expected[50] = 0x77;
  EXPECT_EQ(this->m_system.Get(this->PathOf("cut")), expected)
      << "the store inside is there, and those past the end neither landed nor lengthened it";
  EXPECT_EQ(this->Files().Close(handle), 0);
}

TYPED_TEST(SystemCallTest, OneOpenFileHoldsTheWritersLock) {
  this->m_system.Put(this->PathOf("locked"), {1});
  const Handle first = this->OpenAt("locked", OpenMode::kReadWriteExisting);
  const Handle second = this->OpenAt("locked", OpenMode::kReadWriteExisting);
  const Handle reader = this->OpenAt("locked", OpenMode::kReadOnly);
  EXPECT_EQ(this->Files().Lock(reader), EBADF) << "the writer's lock needs a handle for writing";
  ASSERT_EQ(this->Files().Lock(first), 0);
  EXPECT_EQ(this->Files().Lock(first), 0) << "its holder may take it again";
  // Lock does not wait: a second open file is told EAGAIN at once, though both handles are in the
  // same process. The lock belongs to the open file and not to the process.
  EXPECT_EQ(this->Files().Lock(second), EAGAIN);
  // An Unlock by a handle that does not hold the lock must not release another's; the Lock after
  // it still fails.
  EXPECT_EQ(this->Files().Unlock(second), 0) << "releasing a lock not held does nothing";
  EXPECT_EQ(this->Files().Lock(second), EAGAIN);
  std::uint8_t byte = 0;
  std::size_t done = 0;
  EXPECT_EQ(this->Files().ReadAt(reader, 0, &byte, 1, &done), 0) << "reading never waits";
  EXPECT_EQ(done, 1u);
  EXPECT_EQ(this->Files().Unlock(first), 0);
  EXPECT_EQ(this->Files().Lock(second), 0);
  EXPECT_EQ(this->Files().Lock(first), EAGAIN);
  EXPECT_EQ(this->Files().Close(second), 0);
  EXPECT_EQ(this->Files().Lock(first), 0) << "closing its holder releases the lock";

  // The lock is the file's, not the name's: a file renamed over it has a lock of its own.
  this->m_system.Put(this->PathOf("locked.new"), {2});
  EXPECT_EQ(this->Files().Rename(this->PathOf("locked.new"), this->PathOf("locked")), 0);
  // `first` still holds the lock of the replaced file at this point, and the new one can be locked
  // all the same.
  const Handle fresh = this->OpenAt("locked", OpenMode::kReadWriteExisting);
  EXPECT_EQ(this->Files().Lock(fresh), 0);
  for (const Handle handle : {first, reader, fresh}) {
    EXPECT_EQ(this->Files().Close(handle), 0);
  }
}

TEST(MemoryFileSystemTest, CopyInsideCanBeRefusedAsOnASystemWithout) {
  MemoryFileSystem memory;
  ASSERT_EQ(memory.WriteFile("/source", Bytes{1, 2}), 0);
  Handle source = -1;
  Handle target = -1;
  ASSERT_EQ(memory.Open("/source", OpenMode::kReadOnly, &source), 0);
  ASSERT_EQ(memory.Open("/target", OpenMode::kCreateNew, &target), 0);
  memory.AllowCopyInside(false);
  // A value other than 0, so that the refused copy must set it itself.
  std::size_t done = 7;
  EXPECT_EQ(memory.CopyAt(source, 0, target, 0, 2, &done), ENOSYS);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(memory.ReadFile("/target"), Bytes{});
  memory.AllowCopyInside(true);
  EXPECT_EQ(memory.CopyAt(source, 0, target, 0, 2, &done), 0);
  EXPECT_EQ(memory.ReadFile("/target"), (Bytes{1, 2}));
  EXPECT_EQ(memory.OpenHandles(), 2u);
  EXPECT_EQ(memory.Close(source), 0);
  EXPECT_EQ(memory.Close(target), 0);
  EXPECT_EQ(memory.OpenHandles(), 0u);
}

// The fuzz runs reuse one system: after Restore it answers as one made anew with the same folders.
TEST(MemoryFileSystemTest, ARestoredSystemAnswersAsANewOne) {
  // Both systems are given the same calls from the start, as the handles and identities compared
  // below may depend on how many were given out before.
  const auto made = [](MemoryFileSystem& memory) { ASSERT_EQ(memory.MakeFolder("/run"), 0); };
  MemoryFileSystem fresh;
  made(fresh);
  MemoryFileSystem used;
  made(used);
  // Taken with /run in place and no file yet; what comes after it is what Restore has to undo.
  const MemoryFileSystem::Snapshot snapshot = used.Folders();
  ASSERT_EQ(used.MakeFolder("/run/sub"), 0);
  ASSERT_EQ(used.WriteFile("/run/a", Bytes{1, 2, 3}), 0);
  Handle handle = -1;
  ASSERT_EQ(used.Open("/run/a", OpenMode::kReadWriteExisting, &handle), 0);
  void* address = nullptr;
  // The handle and the mapping are still open when Restore runs, and copies are refused: it must
  // undo all three without a Close or Unmap. Four pages are more than the later mapping of one, so
  // room kept from here would show in the EFBIG check below.
  ASSERT_EQ(used.Map(handle, 0, 4 * MemoryFileSystem::kPageSize, &address), 0);
  used.AllowCopyInside(false);
  used.Restore(snapshot);

  EXPECT_EQ(used.OpenHandles(), 0u);
  EXPECT_EQ(used.EntriesOf("/run"), (std::map<std::string, bool>{}));
  EXPECT_EQ(used.ReadFile("/run/a"), std::nullopt);
  EXPECT_EQ(used.MakeFolder("/run/sub"), 0) << "the later folder is gone";
  ASSERT_EQ(fresh.MakeFolder("/run/sub"), 0);
  // The same calls give the same handles and identities as on the new system.
  for (MemoryFileSystem* memory : {&fresh, &used}) {
    ASSERT_EQ(memory->WriteFile("/run/b", Bytes{4}), 0);
  }
  FileIdentity on_fresh;
  FileIdentity on_used;
  ASSERT_EQ(fresh.IdentityAt("/run/b", &on_fresh), 0);
  ASSERT_EQ(used.IdentityAt("/run/b", &on_used), 0);
  EXPECT_EQ(on_used, on_fresh);
  // The new file may be made in the room of the one mapped before; it holds none of its bytes
  // and grows under a mapping no further than a new one.
  EXPECT_EQ(used.ReadFile("/run/b"), Bytes{4});
  for (MemoryFileSystem* memory : {&fresh, &used}) {
    Handle writer = -1;
    ASSERT_EQ(memory->Open("/run/b", OpenMode::kReadWriteExisting, &writer), 0);
    void* at = nullptr;
    ASSERT_EQ(memory->Map(writer, 0, MemoryFileSystem::kPageSize, &at), 0);
    // With one page mapped the file may grow to two pages and not one byte more: 2 * kPageSize + 1
    // is EFBIG, 2 * kPageSize succeeds. Both systems must give the same limit.
    EXPECT_EQ(memory->CutFile("/run/b", 2 * MemoryFileSystem::kPageSize + 1), EFBIG);
    EXPECT_EQ(memory->CutFile("/run/b", 2 * MemoryFileSystem::kPageSize), 0);
    EXPECT_EQ(memory->Unmap(at, MemoryFileSystem::kPageSize), 0);
    EXPECT_EQ(memory->CutFile("/run/b", 1), 0);
    EXPECT_EQ(memory->Close(writer), 0);
  }
  Handle from_fresh = -1;
  Handle from_used = -1;
  ASSERT_EQ(fresh.Open("/run/b", OpenMode::kReadOnly, &from_fresh), 0);
  ASSERT_EQ(used.Open("/run/b", OpenMode::kReadOnly, &from_used), 0);
  EXPECT_EQ(from_used, from_fresh);
  Handle target = -1;
  ASSERT_EQ(used.Open("/run/c", OpenMode::kCreateNew, &target), 0);
  std::size_t done = 0;
  EXPECT_EQ(used.CopyAt(from_used, 0, target, 0, 1, &done), 0) << "copies inside allowed again";
  EXPECT_EQ(used.ReadFile("/run/c"), Bytes{4});
  for (const Handle open : {from_used, target}) {
    EXPECT_EQ(used.Close(open), 0);
  }
  EXPECT_EQ(fresh.Close(from_fresh), 0);
}

// Real systems differ here (tmpfs keeps such stores for a later growth, ext4 does not); the
// memory system takes the rule of a write past the end.
TEST(MemoryFileSystemTest, WhatAMappingStoredPastACutNeverComesBack) {
  MemoryFileSystem memory;
  ASSERT_EQ(memory.WriteFile("/cut", Bytes(9000, 0x11)), 0);
  Handle handle = -1;
  ASSERT_EQ(memory.Open("/cut", OpenMode::kReadWriteExisting, &handle), 0);
  void* address = nullptr;
  ASSERT_EQ(memory.Map(handle, 0, 9000, &address), 0);
  ASSERT_EQ(memory.CutFile("/cut", 100), 0);
  // The store lies past the end at 100. The write at 299 then grows the file over offset 200,
  // which must read as zero and not 0x77.
  static_cast<std::uint8_t*>(address)[200] = 0x77;
  const std::uint8_t byte = 0x22;
  std::size_t done = 0;
  ASSERT_EQ(memory.WriteAt(handle, 299, &byte, 1, &done), 0);
  Bytes expected(300, 0);
  std::fill(expected.begin(), expected.begin() + 100, 0x11);
  expected[299] = 0x22;
  EXPECT_EQ(memory.ReadFile("/cut"), expected) << "grown while mapped";
  // The same again with the growth after the unmap: the end is at 300, the store at 400, and the
  // cut to 500 takes in offset 400, which must be zero.
  static_cast<std::uint8_t*>(address)[400] = 0x77;
  ASSERT_EQ(memory.Unmap(address, 9000), 0);
  EXPECT_EQ(memory.Unmap(address, 9000), EINVAL) << "a mapping is released once";
  ASSERT_EQ(memory.CutFile("/cut", 500), 0);
  expected.resize(500, 0);
  EXPECT_EQ(memory.ReadFile("/cut"), expected) << "grown after the unmap";
  EXPECT_EQ(memory.Close(handle), 0);
}

TEST(MemoryFileSystemTest, AnotherProgramsWritesKeepTheFileAndTheFolderListsItsNames) {
  MemoryFileSystem memory;
  ASSERT_EQ(memory.MakeFolder("/f"), 0);
  EXPECT_EQ(memory.MakeFolder("/f"), EEXIST);
  EXPECT_EQ(memory.MakeFolder("/g/h"), ENOENT);
  ASSERT_EQ(memory.MakeFolder("/f/sub"), 0);
  ASSERT_EQ(memory.WriteFile("/f/a", Bytes{1, 2, 3}), 0);
  ASSERT_EQ(memory.WriteFile("/f/sub/deep", Bytes{4}), 0);
  EXPECT_EQ(memory.WriteFile("/f/sub", Bytes{4}), EISDIR);
  FileIdentity before;
  ASSERT_EQ(memory.IdentityAt("/f/a", &before), 0);
  // WriteFile replaces the three bytes by one, and the growth to 3 fills with zeros, so 9, 0, 0 is
  // expected and not the earlier 2 and 3.
  ASSERT_EQ(memory.WriteFile("/f/a", Bytes{9}), 0);
  ASSERT_EQ(memory.CutFile("/f/a", 3), 0);
  EXPECT_EQ(memory.CutFile("/f/none", 3), ENOENT);
  FileIdentity after;
  ASSERT_EQ(memory.IdentityAt("/f/a", &after), 0);
  EXPECT_EQ(after, before) << "written in place, the file stays the same file";
  EXPECT_EQ(memory.ReadFile("/f/a"), (Bytes{9, 0, 0}));
  EXPECT_EQ(memory.ReadFile("/f/none"), std::nullopt);
  EXPECT_EQ(memory.ReadFile("/f/sub"), std::nullopt);
  // True marks a folder. The listing is one level deep, so "deep" inside sub is absent.
  EXPECT_EQ(memory.EntriesOf("/f"), (std::map<std::string, bool>{{"a", false}, {"sub", true}}));
  EXPECT_EQ(memory.EntriesOf("/f/a"), (std::map<std::string, bool>{}));
  // A mapping holds bytes past the file's end: a view shows the file alone, as a read does.
  Handle handle = 0;
  ASSERT_EQ(memory.Open("/f/a", OpenMode::kReadWriteExisting, &handle), 0);
  void* address = nullptr;
  ASSERT_EQ(memory.Map(handle, 0, MemoryFileSystem::kPageSize, &address), 0);
  const auto viewed = [](std::span<const std::uint8_t> bytes) {
    return Bytes(bytes.begin(), bytes.end());
  };
  ASSERT_TRUE(memory.ViewFile("/f/a").has_value());
  EXPECT_EQ(viewed(*memory.ViewFile("/f/a")), (Bytes{9, 0, 0}));
  EXPECT_EQ(memory.ViewFile("/f/none"), std::nullopt);
  EXPECT_EQ(memory.ViewFile("/f/sub"), std::nullopt);
  std::map<std::string, std::optional<Bytes>> entries;
  // A folder comes with a null pointer and a file with a span, so an empty file still differs from
  // a folder. The name is a view and is copied for the map's key.
  memory.VisitEntries("/f", [&](std::string_view name, const std::span<const std::uint8_t>* bytes) {
    entries[std::string(name)] = bytes ? std::optional<Bytes>(viewed(*bytes)) : std::nullopt;
  });
  EXPECT_EQ(entries, (std::map<std::string, std::optional<Bytes>>{{"a", Bytes{9, 0, 0}},
                                                                  {"sub", std::nullopt}}))
      << "the files right inside the folder with their bytes, and its folders";
  EXPECT_EQ(memory.Unmap(address, MemoryFileSystem::kPageSize), 0);
  EXPECT_EQ(memory.Close(handle), 0);
}

}  // namespace
}  // namespace padloom::testing
