// Padloom beside other processes that write the same movie: another Padloom, held off by the
// writer's lock, and another program, whose words beside an Insert's all stay.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "cli/CliProcess.h"
#include "editor/Editor.h"
#include "io/FileChannels.h"
#include "io/OsFileSystem.h"
#include "movie/MovieFixture.h"
#include "movie/MovieTexts.h"
#include "pattern/PatFormat.h"
#include "support/ScriptedPrompts.h"
#include "support/SmvBuilder.h"
#include "support/TempDir.h"

namespace padloom::testing {
namespace {

namespace texts = movie_texts;

// A pattern of Button A for player 1 alone.
std::string WritePlayer1Pattern(const TempDir& dir) {
  pat::Cells cells{};
  cells[static_cast<std::size_t>(PatternGrid::CellOf(1, 6) - 1)] = true;
  const pat::Bytes bytes = pat::Encode(0x01, cells);
  const std::string path = dir.File("a.pat");
  WriteFileBytes(path, Bytes(bytes.begin(), bytes.end()));
  return path;
}

TEST(CliOtherWriters, ASecondPadloomWaitsRefusesAndWritesNothingWhileReadersGoOn) {
  TempDir dir;
  const Bytes movie = SmvBuilder().Mask(0x01).FrameCount(100).Option(0x04).Build();
  const std::string path = dir.File("run.smv");
  WriteFileBytes(path, movie);
  const std::string pattern = WritePlayer1Pattern(dir);
  const std::vector<std::string> insert = {"insert",  path, "--pattern",  pattern,
                                           "--start", "0",  "--duration", "10"};

  // The window, another Padloom, is writing the movie.
  io::OsFileSystem files;
  io::FileChannels window(files);
  ASSERT_EQ(window.OpenExisting(1, path), 0);
  ASSERT_EQ(window.Lock(1), 0);
  const ProcessResult refused = RunCli(insert, dir);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "padloom-cli: " + path + ": " + texts::InUseText(path) + "\n");
  EXPECT_TRUE(SameImage(movie, ReadFileBytes(path))) << "nothing written beside the other writer";
  const ProcessResult option = RunCli({"option", path, "off"}, dir);
  EXPECT_EQ(option.status, 1) << option.err;
  EXPECT_TRUE(SameImage(movie, ReadFileBytes(path)));
  const ProcessResult dump = RunCli({"dump", path, "--to", "3"}, dir);
  EXPECT_EQ(dump.status, 0) << "reading never waits for the lock: " << dump.err;

  ASSERT_EQ(window.Unlock(1), 0);
  const ProcessResult inserted = RunCli(insert, dir);
  EXPECT_EQ(inserted.status, 0) << inserted.err;
  EXPECT_FALSE(SameImage(movie, ReadFileBytes(path))) << "once the other is done it goes through";
}

// What the other program and the test tell each other across the fork.
struct Shared {
  std::atomic<int> started;
  std::atomic<int> stop;
  std::uint16_t value;  // the value of the pass it stopped in
  std::int64_t frame;   // the frame that pass was about to write
};

// Another program that rewrites player 2's words (slot 1) over the whole movie again and again,
// pass v writing the word v, two bytes at a time, until told to stop.
[[noreturn]] void RewritePlayer2(const std::string& path, const SmvBuilder& built,
                                 std::int64_t frames, Shared* shared) {
  const int fd = ::open(path.c_str(), O_RDWR);
  for (std::uint16_t value = 1;; ++value) {
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value & 0xFF),
                                   static_cast<std::uint8_t>(value >> 8)};
    for (std::int64_t frame = 0; frame < frames; ++frame) {
      if (shared->stop.load() != 0) {
        shared->value = value;
        shared->frame = frame;
        ::_exit(0);
      }
      if (::pwrite(fd, bytes, 2, static_cast<off_t>(built.WordOffset(frame, 1))) != 2) {
        ::_exit(1);
      }
      shared->started.store(1);
    }
  }
}

TEST(CliOtherWriters, AnotherProgramRewritingOnePlayerLosesNoneOfItsWords) {
  // Two pads over 1,000,000 frames: 4 MB, four chunks of Insert, while the other program's pass
  // over them takes far longer than an Insert.
  constexpr std::int64_t kFrames = 1'000'001;
  const SmvBuilder built = SmvBuilder().Mask(0x03).FrameCount(kFrames - 1).Option(0x04);
  const Bytes movie = built.Build();
  for (const bool window : {true, false}) {
    SCOPED_TRACE(window ? "the window's Insert" : "padloom-cli insert");
    TempDir dir;
    const std::string path = dir.File("run.smv");
    WriteFileBytes(path, movie);
    const std::string pattern = WritePlayer1Pattern(dir);

    auto* shared = static_cast<Shared*>(
        ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(shared, MAP_FAILED);
    new (shared) Shared{};
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
      RewritePlayer2(path, built, kFrames, shared);
    }
    while (shared->started.load() == 0) {
      ::usleep(100);
    }
    // Insert over every frame for player 1, five times, while the other program writes.
    io::OsFileSystem files;
    ScriptedPrompts prompts;
    Editor editor(files, prompts);
    if (window) {
      ASSERT_TRUE(editor.commands.OpenPath(path));
    }
    for (int run = 0; run < 5; ++run) {
      if (window) {
        editor.grid.SetChecked(2, false);
        editor.grid.Reset();
        editor.grid.Toggle(PatternGrid::CellOf(1, 6));
        editor.frames.SetStart("0");
        editor.frames.SetDuration(std::to_string(kFrames));
        editor.insertion.ClickInsert();
      } else {
        const ProcessResult result = RunCli({"insert", path, "--pattern", pattern, "--start", "0",
                                             "--duration", std::to_string(kFrames)},
                                            dir);
        EXPECT_EQ(result.status, 0) << result.err;
      }
    }
    shared->stop.store(1);
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other program wrote";
    EXPECT_TRUE(prompts.AllShown());
    const std::uint16_t value = shared->value;
    const std::int64_t reached = shared->frame;
    ::munmap(shared, sizeof(Shared));

    // Every word of the other program's is where its last pass left it: the current pass's value
    // before the frame it stopped at, the pass before's from there on.
    Bytes expected = movie;
    for (std::int64_t frame = 0; frame < kFrames; ++frame) {
      PutLe(expected, built.WordOffset(frame, 0), 0x0080, 2);
      const std::uint16_t theirs = frame < reached
                                       ? value
                                       : (value > 1 ? static_cast<std::uint16_t>(value - 1)
                                                    : SmvBuilder::WordAt(movie, frame, 1));
      PutLe(expected, built.WordOffset(frame, 1), theirs, 2);
    }
    EXPECT_TRUE(SameImage(expected, ReadFileBytes(path)))
        << "pass " << value << " stopped at frame " << reached;
  }
}

}  // namespace
}  // namespace padloom::testing
