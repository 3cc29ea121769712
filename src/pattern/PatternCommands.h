#pragma once

#include "chooser/FileChooser.h"
#include "common/Prompts.h"
#include "grid/PatternGrid.h"
#include "io/ChannelNumbers.h"
#include "io/FileChannels.h"
#include "io/FileLease.h"

namespace padloom {

// Save Pattern and Load Pattern.
class PatternCommands {
 public:
  static constexpr int kLoadChannel = io::kLoadChannel;
  static constexpr int kSaveChannel = io::kSaveChannel;

  // All three must outlive the commands.
  PatternCommands(PatternGrid& grid, io::FileChannels& channels, Prompts& prompts);

  // Save Pattern: writes the grid and its checked, enabled players to a file chosen on channel 3.
  void ClickSave(FileChooser& chooser);
  // Load Pattern: reads a file chosen on channel 2, opened for reading only, into the player boxes
  // and the whole grid.
  void ClickLoad(FileChooser& chooser);
  // Reads the pattern file of `file`, open on its channel, into the player boxes and the whole
  // grid, telling what fails; closes the file. An empty lease reads nothing.
  void LoadFile(io::FileLease file);

 private:
  bool WritePattern(int channel);

  PatternGrid& m_grid;
  io::FileChannels& m_channels;
  Prompts& m_prompts;
};

}  // namespace padloom
