#pragma once

#include <array>
#include <cstdint>

#include "grid/PlayerSet.h"

namespace padloom {

struct MovieHeader;

// The frames a movie stores for its header's frame count: frames 0 to `frame_count`, none when
// the count is negative.
constexpr std::int64_t FramesStored(std::int64_t frame_count) {
  return frame_count < 0 ? 0 : frame_count + 1;
}

// Where a movie keeps its input, derived from its header alone: which players it holds, the slot
// of each in a sample, and where the sample of any frame lies. Positions are 1-based and 64-bit,
// so no header value overflows them.
struct MovieLayout {
  PlayerSet players{};                       // the players the movie holds, index player - 1
  std::array<int, kPlayers> slot_players{};  // the player (1..5) of each slot; 0 past the last
  int ControllerCount = 0;                   // words in each sample, one per player held
  std::int64_t ControllerOffset = 1;         // 1-based position of the first word of frame 0
  std::int64_t FrameCount = -1;              // the last frame; below 0 the movie stores none

  // The number of frames stored, 0 to FrameCount.
  std::int64_t Frames() const { return FramesStored(FrameCount); }
  // The bytes of one frame's sample: two per player held.
  std::int64_t SampleSize() const;
  // The 1-based position of the first byte of the sample of `frame`.
  std::int64_t SamplePosition(std::int64_t frame) const;
  // The 0-based offset just past the last frame's sample: where the controller data ends.
  std::int64_t DataEnd() const;
  // The slot (0-based) of `player`'s word, or -1 when the movie does not hold that player.
  int SlotOf(int player) const;

  bool operator==(const MovieLayout&) const = default;
};

// The layout of controller data at 1-based `controller_offset` holding frames 0 to `frame_count`
// for the players of `present`.
MovieLayout LayoutFor(std::int64_t controller_offset, std::int64_t frame_count,
                      const PlayerSet& present);

// The layout that `header` describes.
MovieLayout LayoutOf(const MovieHeader& header);

}  // namespace padloom
