#include "movie/PortLayout.h"

#include "movie/SmvFormat.h"

namespace padloom {

PortLayout PortsFor(const PlayerSet& pads) {
  constexpr std::uint8_t kNone = 0xFF;
  const bool needs_multitap = pads[2] || pads[3] || pads[4];
  PortLayout ports;
  ports.types[0] = smv::kPortJoypad;
  ports.ids[0] = {0, kNone, kNone, kNone};
  if (needs_multitap) {
    ports.types[1] = smv::kPortMultitap;
    ports.ids[1] = {1, 2, 3, 4};
  } else {
    // Port 2 keeps its joypad even when no one plays on it, as every recorded one-pad movie has it.
    ports.types[1] = smv::kPortJoypad;
    ports.ids[1] = {1, kNone, kNone, kNone};
  }
  return ports;
}

}  // namespace padloom
