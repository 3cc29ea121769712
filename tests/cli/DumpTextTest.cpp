#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view/InputRow.h"
#include "view/RowText.h"

// The text form of a dump, pinned: scripts diff it, so it must not drift.
namespace padloom {
namespace {

TEST(DumpText, AWordShowsItsButtonsByTheGridsLettersInColumnOrder) {
  const struct {
    std::uint16_t word;
    const char* text;
  } rows[] = {
      {0x0000, "            "},        {0x0200, "<           "},  // Left, column 1
      {0x2000, "           s"},                                   // Select, column 15
      {0x8080, "    AB      "},         // A is bit 7, B bit 15: shown in the grid's order
      {0x0F00, "<^>v        "},         // the four directions
      {0x5070, "      YXLRS "},         // Y, X, L, R, Start
      {0x0002, "             [0]"},     // bit 1, the grid's column "0"
      {0x000C, "             [12]"},    // bits 2 and 3, columns "1" and "2"
      {0x0001, "             [*]"},     // bit 0, which no column has
      {0xFFFF, "<^>vABYXLRSs [012*]"},  // everything, as in a reset's word
  };
  for (const auto& row : rows) {
    EXPECT_EQ(WordText(row.word), row.text) << std::hex << row.word;
  }
}

TEST(DumpText, AFrameLineShowsEachSlotOrAResetOrMissingBytes) {
  const std::string pad = std::string(18, ' ');  // after a one-letter word, to 19 characters
  const struct {
    std::int64_t frame;
    std::vector<std::uint8_t> bytes;
    int controllers;
    std::string line;
  } rows[] = {
      {7, {0x00, 0x02, 0x80, 0x00}, 2, "         7  <" + pad + "      A"},
      {8, {0x00, 0x00, 0x00, 0x00}, 2, "         8"},  // no input: no blanks
      {9, {0x00, 0x00, 0x00, 0x20}, 2, "         9" + std::string(21, ' ') + "             s"},
      {3, {0xFF, 0xFF, 0xFF, 0xFF}, 2, "         3  reset"},
      {4, {0xFF, 0xFF}, 1, "         4  reset"},
      // Only every byte 0xFF is a reset; a word of 0xFFFF beside another is input.
      {5, {0xFF, 0xFF, 0x00, 0x00}, 2, "         5  <^>vABYXLRSs [012*]"},
      {6, {0x00, 0x00, 0x00}, 2, "         6  missing"},
      {2, {}, 0, "         2"},  // a movie of no controllers has empty frames
      {2147483647, {0x00, 0x10}, 1, "2147483647            S"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(RowLine(RowOfSample(row.frame, row.bytes, row.controllers)), row.line)
        << "frame " << row.frame;
  }
}

}  // namespace
}  // namespace padloom
