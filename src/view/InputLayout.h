#pragma once

#include <array>
#include <cstdint>

#include "grid/PatternGrid.h"

namespace padloom {

struct MovieSession;

// Where a movie keeps its input: what a view of the movie needs of the header to find the sample
// of any frame. Positions are 1-based and 64-bit, so no header value overflows them.
struct InputLayout {
  std::int64_t controller_offset = 1;  // 1-based position of the first word of frame 0
  std::int64_t frame_count = -1;       // the last frame, FrameCount; below 0 the movie has none
  int controller_count = 0;            // words in each sample, one per present player
  // The player (1..5) whose word lies in each slot, in ascending order; 0 past the last slot.
  std::array<int, PatternGrid::kPlayers> slot_players{};

  // The number of frames, 0 to frame_count: none when the count is negative.
  std::int64_t RowCount() const { return frame_count >= 0 ? frame_count + 1 : 0; }
  // The bytes of one frame's sample: two per present player.
  std::int64_t SampleSize() const;
  // The 1-based position of the first byte of the sample of `frame` (0..frame_count).
  std::int64_t SamplePosition(std::int64_t frame) const;

  bool operator==(const InputLayout&) const = default;
};

// The layout of controller data at 1-based `controller_offset` holding frames 0 to `frame_count`
// for the players of `present` (index player - 1).
InputLayout MakeInputLayout(std::int64_t controller_offset, std::int64_t frame_count,
                            const std::array<bool, PatternGrid::kPlayers>& present);

// The layout of the movie open in `session`; the players it holds are the grid's enabled boxes.
// With no movie open the layout has no frames.
InputLayout InputLayoutOf(const MovieSession& session, const PatternGrid& grid);

}  // namespace padloom
