#pragma once

#include <string>

// The texts of the grid's controls, letter for letter.
namespace padloom::grid_texts {

// The captions of the two shift buttons, which follow the Roll box.
constexpr const char* LeftCaption(bool roll) {
  return roll ? "Roll &Left" : "Shift &Left";
}
constexpr const char* RightCaption(bool roll) {
  return roll ? "Roll &Right" : "Shift &Right";
}

// What a cell's tooltip says: its player and its column's caption, "Player 3: A".
inline std::string CellName(int player, const char* caption) {
  return "Player " + std::to_string(player) + ": " + caption;
}

}  // namespace padloom::grid_texts
