#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace padloom {

// Players 1..5 as five flags; index 0 is player 1.
using PlayerSet = std::array<bool, 5>;

// True when bit `player` - 1 of `mask` is set (player 1..5); bits 5 to 7 are ignored.
constexpr bool HasPlayer(std::uint8_t mask, int player) {
  return ((mask >> (player - 1)) & 1) != 0;
}

// The players of a mask, and the mask of a set of players (bits 5 to 7 clear).
PlayerSet PlayersOf(std::uint8_t mask);
std::uint8_t MaskOf(const PlayerSet& players);
// How many players the set holds.
int CountOf(const PlayerSet& players);

// The player list text: the numbers of the set in ascending order joined by ", ".
std::string PlayerList(const PlayerSet& players);

}  // namespace padloom
