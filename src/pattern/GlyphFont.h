#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "grid/PatternGrid.h"
#include "pattern/PatFormat.h"

// The text source of the glyph set and its encoding into pattern files. The text holds one block
// per glyph: a line with its name, then five lines of three characters, '#' for on and '.' for off;
// the top line is player 5, the bottom line player 1, the left character column 1. Blank lines
// separate blocks; lines starting with ';' are comments.
namespace padloom::glyphs {

inline constexpr int kRows = PatternGrid::kPlayers;
inline constexpr int kColumns = 3;
inline constexpr char kOn = '#';
inline constexpr char kComment = ';';

// Every glyph is drawn for all five players, so composing one never unchecks a player and so
// never clears the rows of the characters already drawn to its right.
inline constexpr std::uint8_t kGlyphMask = pat::kPlayerBits;

// One glyph: its name and its picture, on[player - 1][column - 1].
struct Glyph {
  std::string name;
  std::array<std::array<bool, kColumns>, kRows> on{};
};

// The glyphs of `text` in their order; on a fault, an empty list and `*error` naming the line.
std::vector<Glyph> ParseFont(std::string_view text, std::string* error);

// Empty when `glyphs` names every glyph name once and nothing else; otherwise what is wrong.
std::string CheckCoverage(const std::vector<Glyph>& glyphs);

// The pattern file of `glyph`: its picture in columns 1 to 3, the mask kGlyphMask.
pat::Bytes Encode(const Glyph& glyph);

}  // namespace padloom::glyphs
