#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "grid/PatternGrid.h"
#include "movie/ResetScan.h"  // IsResetSample: what a reset is, as Insert and Convert see it

namespace padloom {

// What a frame of a movie holds, as a view shows it.
enum class RowKind {
  kInput,       // one controller word per present player
  kReset,       // a console reset: every byte of the sample is 0xFF
  kMissing,     // the sample reaches past the end of the file
  kUnreadable,  // reading the sample failed
};

// One frame of a movie: its kind and, for input and resets, the words of its sample in slot order.
struct InputRow {
  std::int64_t frame = 0;
  RowKind kind = RowKind::kMissing;
  int count = 0;  // the words in `words`: the controller count, or 0 when missing or unreadable
  std::array<std::uint16_t, PatternGrid::kPlayers> words{};

  bool operator==(const InputRow&) const = default;
};

// The row of `frame` from the bytes the file holds at its sample, which hold `controller_count`
// little-endian words; fewer bytes than that (the end of the file) make the row missing.
InputRow RowOfSample(std::int64_t frame, std::span<const std::uint8_t> bytes, int controller_count);

}  // namespace padloom
