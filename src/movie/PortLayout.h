#pragma once

#include <array>
#include <cstdint>

#include "grid/PlayerSet.h"

namespace padloom {

// The port bytes of a version 4 or 5 header: each port's device type and its four controller IDs
// (0xFF for none).
struct PortLayout {
  std::array<std::uint8_t, 2> types{};
  std::array<std::array<std::uint8_t, 4>, 2> ids{};
  bool operator==(const PortLayout&) const = default;
};

// The ports that make every pad of `pads` reach the console: a multitap on port 2 as soon as a pad
// from 3 to 5 is among them, otherwise a joypad on each port.
PortLayout PortsFor(const PlayerSet& pads);

}  // namespace padloom
