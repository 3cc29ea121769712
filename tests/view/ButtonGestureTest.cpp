// Editing one button of the input view's rows: which bit each cell of a word's text stands for,
// the cursor's moves among the cells, and a click or a drag turned into one edit.
#include <gtest/gtest.h>

#include <string>

#include "grid/ControllerWord.h"
#include "movie/FrameEditTexts.h"
#include "view/ButtonGesture.h"
#include "view/RowText.h"
#include "view/ViewTexts.h"

namespace padloom::testing {
namespace {

// Word 0 belongs to slot 0 and word 1 to slot 1. A slot is a place among the movie's players, not
// a player number.
InputRow Input(std::int64_t frame, std::uint16_t first, std::uint16_t second) {
  InputRow row;
  row.frame = frame;
  row.kind = RowKind::kInput;
  row.count = 2;
  row.words[0] = first;
  row.words[1] = second;
  return row;
}

// Players 1 and 3 over frames 0 to 9.
InputLayout TwoPlayers() {
  // Player 2 is absent, so player 3 sits in slot 1 and a test that mixed up slot and player would
  // fail. The 9 is the last frame, where the drags below must stop.
  return LayoutFor(65, 9, PlayerSet{true, false, true, false, false});
}

TEST(ButtonGestureTest, EachCellOfAWordsTextIsTheBitOfTheLetterShownThere) {
  for (int button = 0; button < kButtons; ++button) {
    const std::string text = WordText(ButtonBit(button));
    ASSERT_EQ(text.size(), static_cast<std::size_t>(kButtons))
        << "button " << button << " is a named button: its bit adds no marks";
    EXPECT_EQ(text.find_first_not_of(' '), static_cast<std::size_t>(button))
        << "the cell a click lands on is the button it sets";
    EXPECT_EQ(text[static_cast<std::size_t>(button)], ButtonLetter(button));
  }
  // The loop only compares two functions with each other. These literal end letters catch a change
  // made to both alike, such as a reversed order.
  EXPECT_EQ(std::string(1, ButtonLetter(0)) + ButtonLetter(kButtons - 1), "<s");
}

TEST(ButtonGestureTest, TheCursorMovesThroughThePlayersButtonsAndStopsAtTheEnds) {
  struct Row {
    ButtonCell from;
    int by;
    ButtonCell to;
  };
  // A cell is frame, slot and button, with 12 buttons to a slot. Counted along the row, button 3
  // of slot 0 plus 100 is 103, held at 23, the last of the two slots' 24 cells: slot 1, button 11.
  const Row rows[] = {
      {{4, 0, 0}, 1, {4, 0, 1}},
      {{4, 0, 11}, 1, {4, 1, 0}},   // into the next player's first button
      {{4, 1, 0}, -1, {4, 0, 11}},  // back to the previous player's last
      {{4, 0, 0}, -1, {4, 0, 0}},   // the first cell of the row stays
      {{4, 1, 11}, 1, {4, 1, 11}},  // and so does the last
      {{4, 0, 3}, 100, {4, 1, 11}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(StepButton(row.from, row.by, 2), row.to)
        << "from slot " << row.from.slot << " button " << row.from.button << " by " << row.by;
  }
}

TEST(ButtonGestureTest, AClickTogglesTheButtonAndADragSetsEveryFramePassedToTheFirstsNewState) {
  const InputLayout layout = TwoPlayers();
  const std::uint16_t b = ButtonBit(5);
  ButtonGesture gesture;
  std::string why;
  // Only slot 1's word has the bit set, so the gesture must read the clicked slot's word to arrive
  // at a release. The change then names player 3, not slot 1.
  ASSERT_TRUE(gesture.Begin({3, 1, 5}, Input(3, 0, b | 0x0010), layout, &why));
  EXPECT_EQ(gesture.End(), (ButtonChange{{3, 3}, 3, 5, false}))
      << "a click on a pressed button releases it, for the player of the slot";
  EXPECT_FALSE(gesture.End()) << "a gesture ends once";

  ASSERT_TRUE(gesture.Begin({3, 0, 5}, Input(3, 0, 0), layout, &why));
  gesture.DragTo(6);
  EXPECT_EQ(gesture.Shown(5, 0, 0x0010), 0x0010 | b) << "the frames passed show the new state";
  EXPECT_EQ(gesture.Shown(5, 1, 0), 0) << "other players' cells show what they hold";
  EXPECT_EQ(gesture.Shown(7, 0, 0), 0) << "frames not reached yet show what they hold";
  // The range is measured from frame 3 at each call, so going from 6 back to 1 gives 1-3 and drops
  // frames 4 to 6.
  gesture.DragTo(1);
  EXPECT_EQ(gesture.frames(), (FrameRange{1, 3})) << "dragging up covers the frames above";
  gesture.DragTo(40);
  EXPECT_EQ(gesture.End(), (ButtonChange{{3, 9}, 1, 5, true}))
      << "a drag past the last row stops at the movie's last frame";

  ASSERT_TRUE(gesture.Begin({2, 0, 0}, Input(2, 0, 0), layout, &why));
  gesture.Cancel();
  EXPECT_FALSE(gesture.End()) << "a cancelled gesture writes nothing";
}

TEST(ButtonGestureTest, AResetOrAMissingFrameRefusesTheGestureAndSaysWhy) {
  const InputLayout layout = TwoPlayers();
  // With all bits set in both words, the refusal can only come from the row's kind.
  InputRow reset = Input(7, 0xFFFF, 0xFFFF);
  reset.kind = RowKind::kReset;
  // Only the frame is filled in; the refusal rests on the kind a new row starts with.
  InputRow missing;
  missing.frame = 8;
  ButtonGesture gesture;
  std::string why;
  EXPECT_FALSE(gesture.Begin({7, 0, 2}, reset, layout, &why));
  EXPECT_EQ(why, frame_edit_texts::ResetButtonText(7));
  EXPECT_FALSE(gesture.active());
  EXPECT_FALSE(gesture.Begin({8, 0, 2}, missing, layout, &why));
  EXPECT_EQ(why, view_texts::MissingNotEditable(8));
  EXPECT_FALSE(gesture.End());
}

}  // namespace
}  // namespace padloom::testing
