#pragma once

#include <cstdint>

namespace padloom {

// An inclusive range of frames: `first` to `last`.
struct FrameRange {
  std::int64_t first = 0;
  std::int64_t last = 0;
  // How many frames the range holds; 0 when `last` lies before `first`.
  std::int64_t Count() const { return last >= first ? last - first + 1 : 0; }
  bool operator==(const FrameRange&) const = default;
};

}  // namespace padloom
