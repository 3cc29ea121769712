/*
 * Edits the picture through Set. Toggle, Paint and Invert ask the row's box first, and unchecking
 * a box clears its row, so unchecked rows stay blank. The shifts rely on that and move every row
 * without asking, since a blank row shifts to a blank row.
 */
#include "grid/PatternGrid.h"

namespace padloom {

const char* PatternGrid::ColumnCaption(int column) {
  static constexpr const char* kCaptions[kColumns] = {"<", "^", ">", "v", "0", "A", "B", "Y",
                                                      "X", "1", "L", "R", "2", "S", "s"};
  return kCaptions[column - 1];
}

PlayerSet PatternGrid::ActivePlayers() const {
  std::array<bool, kPlayers> active{};
  for (std::size_t i = 0; i < active.size(); ++i) {
    active[i] = m_checked[i] && m_enabled[i];
  }
  return active;
}

void PatternGrid::Toggle(int cell) {
  if (!IsChecked(RowOf(cell))) {
    return;
  }
  Set(cell, !IsOn(cell));
}

void PatternGrid::Paint(int cell, bool on) {
  if (IsChecked(RowOf(cell))) {
    Set(cell, on);
  }
}

void PatternGrid::SetChecked(int player, bool checked) {
  if (IsChecked(player) == checked) {
    return;
  }
  // Stored before the click runs, because ClickPlayer reads the box's new value to decide whether
  // to clear.
  m_checked.at(Index(player)) = checked;
  ClickPlayer(player);
}

void PatternGrid::ClickPlayer(int player) {
  if (!IsChecked(player)) {
    ClearRow(player);
  }
}

void PatternGrid::ClearRow(int player) {
  for (int column = 1; column <= kColumns; ++column) {
    Set(CellOf(player, column), false);
  }
}

void PatternGrid::Reset() {
  m_cells.fill(false);
}

void PatternGrid::Invert() {
  for (int player = 1; player <= kPlayers; ++player) {
    if (!IsChecked(player)) {
      continue;
    }
    for (int column = 1; column <= kColumns; ++column) {
      Set(CellOf(player, column), !IsOn(player, column));
    }
  }
}

void PatternGrid::ShiftLeft() {
  for (int player = 1; player <= kPlayers; ++player) {
    const bool first = IsOn(player, 1);
    // Ascending order, so each cell takes its right neighbour before that one is overwritten;
    // column 1 was saved above for the roll.
    for (int column = 1; column < kColumns; ++column) {
      Set(CellOf(player, column), IsOn(player, column + 1));
    }
    Set(CellOf(player, kColumns), m_roll && first);
  }
}

void PatternGrid::ShiftRight() {
  for (int player = kPlayers; player >= 1; --player) {
    const bool last = IsOn(player, kColumns);
    // Descending for the same reason: ascending order would spread column 1 over the whole row.
    for (int column = kColumns; column > 1; --column) {
      Set(CellOf(player, column), IsOn(player, column - 1));
    }
    Set(CellOf(player, 1), m_roll && last);
  }
}

}  // namespace padloom
