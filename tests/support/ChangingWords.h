#pragma once

#include <cstdint>

#include "grid/PlayerSet.h"
#include "grid/WordSource.h"

namespace padloom::testing {

// A word that changes from frame to frame and from player to player, never 0xFFFF and never a
// filler word (bit 0 clear), as a press-and-release pattern or a scrolling text gives.
inline std::uint16_t Changing(int player, std::int64_t frame) {
  return static_cast<std::uint16_t>((player << 12) | ((frame * 6) & 0x0FFE));
}

// A source whose words depend on the frame, for the players it is given.
class ChangingWords final : public WordSource {
 public:
  explicit ChangingWords(PlayerSet players) : m_players(players) {}
  PlayerSet players() const override { return m_players; }
  std::uint16_t WordAt(int player, std::int64_t frame) const override {
    return Changing(player, frame);
  }

 private:
  PlayerSet m_players;
};

}  // namespace padloom::testing
