/*
 * Checks how rows of input are read from a movie file and shown as text. The fixture builds a
 * movie and opens it, a reader made from the movie's layout fetches a span of frames, and the
 * tests compare the kind, the words and the printed line of the rows. Some tests cut the file or
 * make a read fail after opening, and they refresh the channel first so that the next read goes to
 * the file.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "io/FileError.h"
#include "movie/MovieFixture.h"
#include "view/MovieSpanRead.h"
#include "view/InputLayout.h"
#include "view/InputReader.h"
#include "view/RowText.h"

namespace padloom::testing {
namespace {

// Movies opened through the Open command and read back row by row over channel 1.
class InputRowsTest : public MovieFixture {
 protected:
  // Each call gives a new reader over the currently open movie, so a test that follows the running
  // row count has to keep one reader.
  InputReader Reader() {
    return InputReader(movie.layout(), MovieSpanRead(movie));
  }
  std::vector<InputRow> ReadAll() {
    std::vector<InputRow> rows;
    // Frames run from 0 to FrameCount inclusive, hence one row more than the header's number.
    EXPECT_EQ(Reader().Read(0, movie.header().FrameCount + 1, &rows), 0);
    EXPECT_EQ(static_cast<std::int64_t>(rows.size()), std::int64_t{movie.header().FrameCount} + 1);
    return rows;
  }
  // Every row is input holding the builder's words, `players` of them.
  void ExpectBuiltWords(const std::vector<InputRow>& rows, int players) {
    for (const InputRow& row : rows) {
      SCOPED_TRACE("frame " + std::to_string(row.frame));
      ASSERT_EQ(row.kind, RowKind::kInput);
      ASSERT_EQ(row.count, players);
      for (int slot = 0; slot < players; ++slot) {
        EXPECT_EQ(row.words[static_cast<std::size_t>(slot)],
                  SmvBuilder::FillerWord(row.frame, slot))
            << "slot " << slot;
      }
    }
  }
};

TEST_F(InputRowsTest, VersionOneWithTwoPadsHoldsBothWordsOfEveryFrame) {
  OpenBuilt(SmvBuilder().Version(1).Mask(0x03).FrameCount(12));
  const InputLayout layout = movie.layout();
  EXPECT_EQ(layout.ControllerCount, 2);
  EXPECT_EQ(layout.slot_players[0], 1);
  EXPECT_EQ(layout.slot_players[1], 2);
  EXPECT_EQ(layout.SamplePosition(0), std::int64_t{built.DataOffset()} + 1);
  // Positions are one-based, which is the added 1; two pads of two bytes each make a sample of 4
  // bytes, so frame 12 starts 48 bytes after frame 0.
  EXPECT_EQ(layout.SamplePosition(12), std::int64_t{built.DataOffset()} + 1 + 12 * 4);
  const std::vector<InputRow> rows = ReadAll();
  EXPECT_EQ(rows.front().frame, 0);
  EXPECT_EQ(rows.back().frame, 12) << "frame FrameCount is a row too";
  ExpectBuiltWords(rows, 2);
}

TEST_F(InputRowsTest, VersionFiveWithOnePadAfterItsLongerHeader) {
  OpenBuilt(SmvBuilder().Version(5).Mask(0x01).FrameCount(30));
  EXPECT_EQ(movie.layout().SamplePosition(0), 64 + 16 + 1)
      << "the data follows the 64-byte header and the metadata";
  ExpectBuiltWords(ReadAll(), 1);
}

TEST_F(InputRowsTest, PlayersTwoAndFourTakeSlotsZeroAndOne) {
  // Mask 0x0A has bits 1 and 3 set, for players 2 and 4. The word is set by slot, so slot 1 is
  // player 4 here.
  OpenBuilt(SmvBuilder().Mask(0x0A).FrameCount(3).Word(2, 1, 0x8000));
  const InputLayout layout = movie.layout();
  EXPECT_EQ(layout.ControllerCount, 2);
  EXPECT_EQ(layout.slot_players[0], 2);
  EXPECT_EQ(layout.slot_players[1], 4);
  EXPECT_EQ(layout.slot_players[2], 0);
  EXPECT_EQ(ReadAll()[2].words[1], 0x8000) << "player 4's B in frame 2";
}

TEST_F(InputRowsTest, ResetsAndBitsWithoutButtons) {
  OpenBuilt(SmvBuilder()
                .Mask(0x03)
                .FrameCount(6)
                .Reset(2)
                .Word(3, 0, 0xFFFF)  // one word of 0xFFFF beside another is not a reset
                .Word(3, 1, 0x0000)
                .Word(4, 0, 0x000E)  // the three unused columns
                .Word(4, 1, 0x0001)  // bit 0, which no column has
                .Reset(6));          // the last frame
  const std::vector<InputRow> rows = ReadAll();
  EXPECT_EQ(rows[2].kind, RowKind::kReset);
  EXPECT_EQ(rows[6].kind, RowKind::kReset);
  EXPECT_EQ(rows[3].kind, RowKind::kInput);
  EXPECT_EQ(rows[4].kind, RowKind::kInput);
  // The frame number is right-aligned in ten columns. In row 3 the second pad's empty word leaves
  // no trailing blanks, while in row 4 the first pad's blank buttons keep their width so that the
  // marks stay in their columns.
  EXPECT_EQ(RowLine(rows[2]), "         2  reset");
  EXPECT_EQ(RowLine(rows[3]), "         3  <^>vABYXLRSs [012*]");
  EXPECT_EQ(RowLine(rows[4]), "         4               [012]                [*]");
}

TEST_F(InputRowsTest, FileShorterThanItsHeaderSaysEndsInMissingRows) {
  OpenBuilt(SmvBuilder().Mask(0x03).FrameCount(10));
  // Another program cuts the file after frame 6 and the first word of frame 7; the next command
  // forgets what was read before it, as every command does.
  std::filesystem::resize_file(path, built.WordOffset(7, 1));
  ASSERT_EQ(channels.Refresh(kMovieChannel), 0);
  std::vector<InputRow> rows;
  EXPECT_EQ(Reader().Read(0, 11, &rows), 0) << "the end of the file is not a failure";
  ASSERT_EQ(rows.size(), 11u);
  for (const InputRow& row : rows) {
    EXPECT_EQ(row.kind, row.frame <= 6 ? RowKind::kInput : RowKind::kMissing)
        << "frame " << row.frame;
  }
  EXPECT_EQ(rows[6].words[1], SmvBuilder::FillerWord(6, 1));
  EXPECT_EQ(RowLine(rows[7]), "         7  missing") << "a sample cut in its middle is missing";
  EXPECT_EQ(RowLine(rows[10]), "        10  missing");
}

TEST_F(InputRowsTest, ReadsAreClippedToTheMovie) {
  OpenBuilt(SmvBuilder().FrameCount(20));
  // One reader and one vector serve all the cases: the reader's count adds up across them, and
  // each read has to replace the earlier rows, not append to them.
  InputReader reader = Reader();
  std::vector<InputRow> rows;
  // Rows 0 to 20 exist. Asking for 10 from 18 gives 18, 19 and 20; asking for 4 from -2 gives only
  // 0 and 1. The INT64 cases check that clipping holds at the limits, where adding 1 to INT64_MAX
  // would overflow.
  const struct {
    std::int64_t first, count, expected_first, expected_size;
  } cases[] = {
      {18, 10, 18, 3},      {-2, 4, 0, 2},          {21, 5, 0, 0},
      {0, 0, 0, 0},         {5, -1, 0, 0},          {INT64_MIN, INT64_MAX, 0, 0},
      {INT64_MAX, 1, 0, 0}, {-1, INT64_MAX, 0, 21},
  };
  std::int64_t total = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " x " + std::to_string(c.count));
    EXPECT_EQ(reader.Read(c.first, c.count, &rows), 0);
    ASSERT_EQ(static_cast<std::int64_t>(rows.size()), c.expected_size);
    if (!rows.empty()) {
      EXPECT_EQ(rows.front().frame, c.expected_first);
    }
    total += c.expected_size;
  }
  // Only rows delivered after clipping count: 3 + 2 + 21 = 26.
  EXPECT_EQ(reader.rows_read(), total);
}

TEST_F(InputRowsTest, AFailedReadMakesTheRowsUnreadable) {
  OpenBuilt(SmvBuilder().FrameCount(20));
  // Forgotten, as every command forgets what it read, so that the read reaches the file.
  ASSERT_EQ(channels.Refresh(kMovieChannel), 0);
  files.FailNth(FsOp::kRead, 1, EIO, true);
  std::vector<InputRow> rows;
  // The error is returned and the four rows still arrive, numbered 3 to 6, so a failed read stays
  // distinct from the end of the file, which gives missing rows and no error.
  EXPECT_EQ(Reader().Read(3, 4, &rows), io::kDeviceIo);
  ASSERT_EQ(rows.size(), 4u);
  for (const InputRow& row : rows) {
    EXPECT_EQ(row.kind, RowKind::kUnreadable);
  }
  EXPECT_EQ(RowLine(rows[0]), "         3  unreadable");
  files.Heal();
  EXPECT_TRUE(FileAsExpected()) << "reading writes nothing";
}

// With no pads a sample has no bytes. A test for all ones holds trivially over no words, so the
// row's kind is checked to be input and not a reset.
TEST_F(InputRowsTest, NoControllersGiveRowsOfFrameNumbersAlone) {
  OpenBuilt(SmvBuilder().Mask(0x00).FrameCount(4));
  const std::vector<InputRow> rows = ReadAll();
  EXPECT_EQ(rows[4].kind, RowKind::kInput);
  EXPECT_EQ(rows[4].count, 0);
  EXPECT_EQ(RowLine(rows[4]), "         4");
}

// Neither layout may yield the extra row that frame FrameCount gives an open movie.
TEST(InputLayoutTest, NoMovieHasNoRows) {
  io::OsFileSystem files;
  io::FileChannels channels(files);
  const Movie movie(channels);
  EXPECT_EQ(movie.layout().Frames(), 0);
  InputLayout negative = LayoutFor(1, -5, {true, false, false, false, false});
  EXPECT_EQ(negative.Frames(), 0) << "a negative frame count holds no frames";
}

}  // namespace
}  // namespace padloom::testing
