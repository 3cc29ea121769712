#pragma once

#include "FuzzCheck.h"
#include "FuzzScript.h"
#include "grid/PatternGrid.h"

namespace padloom::fuzz {

// The grid's own rule, which every command must leave standing: a row whose box is unchecked
// holds no cell that is on.
inline void RequireGridRule(const PatternGrid& grid) {
  for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
    if (grid.IsChecked(player)) {
      continue;
    }
    for (int column = 1; column <= PatternGrid::kColumns; ++column) {
      Require(!grid.IsOn(player, column), "an unchecked row holds no cell that is on");
    }
  }
}

// A few edits of the picture as the user makes them: presses on cells, the picture buttons, the
// Roll box and the boxes of the players whose boxes are enabled.
inline void EditGrid(Script& script, PatternGrid& grid) {
  for (int edits = script.In(0, 4); edits > 0; --edits) {
    switch (script.In(0, 8)) {
      case 0:
        grid.Toggle(script.In(1, PatternGrid::kCells));
        break;
      case 1: {
        // A whole row drawn at once, as a user fills one column after another.
        const int player = script.In(1, PatternGrid::kPlayers);
        const auto bits = script.Any<std::uint16_t>();
        for (int column = 1; column <= PatternGrid::kColumns; ++column) {
          if (grid.IsOn(player, column) != (((bits >> (column - 1)) & 1) != 0)) {
            grid.Toggle(PatternGrid::CellOf(player, column));
          }
        }
        break;
      }
      case 2:
        grid.Invert();
        break;
      case 3:
        grid.ShiftLeft();
        break;
      case 4:
        grid.ShiftRight();
        break;
      case 5:
        grid.Reset();
        break;
      case 6:
        grid.SetRoll(script.Bool());
        break;
      default: {
        const int player = script.In(1, PatternGrid::kPlayers);
        if (grid.IsEnabled(player)) {
          grid.SetChecked(player, script.Bool());
        }
        break;
      }
    }
    RequireGridRule(grid);
  }
}

}  // namespace padloom::fuzz
