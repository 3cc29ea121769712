/*
 * Drives Insert from the drawn button grid down to the bytes of the movie file. A test opens a
 * built movie, marks columns per player, sets start and duration and clicks; ExpectWords notes the
 * 16-bit words that a run of frames should hold in one controller slot, and FileAsExpected
 * compares the file with what was noted, so stray writes show as well. An expected message is
 * announced with ExpectTell before the click that raises it. After a complete write the start
 * moves to the frame behind the range, while a range past the movie's end is corrected in the
 * fields and not written. The last test builds its own editor, because there the open itself must
 * fail.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "MovieFixture.h"
#include "editor/Editor.h"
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
    // Each column goes to the frame of its own number, so earlier rows stay in the file and a
    // write that strays into a neighbouring frame is noticed.
    Range(std::to_string(row.column), "1");
    EXPECT_EQ(insertion.ClickInsert(), FocusTarget::kNone);
    ExpectWords(row.column, row.column, 0, row.bit);
    EXPECT_TRUE(FileAsExpected());
  }
  grid.Reset();
  // Inverting the blank grid marks every button at once; the fifteen bits of the table add up to
  // 0xFFFE.
  grid.Invert();
  Range("16", "1");
  insertion.ClickInsert();
  ExpectWords(16, 16, 0, 0xFFFE);
  EXPECT_TRUE(FileAsExpected()) << "every button but bit 0";
}

// Mask bit 0 stands for controller 1, and a frame holds one word per present controller, without
// gaps. With 0x0B (controllers 1, 2 and 4) player 4 therefore uses slot 2. Slots follow presence,
// not the check mark: with player 2 unchecked, player 4 still uses slot 2 and slot 1 keeps its
// words.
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
      // Column 0 draws nothing, but the player stays checked, so a word of 0 is still expected in
      // the frames.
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

// Frames count from 0 and the frame count is itself the last valid number, so a count of 20 means
// 21 stored frames. 15 + 6 - 1 = 20 just fits.
TEST_F(FrameInsertionTest, WritesUpToTheLastFrameAndCorrectsBeyondIt) {
  OpenBuilt(SmvBuilder().Mask(0x03).FrameCount(20));
  Draw(1, {2, 7});
  Draw(2, {14});
  Range("15", "6");
  ASSERT_EQ(frames.end(), "20");
  EXPECT_EQ(insertion.ClickInsert(), FocusTarget::kNone);
  // Columns 2 and 7 of one player merge into a single word: 0x0800 | 0x8000.
  ExpectWords(15, 20, 0, 0x8800);
  ExpectWords(15, 20, 1, 0x1000);
  EXPECT_TRUE(FileAsExpected()) << "frame 20 is the movie's last and lies at the end of the data";
  EXPECT_EQ(frames.start(), "21");
  EXPECT_EQ(frames.end(), "26");

  // Start beyond the movie: start and duration move to the last frame; the focus stays.
  prompts.ExpectTell("Invalid frame range",
                     "This movie is only  20 frames - input cannot be inserted beyond that frame");
  // The start is still the 21 left by the insert above, one past the last frame, so a second click
  // is enough to be refused.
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
  // From frame 15 on, 20 - 15 + 1 = 6 frames remain.
  EXPECT_EQ(frames.duration(), "6");
  EXPECT_EQ(frames.end(), "20");
  EXPECT_TRUE(FileAsExpected());
}

// A start past the end becomes the last frame with duration 1. With a start inside the movie only
// the duration is cut, to 20 - start + 1: 16 from frame 5, 21 from frame 0. The inputs exceed 32
// and even 64 bits, so narrowing them before the comparison could let a huge range pass as a small
// one.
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
  // Column 1 is drawn but no words were noted, so the file must still be as it was built.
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
    // One bad field is enough to refuse, and the focus goes to the start even when only the
    // duration is unusable, as in "5" with "0".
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
  // The first click covers 100 to 109 and the second 110 to 119 with no new input; checking them
  // as one run would reveal a gap between them.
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
    std::size_t bytes_written;  // how far the disk took the range before it was full
    std::int64_t player1_last;  // the last frame whose player 1 word was written, 1 for none
    std::int64_t player2_last;
  };
  // Frames 2 to 6 of two players go out frame by frame: player 1's word, then player 2's.
  const Row rows[] = {{0, 1, 1}, {4, 2, 2}, {6, 3, 2}, {18, 6, 5}};
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.bytes_written << " bytes written");
    OpenBuilt(SmvBuilder().Mask(0x03).FrameCount(10));
    grid.Reset();
    Draw(1, {1});
    Draw(2, {3});
    Range("2", "5");
    // ENOSPC is reported as error 61, whereas the EIO of the next test becomes 57.
    files.ShortenNthWrite(1, row.bytes_written, ENOSPC);
    prompts.ExpectTell("File I/O Error", "Error 61 when writing to the file");
    EXPECT_EQ(insertion.ClickInsert(), FocusTarget::kNone);
    // The fault is lifted here so that it cannot reach into the next row.
    files.Heal();
    ExpectWords(2, row.player1_last, 0, 0x0200);
    ExpectWords(2, row.player2_last, 1, 0x0100);
    EXPECT_TRUE(FileAsExpected());
    EXPECT_EQ(frames.start(), "2") << "the start does not move";
    EXPECT_EQ(frames.end(), "6");
    // A failed write closes neither the movie nor its channel, and with the range unchanged the
    // same insert can be tried again.
    EXPECT_TRUE(movie.open());
    EXPECT_TRUE(channels.IsOpen(kMovieChannel));
    commands.ClickOpen(chooser);
  }
}

TEST_F(FrameInsertionTest, AFailedWriteOfTheSystemIsAWriteFailure) {
  OpenBuilt(SmvBuilder().Mask(0x01).FrameCount(10));
  Draw(1, {1});
  Range("2", "5");
  files.FailNth(FsOp::kWrite, 1, EIO);
  prompts.ExpectTell("File I/O Error", "Error 57 when writing to the file");
  insertion.ClickInsert();
  EXPECT_EQ(frames.start(), "2");
  EXPECT_TRUE(FileAsExpected()) << "nothing reached the file";
}

TEST_F(FrameInsertionTest, NoCheckedRowWritesNothingAndKeepsTheStart) {
  OpenBuilt(SmvBuilder().Mask(0x03).FrameCount(10));
  grid.SetChecked(1, false);
  grid.SetChecked(2, false);
  Range("7", "2");
  EXPECT_EQ(insertion.ClickInsert(), FocusTarget::kNone);
  EXPECT_TRUE(FileAsExpected());
  // Without a write the range does not advance: 7 + 2 - 1 keeps the end at 8.
  EXPECT_EQ(frames.start(), "7");
  EXPECT_EQ(frames.end(), "8");
}

TEST_F(FrameInsertionTest, ANegativeFrameCountRefusesEveryRange) {
  OpenBuilt(SmvBuilder().Mask(0x01).FrameCount(-1));
  Range("0", "1");
  // The number has a place for its sign: the minus stands where "only  20 frames" has its second
  // blank.
  prompts.ExpectTell("Invalid frame range",
                     "This movie is only -1 frames - input cannot be inserted beyond that frame");
  EXPECT_EQ(insertion.ClickInsert(), FocusTarget::kNone);
  // The usual correction applies, start to the last frame and duration to 1, but here that last
  // frame is -1.
  EXPECT_EQ(frames.start(), "-1");
  EXPECT_EQ(frames.duration(), "1");
  EXPECT_EQ(frames.end(), "") << "a negative start is unusable";
  EXPECT_TRUE(FileAsExpected());
}

TEST(FrameInsertionFarTest, DataOffsetsBeyondTheFileAreRefusedAtOpen) {
  // Offsets of 2^31 and more lie far beyond a file of a few bytes: once such a movie grew to
  // gigabytes on one Insert. Now its header is caught before anything can be written.
  for (const std::uint32_t data_offset : {0x7FFFFFFFu, 0xFFFFFFFFu}) {
    SCOPED_TRACE(data_offset);
    TempDir dir;
    io::OsFileSystem posix;
    ScriptedPrompts prompts;
    // The file system and the prompts are declared before the editor that is given them, so they
    // are destroyed after it.
    Editor editor(posix, prompts, EditorOptions{{}, false});
    io::FileChannels& channels = editor.channels;
    MovieCommands& commands = editor.commands;
    const Bytes movie =
        SmvBuilder().Mask(0x03).FrameCount(20).DataOffset(data_offset, false).Build();
    const std::string path = dir.File("far.smv");
    WriteFileBytes(path, movie);
    // The data would need 2 bytes * 2 controllers * 21 frames = 84 bytes behind the offset. The
    // sum is widened to 64 bits because 0xFFFFFFFF + 84 would wrap to 83 in 32 bits and look like
    // a place inside a small file.
    prompts.ExpectTell(
        texts::kInvalidFileTitle,
        texts::DataPastEndText(20, 2, data_offset, std::int64_t{data_offset} + 2 * 2 * 21,
                               movie.size()));
    EXPECT_FALSE(commands.OpenPath(path));
    // A refused open must leave nothing behind: no open movie, no open channel and no changed byte
    // on disk.
    EXPECT_FALSE(editor.movie.open());
    EXPECT_FALSE(channels.IsOpen(kMovieChannel));
    EXPECT_TRUE(SameImage(movie, ReadFileBytes(path)));
  }
}

}  // namespace
}  // namespace padloom::testing
