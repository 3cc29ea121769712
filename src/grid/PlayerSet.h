#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace padloom {

// How many players (controllers) there are: 1 to kPlayers.
inline constexpr int kPlayers = 5;

// Players 1..kPlayers as flags; index 0 is player 1.
using PlayerSet = std::array<bool, kPlayers>;

// The bits of a player mask that name players (bit p - 1 for player p); the others are ignored.
inline constexpr std::uint8_t kPlayerMaskBits = (1u << kPlayers) - 1;

// True when bit `player` - 1 of `mask` is set (player 1..kPlayers); the other bits are ignored.
constexpr bool HasPlayer(std::uint8_t mask, int player) {
  return ((mask >> (player - 1)) & 1) != 0;
}

// The players of a mask, and the mask of a set of players (the bits that name no player clear).
PlayerSet PlayersOf(std::uint8_t mask);
std::uint8_t MaskOf(const PlayerSet& players);
// How many players the set holds.
int CountOf(const PlayerSet& players);

// The player list text: the numbers of the set in ascending order joined by ", ".
std::string PlayerList(const PlayerSet& players);

}  // namespace padloom
