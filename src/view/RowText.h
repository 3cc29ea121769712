#pragma once

#include <cstdint>
#include <string>

#include "view/InputRow.h"

namespace padloom {

// Characters of a word's text: the twelve buttons, then room for the marked bits no button has.
inline constexpr int kButtonCount = 12;
inline constexpr int kWordTextWidth = kButtonCount + 7;  // " [012*]" at most
// Digits of the frame column of a line: the largest frame number, 2^31 - 1, has ten.
inline constexpr int kFrameTextWidth = 10;

// True when `word` sets a bit that no button has (bits 0 to 3).
bool HasNoButtonBits(std::uint16_t word);

// The twelve buttons of `word` in the grid's column order, each the grid's letter where pressed and
// a blank where not; then, only when bits without a button are set, a blank and those bits in
// brackets: the grid's captions "0", "1", "2" in column order and '*' for bit 0.
std::string WordText(std::uint16_t word);

// The frame number of the first column, in plain digits.
std::string FrameText(std::int64_t frame);

// The text of slot `slot`'s column of `row`: the word's text for input; "reset", "missing" or
// "unreadable" in slot 0 of such a row and nothing in its other slots.
std::string CellText(const InputRow& row, int slot);

// `row` as one line of text: the frame number right-aligned in kFrameTextWidth characters, then
// two blanks and each slot's text padded to kWordTextWidth, with the blanks at the end cut. The
// same frame gives the same line in every movie with the same players.
std::string RowLine(const InputRow& row);
// Appends RowLine(row) to `text`, without a string of its own for the line or its cells.
void AppendRowLine(const InputRow& row, std::string* text);

}  // namespace padloom
