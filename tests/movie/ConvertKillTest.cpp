// A Convert killed in the middle of its copy: a child process copies a large movie and is killed
// with SIGKILL while the disk holds it up in a write, so that nothing of it can run any more. The
// folder is then as it was: the movie, an earlier copy whole, and nothing else where the system
// has unnamed files. Where it has none the hidden file stays, and the next Convert of that name
// clears it away, leaving another name's hidden files alone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "io/FileChannels.h"
#include "io/OsFileSystem.h"
#include "movie/ConversionFixture.h"
#include "movie/MovieConversion.h"
#include "movie/MovieLayout.h"
#include "support/FaultyFileSystem.h"
#include "support/FolderImage.h"
#include "support/TempDir.h"

namespace padloom {
namespace {

namespace smv_at = testing::smv_at;
using testing::Bytes;
using testing::FolderEntry;
using testing::FolderImage;
using testing::ImageOf;
using testing::Set;

// Five players over a million frames: ten chunks of Convert's copy.
constexpr std::int32_t kFrameCount = 1'000'000;
constexpr std::uint8_t kAllPlayers = 0x1F;
// The write (or copy inside the system) of the copy at which the child is held and killed.
constexpr int kHeldWrite = 4;

struct KillRow {
  const char* name;
  PlayerSet kept;        // all five: copied inside the system; fewer: chunk by chunk
  bool earlier_copy;     // a file of the copy's name is there before
  bool unnamed_refused;  // the file system refuses unnamed files, so a hidden one is used
};

void PrintTo(const KillRow& row, std::ostream* out) {
  *out << row.name;
}

// The names of the copy in the folder.
constexpr const char* kCopy = "run(copy).smv";
constexpr const char* kHidden = ".run(copy).smv.padloom-0";
constexpr const char* kOthersHidden = ".other.smv.padloom-0";

bool HasUnnamedFiles(const std::string& folder) {
  io::OsFileSystem posix;
  io::Handle handle = 0;
  if (posix.OpenUnnamed(folder, &handle) != 0) {
    return false;
  }
  posix.Close(handle);
  return true;
}

// Converts the movie at `source` into `target` in this process, held at `held_write` (0: never)
// by `hold`; false when it failed.
bool ConvertHere(const std::string& source, const std::string& target, const PlayerSet& kept,
                 bool unnamed_refused, int held_write, std::function<void()> hold) {
  io::OsFileSystem posix;
  testing::FaultyFileSystem files(posix);
  if (unnamed_refused) {
    files.RefuseUnnamedFiles(EOPNOTSUPP);
  }
  if (held_write != 0) {
    files.HoldNthWrite(held_write, std::move(hold));
  }
  io::FileChannels channels(files);
  if (channels.OpenForReading(1, source) != 0) {
    return false;
  }
  const MovieLayout layout = LayoutFor(65, kFrameCount, Set({1, 2, 3, 4, 5}));
  return MovieConversion(channels, 1, layout, kept).WriteCopy(target).ok();
}

class ConvertKillTest : public ::testing::TestWithParam<KillRow> {};

TEST_P(ConvertKillTest, LeavesTheFolderAsItWas) {
  const KillRow& row = GetParam();
  testing::TempDir dir;
  if (!row.unnamed_refused && !HasUnnamedFiles(dir.path().string())) {
    GTEST_SKIP() << "this folder's file system has no unnamed files";
  }
  const std::string source = dir.File("run.smv");
  const std::string target = dir.File(kCopy);
  testing::WriteFileBytes(source, testing::ConversionSource(kFrameCount, kAllPlayers).Build());
  if (row.earlier_copy) {
    testing::WriteFileBytes(target, Bytes(70'000, 0xEC));
  }
  testing::WriteFileBytes(dir.File(kOthersHidden), Bytes(10, 0x0C));
  const FolderImage before = ImageOf(dir.path());

  int held[2];
  ASSERT_EQ(::pipe(held), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(held[0]);
    ConvertHere(source, target, row.kept, row.unnamed_refused, kHeldWrite, [&] {
      const char mark = 'h';
      // The parent reads the mark or sees the pipe close; a failed write changes neither.
      if (::write(held[1], &mark, 1) != 1) {
        ::_exit(1);
      }
      for (;;) {
        ::pause();
      }
    });
    // Not held: the parent reads the end of the pipe instead of the mark.
    ::_exit(0);
  }
  ::close(held[1]);
  char mark = 0;
  const ssize_t got = ::read(held[0], &mark, 1);
  ::close(held[0]);
  ASSERT_EQ(got, 1) << "the child must be held in the middle of its copy";
  ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  FolderImage left = ImageOf(dir.path());
  if (!row.unnamed_refused) {
    EXPECT_EQ(left, before) << "the copy under way had no name";
    return;
  }
  // A hidden file cannot be taken away by a process that is killed.
  ASSERT_EQ(left.count(kHidden), 1u);
  left.erase(kHidden);
  EXPECT_EQ(left, before) << "nothing but the hidden file is new, and the earlier copy is whole";

  // The next Convert of that name clears the left-over first; another name's stays.
  ASSERT_TRUE(ConvertHere(source, target, row.kept, true, 0, {}));
  FolderImage expected = before;
  expected[kCopy] = FolderEntry{"file", testing::ReadFileBytes(target), ""};
  EXPECT_EQ(ImageOf(dir.path()), expected);
  EXPECT_EQ(testing::ReadFileBytes(target).size(),
            64u + 2u * static_cast<std::size_t>(CountOf(row.kept)) * (kFrameCount + 1u))
      << "the new copy is whole";
}

INSTANTIATE_TEST_SUITE_P(
    Copies, ConvertKillTest,
    ::testing::Values(KillRow{"SamePlayersUnnamed", Set({1, 2, 3, 4, 5}), false, false},
                      KillRow{"SamePlayersOverAnEarlierCopyUnnamed", Set({1, 2, 3, 4, 5}), true,
                              false},
                      KillRow{"DroppingTwoUnnamed", Set({1, 3, 5}), false, false},
                      KillRow{"DroppingTwoOverAnEarlierCopyUnnamed", Set({1, 3, 5}), true, false},
                      KillRow{"SamePlayersHidden", Set({1, 2, 3, 4, 5}), false, true},
                      KillRow{"DroppingTwoOverAnEarlierCopyHidden", Set({1, 3, 5}), true, true}),
    [](const ::testing::TestParamInfo<KillRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace padloom
