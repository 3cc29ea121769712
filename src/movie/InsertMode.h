#pragma once

#include <cstdint>

namespace padloom {

// What Insert does with each written word: Replace puts the source's word in its place; Add sets
// the source's buttons and keeps every other bit; Remove clears them and keeps every other bit.
enum class InsertMode : std::uint8_t { kReplace, kAdd, kRemove };

// Buttons pressed for `press` frames, then released for `release` frames (both at least 1),
// starting pressed at the range's first frame.
struct Autofire {
  std::int64_t press = 1;
  std::int64_t release = 1;
  // True when frame `frame` of a range starting at `first` is a pressed frame.
  bool Pressed(std::int64_t first, std::int64_t frame) const {
    return (frame - first) % (press + release) < press;
  }
};

// The word that a write of `word` by `mode` leaves where `found` was, on a pressed frame or not:
// on a released frame Replace leaves 0, and Add and Remove leave the word as it was.
constexpr std::uint16_t WordLeft(InsertMode mode, bool pressed, std::uint16_t found,
                                 std::uint16_t word) {
  if (!pressed) {
    return mode == InsertMode::kReplace ? 0 : found;
  }
  switch (mode) {
    case InsertMode::kAdd:
      return static_cast<std::uint16_t>(found | word);
    case InsertMode::kRemove:
      return static_cast<std::uint16_t>(found & ~word);
    case InsertMode::kReplace:
      break;
  }
  return word;
}

// WordLeft bit by bit: each bit it leaves is the bit found or a bit of its own, so that the word
// left is (found & keep) | set, for every word found at once.
struct WordMasks {
  std::uint16_t keep = 0;
  std::uint16_t set = 0;
  constexpr std::uint16_t Left(std::uint16_t found) const {
    return static_cast<std::uint16_t>((found & keep) | set);
  }
};

constexpr WordMasks MasksOf(InsertMode mode, bool pressed, std::uint16_t word) {
  const std::uint16_t own = WordLeft(mode, pressed, 0, word);
  return {static_cast<std::uint16_t>(WordLeft(mode, pressed, 0xFFFF, word) & ~own), own};
}

}  // namespace padloom
