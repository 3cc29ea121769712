/*
 * Copies one frame's words into the grid, going from sample slot to player to cell.
 */
#include "view/GridFromFrame.h"

#include "grid/ControllerWord.h"

namespace padloom {

bool CanTakeIntoGrid(const InputRow& row) {
  return row.kind == RowKind::kInput;
}

bool GridFromFrame(const InputRow& row, const InputLayout& layout, PatternGrid& grid) {
  if (!CanTakeIntoGrid(row)) {
    return false;
  }
  for (int slot = 0; slot < row.count && slot < layout.ControllerCount; ++slot) {
    const int player = layout.slot_players[static_cast<std::size_t>(slot)];
    // A slot is not a player number, so the player is checked before the grid is asked about it.
    if (player < 1 || player > PatternGrid::kPlayers || !grid.IsChecked(player)) {
      continue;
    }
    const std::uint16_t word = row.words[static_cast<std::size_t>(slot)];
    for (int column = 1; column <= PatternGrid::kColumns; ++column) {
      // Clear bits are written too, so a cell set earlier does not survive.
      grid.Set(PatternGrid::CellOf(player, column), (word & ColumnBit(column)) != 0);
    }
  }
  return true;
}

}  // namespace padloom
