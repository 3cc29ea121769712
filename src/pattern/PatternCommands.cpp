#include "pattern/PatternCommands.h"

#include "io/FileError.h"
#include "grid/PlayerSet.h"
#include "pattern/PatFormat.h"
#include "pattern/PatternTexts.h"

namespace padloom {
namespace {

// A read that ran past the end has still given its bytes, the missing ones as 0.
bool ReadFailed(const io::ReadResult& read) {
  return read.error != io::kNoError && read.error != io::kInputPastEnd;
}

pat::Cells CellsOf(const PatternGrid& grid) {
  pat::Cells cells{};
  for (int cell = 1; cell <= PatternGrid::kCells; ++cell) {
    cells[static_cast<std::size_t>(cell - 1)] = grid.IsOn(cell);
  }
  return cells;
}

}  // namespace

PatternCommands::PatternCommands(PatternGrid& grid, io::FileChannels& channels, Prompts& prompts)
    : m_grid(grid), m_channels(channels), m_prompts(prompts) {}

void PatternCommands::ClickSave(FileChooser& chooser) {
  const ChooserRequest request{kSaveChannel, pattern_texts::kSaveCaption,
                               pattern_texts::kFilePattern, true};
  if (chooser.Choose(request).empty()) {
    return;
  }
  io::ChannelGuard guard(m_channels, kSaveChannel);
  if (!WritePattern()) {
    m_prompts.Tell(pattern_texts::kIoTitle, pattern_texts::kWriteErrorText);
  }
}

bool PatternCommands::WritePattern() {
  const pat::Bytes bytes = pat::Encode(MaskOf(m_grid.ActivePlayers()), CellsOf(m_grid));
  for (std::size_t offset = 0; offset < bytes.size(); ++offset) {
    const std::int64_t position = pat::PositionOf(static_cast<std::int64_t>(offset));
    if (m_channels.Write8(kSaveChannel, position, bytes[offset]) != io::kNoError) {
      return false;
    }
  }
  return m_channels.Flush(kSaveChannel) == io::kNoError;
}

void PatternCommands::ClickLoad(FileChooser& chooser) {
  const ChooserRequest request{kLoadChannel, pattern_texts::kLoadCaption,
                               pattern_texts::kFilePattern, false};
  if (chooser.Choose(request).empty()) {
    return;
  }
  io::ChannelGuard guard(m_channels, kLoadChannel);
  std::uint8_t mask = 0;
  switch (ReadHeader(&mask)) {
    case Header::kNotPattern:
      m_prompts.Tell(pattern_texts::kInvalidTitle, pattern_texts::kInvalidText);
      return;
    case Header::kReadError:
      m_prompts.Tell(pattern_texts::kIoTitle, pattern_texts::kReadErrorText);
      return;
    case Header::kValid:
      break;
  }
  ApplyMask(mask);
  LoadPatternColumns(PatternGrid::kColumns);
}

PatternCommands::Header PatternCommands::ReadHeader(std::uint8_t* mask) {
  static_assert(pat::kMagicSize == 4, "the magic is read as one 32-bit value");
  const io::ReadResult magic = m_channels.Read32(kLoadChannel, pat::PositionOf(pat::kMagicOffset));
  if (ReadFailed(magic)) {
    return Header::kReadError;
  }
  if (magic.value != pat::MagicValue()) {
    return Header::kNotPattern;
  }
  const io::ReadResult read = m_channels.Read8(kLoadChannel, pat::PositionOf(pat::kMaskOffset));
  if (ReadFailed(read)) {
    return Header::kReadError;
  }
  *mask = static_cast<std::uint8_t>(read.value);
  return Header::kValid;
}

void PatternCommands::ApplyMask(std::uint8_t mask) {
  for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
    if (m_grid.IsEnabled(player)) {
      m_grid.SetChecked(player, HasPlayer(mask, player));
    }
  }
}

void PatternCommands::LoadPatternColumns(int columns) {
  std::uint8_t buffer = 0;
  for (int cell = 1; cell <= PatternGrid::kCells; ++cell) {
    if ((cell - 1) % 8 == 0) {
      const io::ReadResult read =
          m_channels.Read8(kLoadChannel, pat::PositionOf(pat::GridByteOffset(cell)));
      if (ReadFailed(read)) {
        m_prompts.Tell(pattern_texts::kIoTitle, pattern_texts::kReadErrorText);
        return;
      }
      buffer = static_cast<std::uint8_t>(read.value);
    }
    if (!m_grid.IsChecked(PatternGrid::RowOf(cell)) || PatternGrid::ColumnOf(cell) > columns) {
      continue;
    }
    m_grid.Set(cell, (buffer & pat::GridBit(cell)) != 0);
  }
}

}  // namespace padloom
