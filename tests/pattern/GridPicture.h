#pragma once

#include <array>
#include <string>

#include "grid/PatternGrid.h"

namespace padloom::testing {

// A grid picture as text, as the main window shows it: the first line is player 5, the last
// player 1, each line columns 1 to 15, '#' for an on cell and '.' for an off one.
using Picture = std::array<std::string, PatternGrid::kPlayers>;

inline Picture PictureOf(const PatternGrid& grid) {
  Picture picture;
  for (int player = PatternGrid::kPlayers; player >= 1; --player) {
    std::string& line = picture[static_cast<std::size_t>(PatternGrid::kPlayers - player)];
    for (int column = 1; column <= PatternGrid::kColumns; ++column) {
      line += grid.IsOn(player, column) ? '#' : '.';
    }
  }
  return picture;
}

// Sets every cell from `picture`, whatever the boxes say.
inline void Draw(PatternGrid& grid, const Picture& picture) {
  for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
    const std::string& line = picture[static_cast<std::size_t>(PatternGrid::kPlayers - player)];
    for (int column = 1; column <= PatternGrid::kColumns; ++column) {
      grid.Set(PatternGrid::CellOf(player, column),
               line.at(static_cast<std::size_t>(column - 1)) == '#');
    }
  }
}

// The player boxes as text, player 1 first: '1' checked, '0' unchecked, '-' disabled and unchecked,
// '!' disabled but checked.
inline std::string BoxesOf(const PatternGrid& grid) {
  std::string boxes;
  for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
    if (grid.IsEnabled(player)) {
      boxes += grid.IsChecked(player) ? '1' : '0';
    } else {
      boxes += grid.IsChecked(player) ? '!' : '-';
    }
  }
  return boxes;
}

// Unchecks and then disables each player whose place in `boxes` is '-', as opening a movie that
// lacks it does, and unchecks those marked '0'.
inline void SetBoxes(PatternGrid& grid, const std::string& boxes) {
  for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
    const char box = boxes.at(static_cast<std::size_t>(player - 1));
    grid.SetChecked(player, box == '1');
    grid.SetEnabled(player, box != '-');
  }
}

inline const Picture kBlank{"...............", "...............", "...............",
                            "...............", "..............."};
inline const Picture kFull{"###############", "###############", "###############",
                           "###############", "###############"};

}  // namespace padloom::testing
