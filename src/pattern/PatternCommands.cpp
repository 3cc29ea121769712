/*
 * Moves the pattern grid and its player boxes to and from pattern files. Each click describes the
 * file it wants to the chooser and gets back a lease, and an empty one ends the command without a
 * message. Saving builds the whole file in memory before writing it and commits the lease last;
 * loading has PatternReader check the header before the grid is touched.
 */
#include "pattern/PatternCommands.h"

#include "grid/PlayerSet.h"
#include "io/FileError.h"
#include "pattern/PatFormat.h"
#include "pattern/PatternReader.h"
#include "pattern/PatternTexts.h"

namespace padloom {
namespace {

// Cell 1 goes to index 0, the numbering that pat::Encode expects.
pat::Cells CellsOf(const PatternGrid& grid) {
  pat::Cells cells{};
  for (int cell = 1; cell <= PatternGrid::kCells; ++cell) {
    cells[static_cast<std::size_t>(cell - 1)] = grid.IsOn(cell);
  }
  return cells;
}

// What Save Pattern and Load Pattern both ask of the chooser: a pattern file on `channel`.
ChooserRequest PatternRequest(int channel, const char* caption) {
  ChooserRequest request;
  request.file_number = channel;
  request.caption = caption;
  request.pattern = pattern_texts::kFilePattern;
  return request;
}

}  // namespace

PatternCommands::PatternCommands(PatternGrid& grid, io::FileChannels& channels, Prompts& prompts)
    : m_grid(grid), m_channels(channels), m_prompts(prompts) {}

void PatternCommands::ClickSave(FileChooser& chooser) {
  ChooserRequest request = PatternRequest(kSaveChannel, pattern_texts::kSaveCaption);
  request.mode = ChooserMode::kSave;
  request.default_extension = pat::kExtension;
  io::FileLease file = chooser.Choose(request);
  if (!file) {
    return;
  }
  // A file that replaces another takes its name only once it is whole; a failed write drops it.
  if (!WritePattern(file.channel()) || file.Commit() != io::kNoError) {
    // One message serves a failed write, a failed flush and a failed commit.
    m_prompts.Tell(pattern_texts::kIoTitle, pattern_texts::kWriteErrorText);
  }
}

bool PatternCommands::WritePattern(int channel) {
  // The mask holds the active players only, but the cells are taken from every row.
  const pat::Bytes bytes = pat::Encode(MaskOf(m_grid.ActivePlayers()), CellsOf(m_grid));
  for (std::size_t offset = 0; offset < bytes.size(); ++offset) {
    const std::int64_t position = pat::PositionOf(static_cast<std::int64_t>(offset));
    // The first failure ends the writing, so the channel may be left with only part of the 15
    // bytes.
    if (m_channels.Write8(channel, position, bytes[offset]) != io::kNoError) {
      return false;
    }
  }
  // A failed flush fails the save even when every byte was accepted, and the caller then skips the
  // commit.
  return m_channels.Flush(channel) == io::kNoError;
}

void PatternCommands::ClickLoad(FileChooser& chooser) {
  ChooserRequest request = PatternRequest(kLoadChannel, pattern_texts::kLoadCaption);
  request.access = ChooserAccess::kReadOnly;
  request.default_extension = pat::kExtension;  // finds "mypat.pat" by the name it was saved as
  LoadFile(chooser.Choose(request));
}

// The lease is taken by value, so this call owns the file and each return lets go of it.
void PatternCommands::LoadFile(io::FileLease file) {
  if (!file) {
    return;
  }
  PatternReader reader(m_channels, file.channel(), m_prompts);
  std::uint8_t mask = 0;
  // Both failures return before ApplyMask, so a bad file leaves the boxes and the grid as they
  // were.
  switch (reader.ReadHeader(&mask)) {
    case PatternReader::Header::kNotPattern:
      m_prompts.Tell(pattern_texts::kInvalidTitle, pattern_texts::kInvalidText);
      return;
    case PatternReader::Header::kReadError:
      m_prompts.Tell(pattern_texts::kIoTitle, pattern_texts::kReadErrorText);
      return;
    case PatternReader::Header::kValid:
      break;
  }
  // The boxes must be set first, because the copy below fills checked rows only; in the other
  // order the old boxes would choose the rows.
  ApplyMask(m_grid, mask);
  // Nothing is tested afterwards: the reader itself tells the user of a failed read.
  reader.LoadPatternColumns(m_grid, PatternGrid::kColumns);
}

}  // namespace padloom
