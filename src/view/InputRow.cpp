/*
 * Turns the raw bytes of one sample into a row, deciding first whether it is whole, then whether
 * it is a reset.
 */
#include "view/InputRow.h"

#include <algorithm>

#include "movie/SmvFormat.h"

namespace padloom {

InputRow RowOfSample(std::int64_t frame, std::span<const std::uint8_t> bytes,
                     int controller_count) {
  InputRow row;
  row.frame = frame;
  const int count = std::clamp(controller_count, 0, PatternGrid::kPlayers);
  const std::size_t size = static_cast<std::size_t>(smv::kControllerWordSize * count);
  // The row keeps its defaults here: missing, with no words.
  if (bytes.size() < size) {
    return row;
  }
  const std::span<const std::uint8_t> sample = bytes.first(size);
  row.kind = IsResetSample(sample) ? RowKind::kReset : RowKind::kInput;
  row.count = count;
  for (std::size_t slot = 0; slot < static_cast<std::size_t>(count); ++slot) {
    // The low byte comes first: bytes 0x34 0x12 give 0x1234.
    row.words[slot] =
        static_cast<std::uint16_t>(sample[2 * slot] | (unsigned{sample[2 * slot + 1]} << 8));
  }
  return row;
}

}  // namespace padloom
