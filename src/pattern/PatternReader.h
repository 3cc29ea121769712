#pragma once

#include <cstdint>

#include "common/Prompts.h"
#include "grid/PatternGrid.h"
#include "io/FileChannels.h"

namespace padloom {

// Reads one pattern file that is open on a channel; it neither opens nor closes the channel. A read
// past the end of the file is no error: the missing bytes read as 0.
class PatternReader {
 public:
  // What reading the magic and the player mask found.
  enum class Header { kValid, kNotPattern, kReadError };

  // `channels` and `prompts` must outlive the reader; the file is the one open on `channel`.
  PatternReader(io::FileChannels& channels, int channel, Prompts& prompts);

  // Reads the magic and the mask and shows nothing; `*mask` is set only for kValid.
  Header ReadHeader(std::uint8_t* mask);
  // Copies the file's bits into columns 1..`columns` of the checked rows of `grid`, reading all
  // ten grid bytes whatever `columns` is. A failed read is told to the user and ends the copy,
  // keeping the cells done so far.
  void LoadPatternColumns(PatternGrid& grid, int columns);

 private:
  io::FileChannels& m_channels;
  int m_channel;
  Prompts& m_prompts;
};

// Sets each enabled player box of `grid` from its bit of a pattern's `mask`, clearing the rows it
// unchecks; a disabled box is left alone.
void ApplyMask(PatternGrid& grid, std::uint8_t mask);

}  // namespace padloom
