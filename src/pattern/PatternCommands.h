#pragma once

#include <cstdint>

#include "chooser/FileChooser.h"
#include "common/Prompts.h"
#include "grid/PatternGrid.h"
#include "io/ChannelNumbers.h"
#include "io/FileChannels.h"

namespace padloom {

// Save Pattern and Load Pattern, and the reading of a pattern file that text composition shares.
class PatternCommands {
 public:
  static constexpr int kLoadChannel = io::kLoadChannel;
  static constexpr int kSaveChannel = io::kSaveChannel;

  // What reading the magic and the player mask of the file on the load channel found.
  enum class Header { kValid, kNotPattern, kReadError };

  // All three must outlive the commands.
  PatternCommands(PatternGrid& grid, io::FileChannels& channels, Prompts& prompts);

  // Save Pattern: writes the grid and its checked, enabled players to a file chosen on channel 3.
  void ClickSave(FileChooser& chooser);
  // Load Pattern: reads a file chosen on channel 2 into the player boxes and the whole grid.
  void ClickLoad(FileChooser& chooser);

  // Copies the file's bits into columns 1..`columns` of the checked rows; reads all ten grid
  // bytes of channel 2 whatever `columns` is. A byte past the end reads as 0; any other read
  // failure is told to the user and ends the copy, keeping the cells done so far.
  void LoadPatternColumns(int columns);

  // Reads the magic and the mask of the file on channel 2; shows nothing. A read past the end of
  // the file is no error: the missing bytes are 0. `*mask` is set only for kValid.
  Header ReadHeader(std::uint8_t* mask);
  // Sets each enabled player box from its bit of `mask`, clearing the rows it unchecks; a disabled
  // box is left alone.
  void ApplyMask(std::uint8_t mask);

 private:
  bool WritePattern();

  PatternGrid& m_grid;
  io::FileChannels& m_channels;
  Prompts& m_prompts;
};

}  // namespace padloom
