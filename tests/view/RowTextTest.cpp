/*
 * Pins down the text shown for a movie row: twelve fixed places for the buttons of a controller
 * word, then a bracketed marker when a bit without a button is set. The tests build up from a
 * single word to a whole line, and end with the step before both, where raw sample bytes become an
 * input, reset or missing row. They share no state; Input makes the rows for the line test.
 */
#include <gtest/gtest.h>

#include <string>

#include "grid/ControllerWord.h"
#include "grid/PatternGrid.h"
#include "view/InputRow.h"
#include "view/RowText.h"

namespace padloom {
namespace {

InputRow Input(std::int64_t frame, std::initializer_list<std::uint16_t> words) {
  InputRow row;
  row.frame = frame;
  row.kind = RowKind::kInput;
  for (std::uint16_t word : words) {
    // count is both the next free index and the final number of words, so the list must not be
    // longer than row.words.
    row.words[static_cast<std::size_t>(row.count++)] = word;
  }
  return row;
}

TEST(RowTextTest, EachButtonShowsItsGridLetterAtItsPlace) {
  // The twelve buttons in the grid's column order, with the place each takes in the text.
  const struct {
    std::uint16_t bit;
    int place;
    char letter;
  } buttons[] = {
      {0x0200, 0, '<'}, {0x0800, 1, '^'}, {0x0100, 2, '>'},  {0x0400, 3, 'v'},
      {0x0080, 4, 'A'}, {0x8000, 5, 'B'}, {0x4000, 6, 'Y'},  {0x0040, 7, 'X'},
      {0x0020, 8, 'L'}, {0x0010, 9, 'R'}, {0x1000, 10, 'S'}, {0x2000, 11, 's'},
  };
  for (const auto& button : buttons) {
    // Comparing the whole string also proves that the other eleven places stay blank.
    std::string expected(kButtonCount, ' ');
    expected[static_cast<std::size_t>(button.place)] = button.letter;
    EXPECT_EQ(WordText(button.bit), expected) << std::hex << button.bit;
    EXPECT_FALSE(HasNoButtonBits(button.bit));
  }
  EXPECT_EQ(WordText(0x0000), std::string(kButtonCount, ' ')) << "nothing pressed: all blank";
  EXPECT_EQ(WordText(0xFFF0), "<^>vABYXLRSs");
  EXPECT_EQ(WordText(0x0180 | 0x4000), "  > A Y     ") << "Right, A and Y";
}

TEST(RowTextTest, TheGridsLettersAreTheButtonsOfItsColumns) {
  // Every column with a button shows the caption of that column in the main window's grid.
  for (int column = 1; column <= PatternGrid::kColumns; ++column) {
    const std::string text = WordText(ColumnBit(column));
    const std::string caption = PatternGrid::ColumnCaption(column);
    EXPECT_NE(text.find(caption), std::string::npos) << "column " << column;
  }
}

TEST(RowTextTest, BitsWithoutAButtonShowOnlyWhenSetAndMarked) {
  // The marker follows the twelve places and one blank. 0x0209 is 0x0200 (<), 0x0008 (2) and
  // 0x0001 (*).
  const struct {
    std::uint16_t word;
    const char* text;
  } cases[] = {
      {0x0002, "             [0]"}, {0x0004, "             [1]"},    {0x0008, "             [2]"},
      {0x0001, "             [*]"}, {0x000F, "             [012*]"}, {0x0209, "<            [2*]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WordText(c.word), c.text) << std::hex << c.word;
    // True as soon as one of the low four bits is set, even beside a button as in 0x0209.
    EXPECT_TRUE(HasNoButtonBits(c.word));
    EXPECT_LE(WordText(c.word).size(), static_cast<std::size_t>(kWordTextWidth));
  }
}

TEST(RowTextTest, LinesKeepTheirColumnsFromFrameToFrame) {
  // Blanks at the end of a line are dropped, so an idle frame is just its number, right-aligned to
  // ten characters.
  EXPECT_EQ(RowLine(Input(0, {0x0000})), "         0");
  EXPECT_EQ(RowLine(Input(2147483647, {0x0200})), "2147483647  <");
  EXPECT_EQ(RowLine(Input(7, {0x0000, 0x2000})),
            "         7                       " + std::string(11, ' ') + "s")
      << "the second controller starts at the same column whatever the first holds";
  EXPECT_EQ(RowLine(Input(7, {0x0001, 0x2000})).size(), RowLine(Input(7, {0, 0x2000})).size());
  InputRow reset = Input(9, {0xFFFF, 0xFFFF});
  reset.kind = RowKind::kReset;
  EXPECT_EQ(RowLine(reset), "         9  reset");
  EXPECT_EQ(CellText(reset, 0), "reset");
  EXPECT_EQ(CellText(reset, 1), "") << "a reset spans the row: only its first cell names it";
}

TEST(RowTextTest, ResetNeedsEveryByteOfAtLeastOneWord) {
  const std::uint8_t two[] = {0xFF, 0xFF, 0xFF, 0xFF};
  const std::uint8_t almost[] = {0xFF, 0xFF, 0xFF, 0x7F};
  EXPECT_TRUE(IsResetSample(two));
  EXPECT_TRUE(IsResetSample(std::span(two).first(2)));
  EXPECT_FALSE(IsResetSample(almost));
  EXPECT_FALSE(IsResetSample(std::span(two).first(0))) << "a sample of no words is no reset";
  EXPECT_FALSE(IsResetSample(std::span(two).first(1))) << "half a word is no word";
  // All-0xFF bytes alone do not decide the kind: three of them, with 2 as the last argument, make
  // a missing row.
  EXPECT_EQ(RowOfSample(4, std::span(two).first(0), 0).kind, RowKind::kInput);
  EXPECT_EQ(RowOfSample(4, std::span(two).first(3), 2).kind, RowKind::kMissing);
}

}  // namespace
}  // namespace padloom
