#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "MovieFixture.h"
#include "movie/FrameInsertion.h"

namespace padloom::testing {
namespace {

namespace texts = movie_texts;

using FrameInsertionTest = MovieFixture;

TEST_F(FrameInsertionTest, EachColumnSetsItsButtonBit) {
  struct Row {
    int column;
    std::uint16_t bit;
  };
  // Left, Up, Right, Down, -, A, B, Y, X, -, L, R, -, Start, Select.
  const Row rows[] = {{1, 0x0200},  {2, 0x0800},  {3, 0x0100},  {4, 0x0400},  {5, 0x0002},
                      {6, 0x0080},  {7, 0x8000},  {8, 0x4000},  {9, 0x0040},  {10, 0x0004},
                      {11, 0x0020}, {12, 0x0010}, {13, 0x0008}, {14, 0x1000}, {15, 0x2000}};
  OpenBuilt(SmvBuilder().Mask(0x01).FrameCount(20));
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "column " << row.column);
    grid.Reset();
    Draw(1, {row.column});
    Range(std::to_string(row.column), "1");
    EXPECT_EQ(insertion.ClickInsert(), FocusTarget::kNone);
    ExpectWords(row.column, row.column, 0, row.bit);
    EXPECT_TRUE(FileAsExpected());
  }
  grid.Reset();
  grid.Invert();
  Range("16", "1");
  insertion.ClickInsert();
  ExpectWords(16, 16, 0, 0xFFFE);
  EXPECT_TRUE(FileAsExpected()) << "every button but bit 0";
}

TEST_F(FrameInsertionTest, WordsGoToTheSlotsOfThePresentControllers) {
  struct Player {
    int player;
    int column;
    int slot;  // -1: not checked, so its words stay
    std::uint16_t word;
  };
  struct Row {
    const char* name;
    std::uint8_t mask;
    std::vector<Player> players;
  };
  const Row rows[] = {
      {"controllers 1, 2 and 4", 0x0B, {{1, 1, 0, 0x0200}, {2, 6, 1, 0x0080}, {4, 7, 2, 0x8000}}},
      {"controllers 2 and 3", 0x06, {{2, 2, 0, 0x0800}, {3, 14, 1, 0x1000}}},
      {"player 2 unchecked among 1, 2 and 4",
       0x0B,
       {{1, 3, 0, 0x0100}, {2, 4, -1, 0}, {4, 0, 2, 0}}},
      {"all five",
       0x1F,
       {{1, 5, 0, 0x0002},
        {2, 8, 1, 0x4000},
        {3, 9, 2, 0x0040},
        {4, 10, 3, 0x0004},
        {5, 15, 4, 0x2000}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OpenBuilt(SmvBuilder().Mask(row.mask).FrameCount(10));
    grid.Reset();
    for (const Player& player : row.players) {
      if (player.slot < 0) {
        grid.SetChecked(player.player, false);
        continue;
      }
      if (player.column != 0) {
        Draw(player.player, {player.column});
      }
      ExpectWords(3, 5, player.slot, player.word);
    }
    Range("3", "3");
    EXPECT_EQ(insertion.ClickInsert(), FocusTarget::kNone);
    EXPECT_TRUE(FileAsExpected());
    EXPECT_EQ(frames.start(), "6");
    commands.ClickOpen(chooser);
  }
}

TEST_F(FrameInsertionTest, WritesUpToTheLastFrameAndCorrectsBeyondIt) {
  OpenBuilt(SmvBuilder().Mask(0x03).FrameCount(20));
  Draw(1, {2, 7});
  Draw(2, {14});
  Range("15", "6");
  ASSERT_EQ(frames.end(), "20");
  EXPECT_EQ(insertion.ClickInsert(), FocusTarget::kNone);
  ExpectWords(15, 20, 0, 0x8800);
  ExpectWords(15, 20, 1, 0x1000);
  EXPECT_TRUE(FileAsExpected()) << "frame 20 is the movie's last and lies at the end of the data";
  EXPECT_EQ(frames.start(), "21");
  EXPECT_EQ(frames.end(), "26");

  // Start beyond the movie: start and duration move to the last frame; the focus stays.
  prompts.ExpectTell("Invalid frame range",
                     "This movie is only  20 frames - input cannot be inserted beyond that frame");
  EXPECT_EQ(insertion.ClickInsert(), FocusTarget::kNone);
  EXPECT_EQ(frames.start(), "20");
  EXPECT_EQ(frames.duration(), "1");
  EXPECT_EQ(frames.end(), "20");
  EXPECT_TRUE(FileAsExpected());

  // Start inside, end one frame beyond: the duration is shortened and takes the focus.
  Range("15", "7");
  prompts.ExpectTell("Invalid frame range", texts::RangeText(20));
  EXPECT_EQ(insertion.ClickInsert(), FocusTarget::kDuration);
  EXPECT_EQ(frames.start(), "15");
  EXPECT_EQ(frames.duration(), "6");
  EXPECT_EQ(frames.end(), "20");
  EXPECT_TRUE(FileAsExpected());
}

TEST_F(FrameInsertionTest, NumbersBeyondEveryMovieAreCorrected) {
  const std::string forty = "1234567890123456789012345678901234567890";
  struct Row {
    std::string start;
    std::string duration;
    std::string expect_start;
    std::string expect_duration;
    FocusTarget focus;
  };
  const Row rows[] = {
      {"99999999999", "1", "20", "1", FocusTarget::kNone},
      {forty, "1", "20", "1", FocusTarget::kNone},
      {"2147483648", "1", "20", "1", FocusTarget::kNone},
      {"5", forty, "5", "16", FocusTarget::kDuration},
      {"0", "2147483648", "0", "21", FocusTarget::kDuration},
      {"20", "99999999999", "20", "1", FocusTarget::kDuration},
  };
  OpenBuilt(SmvBuilder().Mask(0x01).FrameCount(20));
  Draw(1, {1});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.start + " + " + row.duration);
    Range(row.start, row.duration);
    prompts.ExpectTell("Invalid frame range", texts::RangeText(20));
    EXPECT_EQ(insertion.ClickInsert(), row.focus);
    EXPECT_EQ(frames.start(), row.expect_start);
    EXPECT_EQ(frames.duration(), row.expect_duration);
    EXPECT_EQ(frames.end(), "20");
  }
  EXPECT_TRUE(FileAsExpected());
}

TEST_F(FrameInsertionTest, UnusableFieldsWriteNothing) {
  OpenBuilt(SmvBuilder().Mask(0x01).FrameCount(20));
  Draw(1, {1});
  struct Row {
    std::string start;
    std::string duration;
  };
  for (const Row& row : {Row{"", ""}, Row{"5", "0"}, Row{"5", "2.5"}, Row{"007", "3"}}) {
    SCOPED_TRACE(row.start + " / " + row.duration);
    Range(row.start, row.duration);
    prompts.ExpectTell("Invalid entry",
                       "Please enter valid numbers for Starting frame and/or Duration");
    EXPECT_EQ(insertion.ClickInsert(), FocusTarget::kStart);
  }
  EXPECT_TRUE(FileAsExpected());
}

TEST_F(FrameInsertionTest, TwoInsertsInARowContinue) {
  OpenBuilt(SmvBuilder().Mask(0x01).FrameCount(200));
  Draw(1, {6});
  Range("100", "10");
  insertion.ClickInsert();
  EXPECT_EQ(frames.start(), "110");
  EXPECT_EQ(frames.end(), "119");
  insertion.ClickInsert();
  ExpectWords(100, 119, 0, 0x0080);
  EXPECT_TRUE(FileAsExpected());
  EXPECT_EQ(frames.start(), "120");
  EXPECT_EQ(frames.duration(), "10");
  EXPECT_EQ(frames.end(), "129");
}

TEST_F(FrameInsertionTest, StartZeroDurationOneWritesFrameZeroOnly) {
  OpenBuilt(SmvBuilder().Mask(0x01).FrameCount(5));
  Draw(1, {12});
  Range("0", "1");
  insertion.ClickInsert();
  ExpectWords(0, 0, 0, 0x0010);
  EXPECT_TRUE(FileAsExpected());
  EXPECT_EQ(frames.start(), "1");
  EXPECT_EQ(frames.end(), "1");
}

TEST_F(FrameInsertionTest, AWriteFailureKeepsTheEarlierWords) {
  struct Row {
    int failing_write;
    std::int64_t player1_last;  // the last frame of player 1 written, 1 for none
    std::int64_t player2_last;
  };
  // Player 1's five frames are written first, then player 2's.
  const Row rows[] = {{1, 1, 1}, {4, 4, 1}, {7, 6, 2}, {10, 6, 5}};
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "failing write " << row.failing_write);
    OpenBuilt(SmvBuilder().Mask(0x03).FrameCount(10));
    grid.Reset();
    Draw(1, {1});
    Draw(2, {3});
    Range("2", "5");
    files.FailNth(FsOp::kWrite, row.failing_write, ENOSPC);
    prompts.ExpectTell("File I/O Error", "Error 61 when writing to the file");
    EXPECT_EQ(insertion.ClickInsert(), FocusTarget::kNone);
    files.Heal();
    ExpectWords(2, row.player1_last, 0, 0x0200);
    ExpectWords(2, row.player2_last, 1, 0x0100);
    EXPECT_TRUE(FileAsExpected());
    EXPECT_EQ(frames.start(), "2") << "the start does not move";
    EXPECT_EQ(frames.end(), "6");
    EXPECT_TRUE(session.open);
    EXPECT_TRUE(channels.IsOpen(kMovieChannel));
    commands.ClickOpen(chooser);
  }
}

TEST_F(FrameInsertionTest, AFailedFlushIsAWriteFailure) {
  OpenBuilt(SmvBuilder().Mask(0x01).FrameCount(10));
  Draw(1, {1});
  Range("2", "5");
  files.FailNth(FsOp::kFlush, 1, EIO);
  prompts.ExpectTell("File I/O Error", "Error 57 when writing to the file");
  insertion.ClickInsert();
  EXPECT_EQ(frames.start(), "2");
}

TEST_F(FrameInsertionTest, NoCheckedRowWritesNothingAndKeepsTheStart) {
  OpenBuilt(SmvBuilder().Mask(0x03).FrameCount(10));
  grid.SetChecked(1, false);
  grid.SetChecked(2, false);
  Range("7", "2");
  EXPECT_EQ(insertion.ClickInsert(), FocusTarget::kNone);
  EXPECT_TRUE(FileAsExpected());
  EXPECT_EQ(frames.start(), "7");
  EXPECT_EQ(frames.end(), "8");
}

TEST_F(FrameInsertionTest, ANegativeFrameCountRefusesEveryRange) {
  OpenBuilt(SmvBuilder().Mask(0x01).FrameCount(-1));
  Range("0", "1");
  prompts.ExpectTell("Invalid frame range",
                     "This movie is only -1 frames - input cannot be inserted beyond that frame");
  EXPECT_EQ(insertion.ClickInsert(), FocusTarget::kNone);
  EXPECT_EQ(frames.start(), "-1");
  EXPECT_EQ(frames.duration(), "1");
  EXPECT_EQ(frames.end(), "") << "a negative start is unusable";
  EXPECT_TRUE(FileAsExpected());
}

// Records where words would be written and refuses them, so that far positions need no disk.
class FarWrites final : public io::FileSystem {
 public:
  explicit FarWrites(io::FileSystem& inner) : m_inner(inner) {}
  std::vector<std::uint64_t> offsets;

  int Open(const std::string& path, io::OpenMode mode, io::Handle* handle) override {
    return m_inner.Open(path, mode, handle);
  }
  int Read(io::Handle handle, std::uint64_t offset, void* buffer, std::size_t size,
           std::size_t* done) override {
    return m_inner.Read(handle, offset, buffer, size, done);
  }
  int Write(io::Handle handle, std::uint64_t offset, const void* data, std::size_t size) override {
    if (offset < kNear) {
      return m_inner.Write(handle, offset, data, size);
    }
    offsets.push_back(offset);
    return EFBIG;
  }
  int Flush(io::Handle handle) override { return m_inner.Flush(handle); }
  int Close(io::Handle handle) override { return m_inner.Close(handle); }
  int Remove(const std::string& path) override { return m_inner.Remove(path); }
  bool FolderExists(const std::string& path) override { return m_inner.FolderExists(path); }

 private:
  static constexpr std::uint64_t kNear = 1 << 20;
  io::FileSystem& m_inner;
};

TEST(FrameInsertionFarTest, DataOffsetsBeyondTwoGigabytesGiveFarPositions) {
  struct Row {
    std::uint32_t data_offset;
    std::uint64_t first_write;  // 0-based: frame 10, slot 1 of two
  };
  const Row rows[] = {{0x7FFFFFFF, 0x7FFFFFFFull + 2 * (10 * 2 + 1)},
                      {0xFFFFFFFF, 0xFFFFFFFFull + 2 * (10 * 2 + 1)}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.data_offset);
    TempDir dir;
    io::OsFileSystem posix;
    FarWrites far(posix);
    io::FileChannels channels(far);
    PatternGrid grid;
    FrameFields frames;
    MovieSession session;
    ScriptedPrompts prompts;
    MovieCommands commands(grid, frames, session, channels, prompts);
    FrameInsertion insertion(grid, frames, session, channels, prompts);
    const Bytes movie =
        SmvBuilder().Mask(0x03).FrameCount(20).DataOffset(row.data_offset, false).Build();
    const std::string path = dir.File("far.smv");
    WriteFileBytes(path, movie);
    ASSERT_EQ(channels.Open(kMovieChannel, path), 0);
    ASSERT_TRUE(commands.SetMovieOpen(true));
    grid.SetChecked(1, false);
    frames.SetStart("10");
    frames.SetDuration("3");
    prompts.ExpectTell("File I/O Error", "Error 61 when writing to the file");
    insertion.ClickInsert();
    EXPECT_EQ(far.offsets, std::vector<std::uint64_t>{row.first_write});
    EXPECT_EQ(frames.start(), "10");
    channels.Close(kMovieChannel);
    EXPECT_TRUE(SameImage(movie, ReadFileBytes(path)));
  }
}

}  // namespace
}  // namespace padloom::testing
