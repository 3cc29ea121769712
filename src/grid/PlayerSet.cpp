/*
 * Converts player sets to and from masks, and to counts and text, with player p at index p - 1 and
 * bit p - 1 throughout.
 */
#include "grid/PlayerSet.h"

namespace padloom {

PlayerSet PlayersOf(std::uint8_t mask) {
  PlayerSet players{};
  for (int player = 1; player <= kPlayers; ++player) {
    players[static_cast<std::size_t>(player - 1)] = HasPlayer(mask, player);
  }
  return players;
}

std::uint8_t MaskOf(const PlayerSet& players) {
  std::uint8_t mask = 0;
  for (int player = 1; player <= kPlayers; ++player) {
    if (players[static_cast<std::size_t>(player - 1)]) {
      // Players 1 and 3 give 1 | 4 = 5.
      mask = static_cast<std::uint8_t>(mask | (1u << (player - 1)));
    }
  }
  return mask;
}

int CountOf(const PlayerSet& players) {
  int count = 0;
  for (bool present : players) {
    count += present ? 1 : 0;
  }
  return count;
}

std::string PlayerList(const PlayerSet& players) {
  std::string list;
  for (int player = 1; player <= kPlayers; ++player) {
    if (!players[static_cast<std::size_t>(player - 1)]) {
      continue;
    }
    // The separator goes before each number but the first, so an empty set gives an empty text.
    if (!list.empty()) {
      list += ", ";
    }
    list += std::to_string(player);
  }
  return list;
}

}  // namespace padloom
