/*
 * Works out where a movie's samples lie and which player each slot belongs to. InputLayoutOf takes
 * the offset and frame count from the open session and the players from the grid, and
 * MakeInputLayout puts them together.
 */
#include "view/InputLayout.h"

#include "movie/MovieSession.h"
#include "movie/SmvFormat.h"

namespace padloom {

std::int64_t InputLayout::SampleSize() const {
  // The 64-bit factor makes the whole product 64-bit, as file positions need.
  return std::int64_t{smv::kControllerWordSize} * controller_count;
}

std::int64_t InputLayout::SamplePosition(std::int64_t frame) const {
  return smv::WordPosition(controller_offset, controller_count, frame, 0);
}

InputLayout MakeInputLayout(std::int64_t controller_offset, std::int64_t frame_count,
                            const std::array<bool, PatternGrid::kPlayers>& present) {
  InputLayout layout;
  layout.controller_offset = controller_offset;
  layout.frame_count = frame_count;
  for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
    if (present[static_cast<std::size_t>(player - 1)]) {
      // Slots fill in ascending player order: with players 1 and 3 present, slot 0 is player 1 and
      // slot 1 is player 3.
      layout.slot_players[static_cast<std::size_t>(layout.controller_count++)] = player;
    }
  }
  return layout;
}

InputLayout InputLayoutOf(const MovieSession& session, const PatternGrid& grid) {
  if (!session.open) {
    return InputLayout{};
  }
  return MakeInputLayout(session.header.ControllerOffset, session.header.FrameCount,
                         grid.EnabledPlayers());
}

}  // namespace padloom
