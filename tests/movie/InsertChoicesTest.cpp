/*
 * Checks how the choices for an insert are held, summed up and handed on. Mode and autofire leave
 * through the policy, while the picture or the scrolling message leaves through a word source
 * built for a grid and a start frame. Setters that take numbers or text return false when a value
 * is out of bounds, and the choice stays as it was. The last test checks the autofire rhythm on
 * its own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "grid/ControllerWord.h"
#include "io/FileChannels.h"
#include "io/OsFileSystem.h"
#include "movie/InsertChoices.h"
#include "pattern/TextComposer.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

namespace padloom {
namespace {

// The choices over a composer whose glyph folder is empty: every glyph is found nowhere.
class InsertChoicesTest : public ::testing::Test {
 protected:
  InsertChoicesTest() { composer.SetGlyphFolder(dir.path().string()); }

  // Members are built in this order, so the file system must stand before the channels, and the
  // grid, channels and prompts before the composer that is given them.
  testing::TempDir dir;
  io::OsFileSystem files;
  io::FileChannels channels{files};
  PatternGrid grid;
  testing::ScriptedPrompts prompts;
  TextComposer composer{grid, channels, prompts, std::string()};
  InsertChoices choices;
};

TEST_F(InsertChoicesTest, NothingChosenIsPlainAndSaysNothing) {
  EXPECT_TRUE(choices.plain());
  EXPECT_EQ(choices.Summary(), "");
  EXPECT_EQ(choices.PassFrames(), 0);
  const InsertPolicy policy = choices.Policy();
  EXPECT_EQ(policy.mode, InsertMode::kReplace);
  EXPECT_FALSE(policy.autofire.has_value());
  grid.Toggle(PatternGrid::CellOf(2, 6));
  const WordSource& source = choices.Source(grid, 100);
  EXPECT_TRUE(source.constant()) << "the picture";
  // The source is constant, so frame 7 gives the drawn word although the range starts at 100.
  EXPECT_EQ(source.WordAt(2, 7), ColumnBit(6));
}

TEST_F(InsertChoicesTest, EachChoiceShowsInTheSummaryAndOutOfBoundsNumbersChangeNothing) {
  choices.SetMode(InsertMode::kAdd);
  EXPECT_EQ(choices.Summary(), "Add");
  EXPECT_FALSE(choices.SetAutofire(0, 1));
  EXPECT_FALSE(choices.SetAutofire(1, InsertChoices::kMaxFrames + 1));
  EXPECT_FALSE(choices.autofire().has_value());
  ASSERT_TRUE(choices.SetAutofire(2, 1));
  EXPECT_EQ(choices.Summary(), "Add, autofire 2 on 1 off");
  // Refused in turn: no text, one character too many, and a step of zero frames.
  EXPECT_FALSE(choices.SetScroll("", 1, composer));
  EXPECT_FALSE(choices.SetScroll(std::string(TextStrip::kMaxCharacters + 1, 'A'), 1, composer));
  EXPECT_FALSE(choices.SetScroll("HI", 0, composer));
  EXPECT_FALSE(choices.scroll().has_value());
  ASSERT_TRUE(choices.SetScroll("HI", 3, composer));
  EXPECT_EQ(choices.Summary(), "Add, autofire 2 on 1 off, scrolling \"HI\" every 3 frames");
  // Two characters: 4 x 2 + 14 steps of 3 frames.
  EXPECT_EQ(choices.PassFrames(), 66);
  ASSERT_TRUE(choices.SetScroll(std::string(TextStrip::kMaxCharacters, 'A'), 1, composer));
  // The new message replaces "HI" along with its step of 3 frames: 1,034 steps of one frame.
  EXPECT_EQ(choices.PassFrames(), 4 * 255 + 14);

  const InsertPolicy policy = choices.Policy();
  EXPECT_EQ(policy.mode, InsertMode::kAdd);
  ASSERT_TRUE(policy.autofire.has_value());
  EXPECT_EQ(policy.autofire->press, 2);
  EXPECT_EQ(policy.autofire->release, 1);

  choices.ClearAutofire();
  choices.ClearScroll();
  choices.SetMode(InsertMode::kReplace);
  EXPECT_TRUE(choices.plain());
}

TEST_F(InsertChoicesTest, AScrollingMessageIsWrittenForTheCheckedBoxesFromTheRangesStart) {
  ASSERT_TRUE(choices.SetScroll("A", 2, composer));
  grid.SetChecked(3, false);
  const WordSource& source = choices.Source(grid, 500);
  EXPECT_FALSE(source.constant());
  // Entry 2 stands for player 3, unchecked above.
  EXPECT_EQ(source.players(), (PlayerSet{true, true, false, true, true}));
  // No glyph file anywhere: the message draws nothing, in any frame of the pass.
  for (std::int64_t frame = 500; frame < 500 + choices.PassFrames(); ++frame) {
    // One character at 2 frames a step makes (4 + 14) x 2 = 36 frames, so 500 to 535 are tried.
    ASSERT_EQ(source.WordAt(1, frame), 0) << frame;
  }
}

TEST(Autofire, PressedFramesComeFirstInEachPeriod) {
  const Autofire autofire{2, 3};
  std::string pattern;
  for (std::int64_t frame = 10; frame < 22; ++frame) {
    pattern += autofire.Pressed(10, frame) ? 'P' : '.';
  }
  // A period is 2 + 3 = 5 frames counted from frame 10: 10 and 11 are pressed, 12 to 14 released,
  // and the twelve frames end two into the third period.
  EXPECT_EQ(pattern, "PP...PP...PP");
}

}  // namespace
}  // namespace padloom
