/*
 * Reads the header and the grid bits of a pattern file and puts them into a grid. Callers use
 * ReadHeader first, then ApplyMask with the mask it gave, then LoadPatternColumns, which looks at
 * the boxes ApplyMask has set.
 */
#include "pattern/PatternReader.h"

#include "grid/PlayerSet.h"
#include "io/FileError.h"
#include "pattern/PatFormat.h"
#include "pattern/PatternTexts.h"

namespace padloom {
namespace {

// A read that ran past the end has still given its bytes, the missing ones as 0.
bool ReadFailed(const io::ReadResult& read) {
  return read.error != io::kNoError && read.error != io::kInputPastEnd;
}

}  // namespace

PatternReader::PatternReader(io::FileChannels& channels, int channel, Prompts& prompts)
    : m_channels(channels), m_channel(channel), m_prompts(prompts) {}

PatternReader::Header PatternReader::ReadHeader(std::uint8_t* mask) {
  static_assert(pat::kMagicSize == 4, "the magic is read as one 32-bit value");
  const io::ReadResult magic = m_channels.Read32(m_channel, pat::PositionOf(pat::kMagicOffset));
  if (ReadFailed(magic)) {
    return Header::kReadError;
  }
  // An empty file reads as 0 here, so it counts as no pattern and not as a read error.
  if (magic.value != pat::MagicValue()) {
    return Header::kNotPattern;
  }
  // A file that ends after the magic is still valid: its mask reads as 0, which unchecks every
  // enabled player.
  const io::ReadResult read = m_channels.Read8(m_channel, pat::PositionOf(pat::kMaskOffset));
  if (ReadFailed(read)) {
    return Header::kReadError;
  }
  *mask = static_cast<std::uint8_t>(read.value);
  return Header::kValid;
}

void PatternReader::LoadPatternColumns(PatternGrid& grid, int columns) {
  std::uint8_t buffer = 0;
  for (int cell = 1; cell <= PatternGrid::kCells; ++cell) {
    // A new byte is due at cells 1, 9, 17 and so on up to 73. This must stay ahead of the skip
    // below, or a skipped first cell would leave the previous byte in the buffer for the next
    // seven.
    if ((cell - 1) % 8 == 0) {
      const io::ReadResult read =
          m_channels.Read8(m_channel, pat::PositionOf(pat::GridByteOffset(cell)));
      if (ReadFailed(read)) {
        m_prompts.Tell(pattern_texts::kIoTitle, pattern_texts::kReadErrorText);
        return;
      }
      buffer = static_cast<std::uint8_t>(read.value);
    }
    // Skipped cells keep their state; they are not switched off.
    if (!grid.IsChecked(PatternGrid::RowOf(cell)) || PatternGrid::ColumnOf(cell) > columns) {
      continue;
    }
    // Cell 10 is bit 1 of the second byte, so it is tested with 0x02.
    grid.Set(cell, (buffer & pat::GridBit(cell)) != 0);
  }
}

void ApplyMask(PatternGrid& grid, std::uint8_t mask) {
  for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
    if (grid.IsEnabled(player)) {
      // A mask of 0x12 checks players 2 and 5 and unchecks 1, 3 and 4, as far as they are enabled.
      grid.SetChecked(player, HasPlayer(mask, player));
    }
  }
}

}  // namespace padloom
