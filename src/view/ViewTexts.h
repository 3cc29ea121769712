#pragma once

#include <cstdint>
#include <string>

// The texts that views of the movie input show, letter for letter.
namespace padloom::view_texts {

inline constexpr const char* kReset = "reset";
inline constexpr const char* kMissing = "missing";
inline constexpr const char* kUnreadable = "unreadable";
// Marks bit 0 of a word among the set bits that no button has; no grid column carries it.
inline constexpr char kBitZeroMark = '*';

// The movie input window.
inline constexpr const char* kWindowTitle = "Movie Input";
inline constexpr const char* kFrameHeader = "Frame";
inline constexpr const char* kGridFromFrame = "&Grid from frame";
// The context menu item of the row of `frame`.
inline std::string GridFromFrameItem(std::int64_t frame) {
  return "Grid from frame " + std::to_string(frame);
}

// Why a click on a button's cell changed nothing: the file does not hold the frame.
inline std::string MissingNotEditable(std::int64_t frame) {
  return "Frame " + std::to_string(frame) + " is not in the file: its buttons cannot be set";
}
// The tooltip of a button's cell.
inline std::string ButtonCellTip(std::int64_t frame, int player, char letter) {
  return "Frame " + std::to_string(frame) + ", player " + std::to_string(player) + ", button " +
         letter + ": click or press Space to toggle it, drag down to set the frames below";
}

}  // namespace padloom::view_texts
