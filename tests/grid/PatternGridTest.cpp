/*
 * Tests the grid of five player rows by fifteen columns: its cell numbering, single-cell edits,
 * player boxes, and whole-grid moves. Most tests build a grid, apply operations and read the cells
 * back; GridOf and PictureOf convert between grids and drawn rows so that a whole state can be
 * compared at once. The player boxes are the state that matters throughout: unchecking one blanks
 * its row, and Toggle, Paint and Invert then pass that row by, while Set writes to it regardless.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "grid/GridTexts.h"
#include "grid/PatternGrid.h"

namespace padloom {
namespace {

// A picture as five rows of 15 characters, '#' for on, Player 1 first.
using Picture = std::array<std::string, 5>;

// Players and columns count from 1 but the strings from 0, hence the two subtractions. Each row
// must have 15 characters, since the indexing is not bounds-checked. Any character other than '#'
// means off.
PatternGrid GridOf(const Picture& picture) {
  PatternGrid grid;
  for (int player = 1; player <= 5; ++player) {
    for (int column = 1; column <= 15; ++column) {
      grid.Set(
          PatternGrid::CellOf(player, column),
          picture[static_cast<std::size_t>(player - 1)][static_cast<std::size_t>(column - 1)] ==
              '#');
    }
  }
  return grid;
}

Picture PictureOf(const PatternGrid& grid) {
  Picture picture;
  for (int player = 1; player <= 5; ++player) {
    std::string& row = picture[static_cast<std::size_t>(player - 1)];
    for (int column = 1; column <= 15; ++column) {
      row += grid.IsOn(player, column) ? '#' : '.';
    }
  }
  return picture;
}

// Blank rows are spelled out as dots because PictureOf writes a '.' for each cell that is off; a
// default Picture of empty strings would not match.
const Picture kEmpty = {"...............", "...............", "...............", "...............",
                        "..............."};

TEST(PatternGridNumbering, CellsRowsAndColumnsAgree) {
  EXPECT_EQ(PatternGrid::CellOf(1, 1), 1);
  EXPECT_EQ(PatternGrid::CellOf(2, 1), 16);
  EXPECT_EQ(PatternGrid::CellOf(5, 15), 75);
  // Cells run along each row in turn, as 15 * (player - 1) + column: cell 16 is row 2, column 1,
  // and must convert back to 16.
  for (int cell = 1; cell <= 75; ++cell) {
    EXPECT_EQ(PatternGrid::CellOf(PatternGrid::RowOf(cell), PatternGrid::ColumnOf(cell)), cell);
  }
  const std::string captions = "<^>v0ABYX1LR2Ss";
  for (int column = 1; column <= 15; ++column) {
    EXPECT_EQ(PatternGrid::ColumnCaption(column),
              captions.substr(static_cast<std::size_t>(column - 1), 1));
  }
}

TEST(PatternGridToggle, TogglesOnlyCellsOfCheckedRows) {
  PatternGrid grid;
  // Cell 17 is row 2, column 2.
  grid.Toggle(17);
  EXPECT_TRUE(grid.IsOn(17));
  grid.Toggle(17);
  EXPECT_FALSE(grid.IsOn(17)) << "a second press turns the cell off again";

  grid.SetChecked(3, false);
  grid.Toggle(PatternGrid::CellOf(3, 4));
  EXPECT_EQ(PictureOf(grid), kEmpty) << "a press on an unchecked row changes nothing";
}

TEST(PatternGridToggle, PaintSetsTheGivenStateOnlyInCheckedRows) {
  PatternGrid grid;
  grid.Paint(17, true);
  // The repeat is what tells Paint from Toggle: two toggles would leave the cell off.
  grid.Paint(17, true);
  EXPECT_TRUE(grid.IsOn(17)) << "painting twice keeps the state: it does not toggle";
  grid.Paint(17, false);
  EXPECT_FALSE(grid.IsOn(17));

  grid.SetChecked(3, false);
  grid.Paint(PatternGrid::CellOf(3, 4), true);
  EXPECT_EQ(PictureOf(grid), kEmpty) << "an unchecked row stays blank";
}

TEST(PatternGridPlayerBox, UncheckingClearsTheRowAndCheckingBringsNothingBack) {
  PatternGrid grid = GridOf({"###############", "###############", "###############",
                             "###############", "###############"});
  grid.SetChecked(3, false);
  // Row 3 holds cells 31 to 45, so the cells on either side, 30 and 46, must stay on.
  for (int cell = 1; cell <= 75; ++cell) {
    EXPECT_EQ(grid.IsOn(cell), cell < 31 || cell > 45) << "cell " << cell;
  }
  grid.SetChecked(3, true);
  for (int cell = 31; cell <= 45; ++cell) {
    EXPECT_FALSE(grid.IsOn(cell)) << "checking again leaves cell " << cell << " off";
  }
}

TEST(PatternGridPlayerBox, SettingTheSameValueRunsNoClick) {
  PatternGrid grid;
  grid.SetChecked(2, false);
  grid.Set(PatternGrid::CellOf(2, 5), true);  // a loader may set cells of its own accord
  // The box is already unchecked, so this call changes no value. The cell lit just before, column
  // 5, would go dark if the clearing ran again.
  grid.SetChecked(2, false);
  EXPECT_TRUE(grid.IsOn(2, 5)) << "no change of value, so no Click and no clearing";
  grid.ClickPlayer(2);
  EXPECT_FALSE(grid.IsOn(2, 5)) << "the Click itself clears an unchecked row";
}

TEST(PatternGridPlayerBox, ActivePlayersNeedTheirBoxCheckedAndEnabled) {
  PatternGrid grid;
  grid.SetChecked(2, false);  // present but unchecked
  grid.SetEnabled(3, false);  // checked but absent
  grid.SetChecked(4, false);  // neither
  grid.SetEnabled(4, false);
  // Index 0 is Player 1. Player 2 is enabled but unchecked, so the two arrays differ only there.
  const std::array<bool, 5> active{true, false, false, false, true};
  const std::array<bool, 5> enabled{true, true, false, false, true};
  EXPECT_EQ(grid.ActivePlayers(), active) << "only a box both checked and enabled counts";
  EXPECT_EQ(grid.EnabledPlayers(), enabled) << "an unchecked box still names a present player";
}

TEST(PatternGridReset, ClearsEveryRowWhateverTheBoxes) {
  PatternGrid grid = GridOf({"#.#.#.#.#.#.#.#", "...............", "##############.",
                             "...............", "..............#"});
  grid.SetChecked(2, false);
  grid.Reset();
  EXPECT_EQ(PictureOf(grid), kEmpty);
  EXPECT_FALSE(grid.IsChecked(2)) << "Reset looks at no box";
}

TEST(PatternGridInvert, InvertsCheckedRowsOnly) {
  PatternGrid grid;
  grid.Invert();
  for (int cell = 1; cell <= 75; ++cell) {
    EXPECT_TRUE(grid.IsOn(cell));
  }
  // Row 2 holds cells 16 to 30, which stay off while the other 60 turn on.
  PatternGrid partly;
  partly.SetChecked(2, false);
  partly.Invert();
  for (int cell = 1; cell <= 75; ++cell) {
    EXPECT_EQ(partly.IsOn(cell), cell < 16 || cell > 30) << "cell " << cell;
  }
}

enum class Move { kLeft, kRight };

struct ShiftCase {
  // Also becomes part of the test's name, so it must be unique in the suite and hold only letters,
  // digits and underscores.
  const char* name;
  Picture before;
  bool roll;
  std::vector<Move> moves;
  Picture after;
};

// GoogleTest finds this through the argument's namespace, so it must stay in the same one as
// ShiftCase; without it, a failure would print the raw bytes of the struct.
void PrintTo(const ShiftCase& c, std::ostream* out) {
  *out << c.name;
}

class PatternGridShift : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(PatternGridShift, MovesRowsWithinThemselves) {
  const ShiftCase& c = GetParam();
  PatternGrid grid = GridOf(c.before);
  // The roll setting alone decides whether a cell pushed off one end is dropped or returns at the
  // other; the calls below are the same either way.
  grid.SetRoll(c.roll);
  for (Move move : c.moves) {
    move == Move::kLeft ? grid.ShiftLeft() : grid.ShiftRight();
  }
  EXPECT_EQ(PictureOf(grid), c.after);
}

// Row 1 is lit at both ends, row 3 only in column 1 and row 4 only in column 15, so a cell that
// spills into a neighbouring row, or is wrongly lost or kept at an edge, changes the picture.
const Picture kMixed = {"#.............#", ".##...#.......#", "#..............", "..............#",
                        "###.###.###.###"};

// The count must not be negative: the cast would turn it into a huge length.
std::vector<Move> Times(int count, Move move) {
  return std::vector<Move>(static_cast<std::size_t>(count), move);
}

// Fifteen moves are one full row width, so rolling comes full circle and shifting pushes
// everything out. For a shift right and then left, row 1 goes from "#.............#" to
// ".#............." and then "#..............": the cell in column 15 is lost in the first move,
// and the second cannot bring it back.
INSTANTIATE_TEST_SUITE_P(
    Cases, PatternGridShift,
    ::testing::Values(
        ShiftCase{"OnlyColumnOneShiftedLeftIsLost",
                  {"#..............", "...............", "...............", "...............",
                   "..............."},
                  false,
                  {Move::kLeft},
                  kEmpty},
        ShiftCase{"OnlyColumnOneRolledLeftComesBackAtFifteen",
                  {"#..............", "...............", "...............", "...............",
                   "..............."},
                  true,
                  {Move::kLeft},
                  {"..............#", "...............", "...............", "...............",
                   "..............."}},
        ShiftCase{"ColumnFifteenMovesLeftWithinItsRow",
                  {"..............#", "...............", "...............", "...............",
                   "..............."},
                  false,
                  {Move::kLeft},
                  {".............#.", "...............", "...............", "...............",
                   "..............."}},
        ShiftCase{"ColumnFifteenRolledRightComesBackAtOne",
                  {"...............", "..............#", "...............", "...............",
                   "..............."},
                  true,
                  {Move::kRight},
                  {"...............", "#..............", "...............", "...............",
                   "..............."}},
        ShiftCase{"RightShiftMovesEveryRow",
                  kMixed,
                  false,
                  {Move::kRight},
                  {".#.............", "..##...#.......", ".#.............", "...............",
                   ".###.###.###.##"}},
        ShiftCase{"FifteenRollLeftsGiveThePictureBack", kMixed, true, Times(15, Move::kLeft),
                  kMixed},
        ShiftCase{"FifteenRollRightsGiveThePictureBack", kMixed, true, Times(15, Move::kRight),
                  kMixed},
        ShiftCase{"FifteenShiftLeftsEmptyTheGrid", kMixed, false, Times(15, Move::kLeft), kEmpty},
        ShiftCase{"FifteenShiftRightsEmptyTheGrid", kMixed, false, Times(15, Move::kRight), kEmpty},
        ShiftCase{"ShiftRightThenLeftLosesColumnFifteen",
                  kMixed,
                  false,
                  {Move::kRight, Move::kLeft},
                  {"#..............", ".##...#........", "#..............", "...............",
                   "###.###.###.##."}},
        ShiftCase{
            "RollRightThenLeftKeepsEverything", kMixed, true, {Move::kRight, Move::kLeft}, kMixed}),
    [](const ::testing::TestParamInfo<ShiftCase>& info) { return std::string(info.param.name); });

TEST(PatternGridRoll, TheRollBoxChangesCaptionsOnly) {
  PatternGrid grid = GridOf(kMixed);
  EXPECT_EQ(std::string(grid_texts::LeftCaption(grid.IsRoll())), "Shift &Left");
  EXPECT_EQ(std::string(grid_texts::RightCaption(grid.IsRoll())), "Shift &Right");
  grid.SetRoll(true);
  EXPECT_EQ(std::string(grid_texts::LeftCaption(grid.IsRoll())), "Roll &Left");
  EXPECT_EQ(std::string(grid_texts::RightCaption(grid.IsRoll())), "Roll &Right");
  EXPECT_EQ(PictureOf(grid), kMixed) << "no cell moves until a button is pressed";
}

TEST(PatternGridInvariant, NoOperationTurnsOnACellOfAnUncheckedRow) {
  PatternGrid grid = GridOf(kMixed);
  grid.SetChecked(4, false);
  // With roll on, a cell wrongly lit in row 4 would wrap round instead of dropping off an end, so
  // it would still be there for the check after the last operation.
  grid.SetRoll(true);
  grid.Invert();
  grid.ShiftLeft();
  grid.ShiftRight();
  grid.Toggle(PatternGrid::CellOf(4, 7));
  for (int column = 1; column <= 15; ++column) {
    EXPECT_FALSE(grid.IsOn(4, column)) << "column " << column;
  }
}

}  // namespace
}  // namespace padloom
