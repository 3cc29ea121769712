#pragma once

#include <cstdint>

namespace padloom {

// What Insert does with each written word: Replace puts the source's word in its place; Add sets
// the source's buttons and keeps every other bit; Remove clears them and keeps every other bit.
enum class InsertMode { kReplace, kAdd, kRemove };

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

}  // namespace padloom
