/*
 * Checks that taking one movie frame into the pattern grid sets the cells of the players who are
 * both present in the movie and checked in the grid. The layout maps the row's slots to players,
 * so tests build the row, the layout and the grid from the same set of present players. Rows other
 * than input must be refused with the grid left alone.
 */
#include <gtest/gtest.h>

#include "grid/ControllerWord.h"
#include "grid/PatternGrid.h"
#include "view/GridFromFrame.h"

namespace padloom {
namespace {

InputRow Input(std::initializer_list<std::uint16_t> words) {
  InputRow row;
  row.frame = 30;
  row.kind = RowKind::kInput;
  for (std::uint16_t word : words) {
    // The count serves as the next free slot while filling and ends as the number of words, so the
    // words go in slot order, not by player number.
    row.words[static_cast<std::size_t>(row.count++)] = word;
  }
  return row;
}

// A grid as a movie with `present` leaves it: absent players unchecked and disabled.
PatternGrid GridFor(const std::array<bool, 5>& present) {
  PatternGrid grid;
  for (int player = 1; player <= 5; ++player) {
    if (!present[static_cast<std::size_t>(player - 1)]) {
      grid.SetChecked(player, false);
      grid.SetEnabled(player, false);
    }
  }
  return grid;
}

TEST(GridFromFrameTest, EachCheckedPresentPlayerTakesItsWord) {
  // Players 2 and 4: slot 0 is player 2, slot 1 player 4.
  const std::array<bool, 5> present{false, true, false, true, false};
  const InputLayout layout = LayoutFor(1, 100, present);
  PatternGrid grid = GridFor(present);
  // Starting with cells on shows that a take also clears the buttons missing from the word, rather
  // than only adding those it holds.
  grid.Invert();                                 // every cell of players 2 and 4 on before the take
  const InputRow row = Input({0x0280, 0x800F});  // Left + A; B and the four bits without buttons
  ASSERT_TRUE(GridFromFrame(row, layout, grid));
  for (int player = 1; player <= 5; ++player) {
    for (int column = 1; column <= PatternGrid::kColumns; ++column) {
      // Players 1, 3 and 5 keep an expected word of 0, so each of their cells must be off.
      std::uint16_t word = 0;
      if (player == 2)
        word = 0x0280;
      if (player == 4)
        word = 0x800F;
      EXPECT_EQ(grid.IsOn(player, column), (word & ColumnBit(column)) != 0)
          << "player " << player << " column " << column;
    }
  }
  EXPECT_EQ(ControllerWordOf(grid, 2), 0x0280) << "Insert would write the frame's word back";
  EXPECT_EQ(ControllerWordOf(grid, 4), 0x800E) << "all but bit 0, which no column has";
  for (int player = 1; player <= 5; ++player) {
    EXPECT_EQ(grid.IsChecked(player), present[static_cast<std::size_t>(player - 1)]);
  }
}

TEST(GridFromFrameTest, UncheckedPlayersStayOff) {
  const std::array<bool, 5> present{true, true, false, false, false};
  PatternGrid grid = GridFor(present);
  // One cell on beforehand gives the empty word something to clear; otherwise player 1's check
  // would pass even if nothing were taken.
  grid.Toggle(PatternGrid::CellOf(1, 1));
  grid.SetChecked(2, false);
  ASSERT_TRUE(GridFromFrame(Input({0x0000, 0xFFF0}), LayoutFor(1, 100, present), grid));
  for (int column = 1; column <= PatternGrid::kColumns; ++column) {
    EXPECT_FALSE(grid.IsOn(1, column)) << "player 1 took the empty word, column " << column;
    EXPECT_FALSE(grid.IsOn(2, column)) << "player 2 is unchecked, column " << column;
  }
  EXPECT_FALSE(grid.IsChecked(2)) << "the boxes stay as they are";
}

TEST(GridFromFrameTest, AResetOrAMissingFrameCannotBeTaken) {
  const std::array<bool, 5> present{true, false, false, false, false};
  for (RowKind kind : {RowKind::kReset, RowKind::kMissing, RowKind::kUnreadable}) {
    PatternGrid grid = GridFor(present);
    grid.Toggle(PatternGrid::CellOf(1, 6));
    // The word stays all ones under each kind, so a take that ignored the kind would turn on more
    // than the single cell of column 6, which reads as 0x0080.
    InputRow row = Input({0xFFFF});
    row.kind = kind;
    EXPECT_FALSE(CanTakeIntoGrid(row));
    EXPECT_FALSE(GridFromFrame(row, LayoutFor(1, 100, present), grid));
    EXPECT_EQ(ControllerWordOf(grid, 1), 0x0080) << "the grid is unchanged";
  }
}

}  // namespace
}  // namespace padloom
