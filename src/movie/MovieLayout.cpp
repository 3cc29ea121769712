/*
 * Turns a header's offset, frame count and player mask into the positions of input words. LayoutOf
 * passes these to LayoutFor, which packs the players held into slots, and the methods compute from
 * the result.
 */
#include "movie/MovieLayout.h"

#include "movie/MovieHeader.h"
#include "movie/SmvFormat.h"

namespace padloom {

std::int64_t MovieLayout::SampleSize() const {
  return std::int64_t{smv::kControllerWordSize} * ControllerCount;
}

std::int64_t MovieLayout::SamplePosition(std::int64_t frame) const {
  return smv::WordPosition(ControllerOffset, ControllerCount, frame, 0);
}

// Less 1 makes the 1-based offset 0-based: ControllerOffset 513, two players and FrameCount 9 give
// 512 + 4 * 10 = 552.
std::int64_t MovieLayout::DataEnd() const {
  return ControllerOffset - 1 + SampleSize() * Frames();
}

int MovieLayout::SlotOf(int player) const {
  for (int slot = 0; slot < ControllerCount; ++slot) {
    if (slot_players[static_cast<std::size_t>(slot)] == player) {
      return slot;
    }
  }
  return -1;
}

MovieLayout LayoutFor(std::int64_t controller_offset, std::int64_t frame_count,
                      const PlayerSet& present) {
  MovieLayout layout;
  layout.players = present;
  layout.ControllerOffset = controller_offset;
  layout.FrameCount = frame_count;
  // Ascending, so players 1 and 3 get slots 0 and 1 and ControllerCount ends at 2.
  for (int player = 1; player <= kPlayers; ++player) {
    if (present[static_cast<std::size_t>(player - 1)]) {
      layout.slot_players[static_cast<std::size_t>(layout.ControllerCount++)] = player;
    }
  }
  return layout;
}

MovieLayout LayoutOf(const MovieHeader& header) {
  // Taken in 64 bits: an offset of 2^31 or more lies beyond the header instead of before it.
  return LayoutFor(std::int64_t{header.data_offset} + 1, header.FrameCount, PlayersOf(header.mask));
}

}  // namespace padloom
