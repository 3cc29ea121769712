#pragma once

// The texts of the grid's controls, letter for letter.
namespace padloom::grid_texts {

// The captions of the two shift buttons, which follow the Roll box.
constexpr const char* LeftCaption(bool roll) {
  return roll ? "Roll &Left" : "Shift &Left";
}
constexpr const char* RightCaption(bool roll) {
  return roll ? "Roll &Right" : "Shift &Right";
}

}  // namespace padloom::grid_texts
