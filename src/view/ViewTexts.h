#pragma once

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
inline constexpr const char* kGridFromFrameItem = "Grid from frame %1";

}  // namespace padloom::view_texts
