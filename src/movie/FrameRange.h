#pragma once

#include <cstdint>
#include <limits>

namespace padloom {

// An inclusive range of frames: `first` to `last`.
struct FrameRange {
  std::int64_t first = 0;
  std::int64_t last = 0;
  // How many frames the range holds; 0 when `last` lies before `first`, and the largest 64-bit
  // number when the count would pass it (a range from far below 0 to far past any movie).
  std::int64_t Count() const {
    if (last < first) {
      return 0;
    }
    // Worked out unsigned: the difference of two 64-bit frame numbers may not fit in 63 bits.
    const std::uint64_t span = static_cast<std::uint64_t>(last) - static_cast<std::uint64_t>(first);
    constexpr auto kMost = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return span >= kMost ? static_cast<std::int64_t>(kMost) : static_cast<std::int64_t>(span + 1);
  }
  bool operator==(const FrameRange&) const = default;
};

}  // namespace padloom
