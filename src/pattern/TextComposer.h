#pragma once

#include <string>
#include <vector>

#include "common/Prompts.h"
#include "grid/PatternGrid.h"
#include "grid/ScrollingWords.h"
#include "io/FileChannels.h"
#include "io/FileLease.h"
#include "pattern/TextInput.h"

namespace padloom {

// A glyph file that Text found in no folder, and what became of it.
struct MissingGlyph {
  std::string path;  // where it was looked for first: the current directory or the glyph folder
  int error = 0;     // 0 when it was created there empty, else the file error of the creation
  bool created() const { return error == 0; }
};

// The Text command: draws up to four characters side by side from glyph files, each a pattern
// file of which columns 1 to 3 count. A glyph file is looked for in the current directory (or the
// glyph folder set in its place), then in the installed glyph set.
class TextComposer {
 public:
  // The most characters the user may type.
  static constexpr int kMaxLength = 4;
  // The columns that a glyph draws, and how far each character moves the ones after it.
  static constexpr int kGlyphColumns = 3;
  static constexpr int kAdvance = 4;

  // The grid, channels and prompts must outlive the composer; `prompts` shows its read errors.
  // `installed_glyphs` is the folder of the installed glyph set; empty means there is none.
  TextComposer(PatternGrid& grid, io::FileChannels& channels, Prompts& prompts,
               std::string installed_glyphs);

  // Makes `folder` stand for the current directory: glyph files are looked for there first, and a
  // missing one is created there. An empty folder restores the current directory.
  void SetGlyphFolder(const std::string& folder) { m_folder = folder; }

  // What the question for the text says of its limits: the most characters, and the players
  // whose glyph rows are left out because they are disabled (absent from the open movie).
  std::string LimitsNote() const;
  // Asks for the text and composes it; an empty answer changes nothing. Returns what Compose does.
  std::vector<MissingGlyph> ClickText(TextInput& input);
  // Upper-cases `text` (ASCII letters only) and, unless it is empty, resets the grid and draws it
  // from the last character to the first. Glyph files are only read. One that is neither in the
  // current directory nor in the installed set is created there empty, which draws nothing; one
  // that cannot be opened or is not a pattern file is skipped without a message. Returns each
  // glyph file found nowhere, once, in the order met, with whether it could be created.
  std::vector<MissingGlyph> Compose(const std::string& text);
  // The strip of a message of 1 to TextStrip::kMaxCharacters characters (upper-cased as Compose
  // does): each character's glyph, columns 1 to 3, in the rows of the players its mask holds. The
  // grid is not touched. A glyph file found nowhere, or not a pattern file, draws nothing, and
  // nothing is created; `*missing` (when given) lists each glyph file found nowhere, once, with
  // the error kFileNotFound.
  TextStrip Strip(const std::string& text, std::vector<MissingGlyph>* missing = nullptr);

 private:
  void DrawGlyph(unsigned char code);
  // The glyph file `file` open for reading, from the current directory or the installed set; an
  // empty lease when it cannot be read or is missing, in which case an empty file was created
  // when `create` says so. A missing one is listed in m_missing.
  io::FileLease OpenGlyph(const std::string& file, bool create = true);
  io::FileLease OpenForReading(const std::string& path, int* error);

  PatternGrid& m_grid;
  io::FileChannels& m_channels;
  Prompts& m_prompts;
  std::string m_installed_glyphs;
  std::string m_folder;
  // The glyphs found nowhere during the Compose under way.
  std::vector<MissingGlyph> m_missing;
};

}  // namespace padloom
