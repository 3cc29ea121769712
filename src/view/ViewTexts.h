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

}  // namespace padloom::view_texts
