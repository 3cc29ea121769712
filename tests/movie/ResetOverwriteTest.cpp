/*
 * Checks what inserting input does when the chosen frames hold console resets, samples whose bytes
 * are all 0xFF. The tests open a built movie, set a range and script the prompts they expect
 * before clicking Insert, because the click itself raises them. The file is then compared with an
 * expectation that ExpectWords amends, so a stray write elsewhere fails too. A refused or failed
 * insertion amends nothing.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "MovieFixture.h"
#include "movie/FrameInsertion.h"

namespace padloom::testing {
namespace {

namespace texts = movie_texts;

using ResetOverwriteTest = MovieFixture;

// Three controllers, so that a sample is read as one 4-byte and one 2-byte value.
SmvBuilder WithResets() {
  // A frame count of 30 gives samples 0 to 30, so the resets at 0 and 30 are the first and last
  // samples.
  return SmvBuilder()
      .Mask(0x07)
      .FrameCount(30)
      .Reset(0)
      .Reset(12)
      .Reset(14)
      .Reset(30)
      // Almost a reset: every byte but the last is 0xFF.
      .Word(16, 0, 0xFFFF)
      .Word(16, 1, 0xFFFF)
      .Word(16, 2, 0x7FFF);
}

TEST_F(ResetOverwriteTest, NoWritesNothingAndMovesNothing) {
  OpenBuilt(WithResets());
  Draw(1, {1});
  // Start 10 with duration 10 covers frames 10 to 19. The near miss at frame 16 is inside too, yet
  // the question must count only 12 and 14.
  Range("10", "10");
  prompts.ExpectAsk("Overwrite reset?", texts::OverwriteResetText(2, 12), false);
  EXPECT_EQ(insertion.ClickInsert(), FocusTarget::kNone);
  EXPECT_TRUE(FileAsExpected()) << "No leaves the file byte for byte";
  EXPECT_EQ(frames.start(), "10");
  EXPECT_EQ(frames.end(), "19");
}

TEST_F(ResetOverwriteTest, YesWritesTheRange) {
  OpenBuilt(WithResets());
  grid.SetChecked(2, false);
  Draw(1, {1});
  Draw(3, {7});
  Range("10", "10");
  prompts.ExpectAsk("Overwrite reset?",
                    "This range holds 2 reset frames, the first at frame 12.\r\n"
                    "Inserting input there replaces the console reset.\r\n"
                    "Would you like to overwrite them?",
                    true);
  insertion.ClickInsert();
  ExpectWords(10, 19, 0, 0x0200);
  ExpectWords(10, 19, 2, 0x8000);
  // The resets go whole: player 2, not written, gets no input there instead of a 0xFFFF word.
  ExpectWords(12, 12, 1, 0);
  ExpectWords(14, 14, 1, 0);
  EXPECT_TRUE(FileAsExpected()) << "player 2 keeps its words outside the resets";
  // A completed insertion moves the start just past the range, 19 + 1.
  EXPECT_EQ(frames.start(), "20");
}

TEST_F(ResetOverwriteTest, RangesWithoutAWholeResetAskNothing) {
  OpenBuilt(WithResets());
  Draw(1, {2});
  // Frames 15 to 29 fit exactly between the resets at 14 and 30: a scan one frame too wide at
  // either end would ask a question.
  Range("15", "15");
  insertion.ClickInsert();
  ExpectWords(15, 29, 0, 0x0800);
  ExpectWords(15, 29, 1, 0);
  ExpectWords(15, 29, 2, 0);
  EXPECT_TRUE(FileAsExpected()) << "frame 16 is not all 0xFF, so it is input";
}

TEST_F(ResetOverwriteTest, ASingleResetAtTheEdges) {
  struct Row {
    std::string start;
    std::string duration;
    std::int64_t reset;
  };
  for (const Row& row : {Row{"0", "5", 0}, Row{"30", "1", 30}}) {
    SCOPED_TRACE(row.reset);
    OpenBuilt(WithResets());
    Draw(2, {9});
    Range(row.start, row.duration);
    prompts.ExpectAsk("Overwrite reset?",
                      "This range holds 1 reset frame, the first at frame " +
                          std::to_string(row.reset) +
                          ".\r\nInserting input there replaces the console reset.\r\n"
                          "Would you like to overwrite it?",
                      false);
    insertion.ClickInsert();
    EXPECT_TRUE(FileAsExpected());
    commands.ClickOpen(chooser);
  }
}

TEST_F(ResetOverwriteTest, ResetsAreFoundForEveryControllerCount) {
  for (std::uint8_t mask : {0x01, 0x03, 0x07, 0x0F, 0x1F}) {
    SCOPED_TRACE(::testing::Message() << "mask 0x" << std::hex << int{mask});
    SmvBuilder builder = SmvBuilder().Mask(mask).FrameCount(9).Reset(5);
    // Frame 6 is one byte short of a reset.
    const int controllers = builder.Controllers();
    for (int slot = 0; slot < controllers; ++slot) {
      // Words are stored low byte first, so 0x7FFF puts its 0x7F in the sample's very last byte.
      builder.Word(6, slot, slot + 1 == controllers ? 0x7FFF : 0xFFFF);
    }
    OpenBuilt(builder);
    Range("4", "4");
    prompts.ExpectAsk("Overwrite reset?", texts::OverwriteResetText(1, 5), false);
    insertion.ClickInsert();
    EXPECT_TRUE(FileAsExpected());
    commands.ClickOpen(chooser);
  }
}

TEST_F(ResetOverwriteTest, AFailedReadWritesNothing) {
  OpenBuilt(WithResets());
  Draw(1, {1});
  Range("10", "10");
  // Armed after the movie is open, so the failing read belongs to the insertion.
  files.FailNth(FsOp::kRead, 1, EIO);
  prompts.ExpectTell("File I/O Error", "Error 57 when trying to read file");
  insertion.ClickInsert();
  EXPECT_TRUE(FileAsExpected());
  EXPECT_EQ(frames.start(), "10");
}

}  // namespace
}  // namespace padloom::testing
