#pragma once

#include <array>
#include <cstdint>

#include "FuzzWorkspace.h"
#include "grid/PatternGrid.h"

namespace padloom::fuzz {

// What a pattern file's bytes say, read here by the format's layout alone: a byte past the end of
// the file reads as 0.
struct PatFacts {
  bool magic = false;  // the file begins with "VOP!", byte for byte
  std::uint8_t mask = 0;
  std::array<bool, PatternGrid::kCells> bits{};  // index cell - 1

  bool HasPlayer(int player) const { return ((mask >> (player - 1)) & 1) != 0; }
  bool Bit(int cell) const { return bits[static_cast<std::size_t>(cell - 1)]; }
};

inline PatFacts PatFactsOf(const Bytes& file) {
  PatFacts facts;
  facts.magic =
      file.size() >= 4 && file[0] == 'V' && file[1] == 'O' && file[2] == 'P' && file[3] == '!';
  facts.mask = file.size() > 4 ? file[4] : 0;
  for (int cell = 1; cell <= PatternGrid::kCells; ++cell) {
    const auto at = static_cast<std::size_t>(5 + (cell - 1) / 8);
    facts.bits[static_cast<std::size_t>(cell - 1)] =
        at < file.size() && ((file[at] >> ((cell - 1) % 8)) & 1) != 0;
  }
  return facts;
}

// The 15 bytes that Save Pattern writes for `grid`: the magic, the checked and enabled players,
// then every cell.
inline Bytes SavedBytes(const PatternGrid& grid) {
  Bytes bytes{'V', 'O', 'P', '!', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
    if (grid.IsChecked(player) && grid.IsEnabled(player)) {
      bytes[4] = static_cast<std::uint8_t>(bytes[4] | 1 << (player - 1));
    }
  }
  for (int cell = 1; cell <= PatternGrid::kCells; ++cell) {
    if (grid.IsOn(cell)) {
      auto& byte = bytes[static_cast<std::size_t>(5 + (cell - 1) / 8)];
      byte = static_cast<std::uint8_t>(byte | 1 << ((cell - 1) % 8));
    }
  }
  return bytes;
}

// `grid` after a pattern of `facts` was read into it as Load Pattern and Text do: each enabled box
// set from the mask (an unchecked row cleared), then columns 1 to `columns` of every checked row
// from the file's bits.
inline PatternGrid LoadedGrid(PatternGrid grid, const PatFacts& facts, int columns) {
  for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
    if (grid.IsEnabled(player)) {
      grid.SetChecked(player, facts.HasPlayer(player));
    }
  }
  for (int cell = 1; cell <= PatternGrid::kCells; ++cell) {
    if (grid.IsChecked(PatternGrid::RowOf(cell)) && PatternGrid::ColumnOf(cell) <= columns) {
      grid.Set(cell, facts.Bit(cell));
    }
  }
  return grid;
}

// True when two grids show the same cells and boxes.
inline bool SameGrid(const PatternGrid& a, const PatternGrid& b) {
  for (int cell = 1; cell <= PatternGrid::kCells; ++cell) {
    if (a.IsOn(cell) != b.IsOn(cell)) {
      return false;
    }
  }
  for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
    if (a.IsChecked(player) != b.IsChecked(player) || a.IsEnabled(player) != b.IsEnabled(player)) {
      return false;
    }
  }
  return a.IsRoll() == b.IsRoll();
}

}  // namespace padloom::fuzz
