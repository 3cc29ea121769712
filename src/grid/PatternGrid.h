#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "grid/PlayerSet.h"

namespace padloom {

// The picture the user draws: 5 player rows of 15 button columns, with the five player boxes and
// the Roll box that take part in its editing. Cell n (1..75) lies in row (n - 1) / 15 + 1 and
// column (n - 1) % 15 + 1. Invariant: every cell of an unchecked row is off.
class PatternGrid {
 public:
  static constexpr int kPlayers = padloom::kPlayers;
  static constexpr int kColumns = 15;
  static constexpr int kCells = kPlayers * kColumns;

  // Cell number of `player` (1..5) and `column` (1..15), and the row and column of a cell (1..75).
  static constexpr int CellOf(int player, int column) { return (player - 1) * kColumns + column; }
  static constexpr int RowOf(int cell) { return (cell - 1) / kColumns + 1; }
  static constexpr int ColumnOf(int cell) { return (cell - 1) % kColumns + 1; }
  // The caption of the labels of `column` (1..15).
  static const char* ColumnCaption(int column);

  // True when cell `cell` (1..75) is on.
  bool IsOn(int cell) const { return m_cells.at(static_cast<std::size_t>(cell - 1)); }
  bool IsOn(int player, int column) const { return IsOn(CellOf(player, column)); }
  // Sets a cell without looking at its row's box; for loaders that have checked the box already.
  void Set(int cell, bool on) { m_cells.at(static_cast<std::size_t>(cell - 1)) = on; }

  // The value of the box of `player` (1..5), whether that box is enabled, and the Roll box.
  bool IsChecked(int player) const { return m_checked.at(Index(player)); }
  bool IsEnabled(int player) const { return m_enabled.at(Index(player)); }
  bool IsRoll() const { return m_roll; }
  // The players whose boxes are enabled, index player - 1: the players the open movie holds.
  const PlayerSet& EnabledPlayers() const { return m_enabled; }
  // The players whose boxes are both checked and enabled, index player - 1: those Insert writes
  // and a saved pattern names.
  PlayerSet ActivePlayers() const;

  // The press of a mouse button on cell `cell`: toggles it when its row is checked.
  void Toggle(int cell);
  // A cell that a drag passes over: takes the state `on` that the pressed cell took, when its row
  // is checked.
  void Paint(int cell, bool on);
  // Sets a player box's value; a change runs the box's Click behaviour.
  void SetChecked(int player, bool checked);
  // The Click behaviour of a player box: clears the row when the box is unchecked.
  void ClickPlayer(int player);
  // Enables or disables the box of `player`; its value and its row stay as they are.
  void SetEnabled(int player, bool enabled) { m_enabled.at(Index(player)) = enabled; }
  // Sets the Roll box, which decides whether the shifts roll.
  void SetRoll(bool roll) { m_roll = roll; }

  // Every cell off, whatever the boxes say.
  void Reset();
  // Inverts every cell of the checked rows.
  void Invert();
  // Moves every row one column left (rolling column 1 round to 15 when Roll is set).
  void ShiftLeft();
  // Moves every row one column right (rolling column 15 round to 1 when Roll is set).
  void ShiftRight();

 private:
  static std::size_t Index(int player) { return static_cast<std::size_t>(player - 1); }
  void ClearRow(int player);

  std::array<bool, kCells> m_cells{};
  PlayerSet m_checked{true, true, true, true, true};
  PlayerSet m_enabled{true, true, true, true, true};
  bool m_roll = false;
};

}  // namespace padloom
