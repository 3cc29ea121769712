// Insert as a call with values: a movie, a range, a word source and a policy in, what was written
// or refused out.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "grid/WordSource.h"
#include "io/FileChannels.h"
#include "movie/Insert.h"
#include "movie/Movie.h"
#include "movie/MovieFixture.h"
#include "movie/MovieWriter.h"
#include "support/ChangingWords.h"

namespace padloom::testing {
namespace {

using Kind = InsertResult::Kind;

// Hears the writes, as the history does, so that Insert reads what it replaces.
class Listener final : public WriteRecorder {
 public:
  void BeginStep(const std::string& name) override { steps.push_back(name); }
  void Recorded(std::int64_t, std::span<const std::uint8_t>,
                std::span<const std::uint8_t>) override {
    ++writes;
  }
  void EndStep() override {}
  void Forget() override {}
  std::vector<std::string> steps;
  int writes = 0;
};

PlayerSet Players(std::initializer_list<int> players) {
  PlayerSet set{};
  for (const int player : players) {
    set[static_cast<std::size_t>(player - 1)] = true;
  }
  return set;
}

// A movie written from a builder and open as a Movie, over a fault injector.
class InsertTest : public ::testing::Test, protected FaultyFolder {
 protected:
  void Open(const SmvBuilder& builder) {
    built = builder;
    expected = builder.Build();
    path = dir.File("movie.smv");
    WriteFileBytes(path, expected);
    int error = 0;
    io::FileLease lease = movie.OpenFile(path, Movie::Access::kReadWrite, &error);
    ASSERT_EQ(error, 0);
    ASSERT_TRUE(movie.Adopt(std::move(lease)).ok());
  }
  // The changing words of `player` in `slot` of frames `first` to `last`, in the expected image.
  void Expect(int player, int slot, std::int64_t first, std::int64_t last) {
    for (std::int64_t frame = first; frame <= last; ++frame) {
      PutLe(expected, built.WordOffset(frame, slot), Changing(player, frame), 2);
    }
  }
  ::testing::AssertionResult FileAsExpected() { return SameImage(expected, ReadFileBytes(path)); }

  io::FileChannels channels{files};
  Movie movie{channels};
  SmvBuilder built;
  Bytes expected;
  std::string path;
};

TEST_F(InsertTest, AChangingSourceWritesEachFramesOwnWordAcrossChunks) {
  // Three pads, 6 bytes a frame: a chunk of Insert holds 174,762 frames, so the range takes three.
  constexpr std::int64_t kLast = 400'000;
  struct Row {
    const char* name;
    PlayerSet players;
    bool listening;
  };
  const Row rows[] = {
      {"one player of three, merged into the others' words", Players({2}), false},
      {"every player, no one listening: nothing read", Players({1, 2, 3}), false},
      {"every player with the history listening", Players({1, 2, 3}), true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Open(SmvBuilder().FrameCount(kLast + 10).Mask(0x07).Option(0x04));
    Listener listener;
    if (row.listening) {
      movie.writer().SetRecorder(&listener);
    }
    const int reads_before = files.Count(FsOp::kRead);
    const InsertResult result = Insert(movie, {3, kLast}, ChangingWords(row.players));
    movie.writer().SetRecorder(nullptr);
    EXPECT_EQ(result.kind, Kind::kWritten);
    EXPECT_EQ(result.players, row.players);
    for (int player = 1; player <= 3; ++player) {
      if (row.players[static_cast<std::size_t>(player - 1)]) {
        Expect(player, player - 1, 3, kLast);
      }
    }
    EXPECT_TRUE(FileAsExpected()) << "the words of the range, and every other byte as it was";
    // The reset scan reads the range once; the writes read nothing, not even for a listener: what
    // they replace they find in the file's own bytes.
    EXPECT_EQ(files.Count(FsOp::kRead) - reads_before, 3);
    if (row.listening) {
      EXPECT_EQ(listener.steps, std::vector<std::string>{"Insert frames 3-400000"});
      EXPECT_EQ(listener.writes, 3);
    }
    ASSERT_EQ(movie.Close(), 0);
  }
}

TEST_F(InsertTest, RefusalsReadAndWriteNothing) {
  struct Row {
    const char* name;
    FrameRange range;
    PlayerSet players;
    Kind kind;
  };
  const Row rows[] = {
      {"a negative start", {-1, 5}, Players({1}), Kind::kInvalidRange},
      {"an end before the start", {9, 8}, Players({1}), Kind::kInvalidRange},
      {"an end past the last frame", {90, 101}, Players({1}), Kind::kBeyondMovie},
      {"a start past the last frame", {200, 300}, Players({1}), Kind::kBeyondMovie},
      {"only players the movie lacks", {0, 10}, Players({3, 5}), Kind::kNothingToWrite},
      {"no player at all", {0, 10}, PlayerSet{}, Kind::kNothingToWrite},
  };
  Open(SmvBuilder().FrameCount(100).Mask(0x03).Option(0x04));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const int calls = files.Count(FsOp::kAny);
    const InsertResult result = Insert(movie, row.range, ChangingWords(row.players));
    EXPECT_EQ(result.kind, row.kind);
    EXPECT_EQ(result.frame_count, 100);
    EXPECT_EQ(result.range, row.range);
    EXPECT_EQ(files.Count(FsOp::kAny), calls) << "not one system call";
  }
  EXPECT_TRUE(FileAsExpected());
}

TEST_F(InsertTest, TheResetPolicyIsAskedOnceAndItsAnswerHolds) {
  const SmvBuilder builder =
      SmvBuilder().FrameCount(40).Mask(0x05).Option(0x04).Reset(12).Reset(30);
  struct Row {
    const char* name;
    bool has_policy;
    bool answer;
    Kind kind;
  };
  const Row rows[] = {
      {"no policy keeps them", false, false, Kind::kResetsKept},
      {"No keeps them", true, false, Kind::kResetsKept},
      {"Yes overwrites them whole", true, true, Kind::kWritten},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Open(builder);
    std::vector<std::pair<std::int64_t, std::int64_t>> asked;
    InsertPolicy policy;
    if (row.has_policy) {
      policy.overwrite_resets = [&](std::int64_t resets, std::int64_t first) {
        asked.emplace_back(resets, first);
        return row.answer;
      };
    }
    const InsertResult result = Insert(movie, {10, 35}, ChangingWords(Players({3})), policy);
    EXPECT_EQ(result.kind, row.kind);
    EXPECT_EQ(result.resets, 2);
    EXPECT_EQ(result.first_reset, 12);
    if (row.has_policy) {
      EXPECT_EQ(asked, (std::vector<std::pair<std::int64_t, std::int64_t>>{{2, 12}}));
    }
    if (row.answer) {
      Expect(3, 1, 10, 35);
      for (const std::int64_t reset : {12, 30}) {
        // Player 1's word of a reset frame is not written: it becomes 0 so that no half reset
        // is left.
        PutLe(expected, built.WordOffset(reset, 0), 0, 2);
      }
    }
    EXPECT_TRUE(FileAsExpected());
    ASSERT_EQ(movie.Close(), 0);
  }
}

TEST_F(InsertTest, AFailedReadOrWriteSaysWhichWithItsNumber) {
  struct Row {
    const char* name;
    FsOp op;
    int os_error;
    Kind kind;
    int error;
  };
  const Row rows[] = {
      {"the reset scan cannot read", FsOp::kRead, EIO, Kind::kReadFailed, 57},
      {"the disk is full", FsOp::kWrite, ENOSPC, Kind::kWriteFailed, 61},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Past the first block of the file, which opening keeps in memory.
    Open(SmvBuilder().FrameCount(50'000).Mask(0x01).Option(0x04));
    files.FailNth(row.op, 1, row.os_error);
    const InsertResult result = Insert(movie, {40'000, 49'000}, ChangingWords(Players({1})));
    files.Heal();
    EXPECT_EQ(result.kind, row.kind);
    EXPECT_EQ(result.error, row.error);
    EXPECT_TRUE(FileAsExpected()) << "nothing reached the file";
    ASSERT_EQ(movie.Close(), 0);
  }
}

TEST_F(InsertTest, WhereNothingMapsTheWordsGoInByACopyOfTheSpan) {
  Open(SmvBuilder().FrameCount(300'000).Mask(0x07).Option(0x04));
  // Every mapping refused as a system without them refuses it.
  files.FailNth(FsOp::kMap, 1, ENOSYS, true);
  const InsertResult result = Insert(movie, {3, 299'990}, ChangingWords(Players({2})));
  files.Heal();
  EXPECT_EQ(result.kind, Kind::kWritten);
  Expect(2, 1, 3, 299'990);
  EXPECT_TRUE(FileAsExpected()) << "player 2's words over two chunks, every other byte kept";
}

TEST(CorrectedRange, EndsAtTheLastFrameOrIsItAlone) {
  struct Row {
    std::int64_t first;
    std::int64_t frame_count;
    FrameRange corrected;
  };
  const Row rows[] = {
      {0, 99, {0, 99}},    {40, 99, {40, 99}},        {99, 99, {99, 99}},
      {100, 99, {99, 99}}, {INT64_MAX, 99, {99, 99}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(CorrectedRange(row.first, row.frame_count), row.corrected) << row.first;
  }
}

}  // namespace
}  // namespace padloom::testing
