#pragma once

#include <string>

#include "grid/PatternGrid.h"
#include "io/FileChannels.h"
#include "pattern/PatternCommands.h"
#include "pattern/TextInput.h"

namespace padloom {

// The Text command: draws up to four characters side by side from the glyph files of the current
// directory, each a pattern file of which columns 1 to 3 count.
class TextComposer {
 public:
  // The most characters the user may type.
  static constexpr int kMaxLength = 4;
  // The columns that a glyph draws, and how far each character moves the ones after it.
  static constexpr int kGlyphColumns = 3;
  static constexpr int kAdvance = 4;

  // All three must outlive the composer; `commands` shows the composer's read errors.
  TextComposer(PatternGrid& grid, PatternCommands& commands, io::FileChannels& channels);

  // Asks for the text and composes it; an empty answer changes nothing.
  void ClickText(TextInput& input);
  // Upper-cases `text` (ASCII letters only) and, unless it is empty, resets the grid and draws it
  // from the last character to the first. A glyph file that is missing is created empty; one that
  // cannot be opened or is not a pattern file is skipped without a message.
  void Compose(const std::string& text);

 private:
  void DrawGlyph(unsigned char code);

  PatternGrid& m_grid;
  PatternCommands& m_commands;
  io::FileChannels& m_channels;
};

}  // namespace padloom
