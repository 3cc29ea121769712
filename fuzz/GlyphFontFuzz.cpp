// Parses the file part of the input as the glyph set's text source, encodes its glyphs as pattern
// files and reads them back into a grid whose boxes and loaded columns the script chooses.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "FuzzGrid.h"
#include "FuzzPrompts.h"
#include "FuzzScript.h"
#include "FuzzWorkspace.h"
#include "PatFacts.h"
#include "io/FileChannels.h"
#include "io/OsFileSystem.h"
#include "pattern/GlyphFont.h"
#include "pattern/GlyphName.h"
#include "pattern/PatternCommands.h"
#include "pattern/PatternReader.h"

namespace padloom::fuzz {
namespace {

// Compares the encoded file with the glyph cell by cell, through the facts read from the bytes, so
// a misplaced cell is caught as well as a missing one.
void RequireEncoding(const glyphs::Glyph& glyph, const Bytes& bytes) {
  const PatFacts facts = PatFactsOf(bytes);
  Require(bytes.size() == 15 && facts.magic, "a glyph is a whole pattern file");
  Require(facts.mask == 0x1F, "a glyph is drawn for all five players");
  for (int cell = 1; cell <= PatternGrid::kCells; ++cell) {
    const int player = PatternGrid::RowOf(cell);
    const int column = PatternGrid::ColumnOf(cell);
    // The column test comes first: it keeps `glyph.on` from being indexed past its last column,
    // and makes every cell to the right of the glyph count as off.
    const bool on =
        column <= glyphs::kColumns &&
        glyph.on[static_cast<std::size_t>(player - 1)][static_cast<std::size_t>(column - 1)];
    Require(facts.Bit(cell) == on, "a glyph's picture fills columns 1 to 3 of its file");
  }
  Require((bytes[14] & 0xF8) == 0, "the last byte's unused bits stay 0");
}

// Checks the parsed set as a whole, then takes up to three glyphs through encoding, a real file
// and the pattern reader, comparing the grid with one worked out beforehand.
void Play(Script& script, Workspace& workspace, std::string_view text) {
  std::string error;
  const std::vector<glyphs::Glyph> glyphs = glyphs::ParseFont(text, &error);
  Require(error.empty() || glyphs.empty(), "a fault in the text gives no glyphs");
  std::set<std::string> names;
  for (const glyphs::Glyph& glyph : glyphs) {
    // insert reports false in `second` when the name is already in the set, which is how a
    // repeated name shows.
    Require(names.insert(glyph.name).second, "each glyph is named once");
    Require(!glyph.name.empty() && glyph.name.front() != glyphs::kComment,
            "a glyph's name is a line of its own");
  }
  if (glyphs::CheckCoverage(glyphs).empty()) {
    const std::vector<std::string> wanted = GlyphNames();
    Require(names == std::set<std::string>(wanted.begin(), wanted.end()),
            "a glyph set that covers every name names each once and nothing else");
  }

  io::OsFileSystem files;
  io::FileChannels channels(files);
  ScriptPrompts prompts(script);
  const std::string path = workspace.PathOf("glyph.pat");
  // The test for an empty set also guards the choice below, where `glyphs.size() - 1` would wrap
  // round to a huge index.
  for (int rounds = 0; rounds < 3 && !glyphs.empty() && !script.Done(); ++rounds) {
    const glyphs::Glyph& glyph = glyphs[script.In<std::size_t>(0, glyphs.size() - 1)];
    const pat::Bytes encoded = glyphs::Encode(glyph);
    const Bytes bytes(encoded.begin(), encoded.end());
    RequireEncoding(glyph, bytes);
    Require(WriteWhole(path, bytes), "the glyph file can be written");

    // Read back as Text reads a glyph: into a grid with the script's boxes and picture.
    PatternGrid grid;
    for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
      // An exhausted script answers 0, so the rows still to be chosen are then unchecked and
      // disabled.
      if (script.In(0, 3) == 0) {
        grid.SetChecked(player, false);
        grid.SetEnabled(player, false);
      }
    }
    EditGrid(script, grid);
    const int columns = script.In(0, PatternGrid::kColumns);
    // Worked out before the reader runs, because the mask and the columns are loaded into `grid`
    // itself.
    const PatternGrid expected = LoadedGrid(grid, PatFactsOf(bytes), columns);
    Require(channels.OpenForReading(PatternCommands::kLoadChannel, path) == 0,
            "the glyph opens for reading");
    PatternReader reader(channels, PatternCommands::kLoadChannel, prompts);
    std::uint8_t mask = 0;
    Require(reader.ReadHeader(&mask) == PatternReader::Header::kValid, "a glyph is a pattern");
    // The mask goes in before the columns, since the load fills only rows that are checked by
    // then.
    ApplyMask(grid, mask);
    reader.LoadPatternColumns(grid, columns);
    // Each round opens the same channel number again, so it has to be closed here.
    Require(channels.Close(PatternCommands::kLoadChannel) == 0, "the channel closes");
    Require(SameGrid(grid, expected), "a glyph reads back into the checked rows' first columns");
    RequireGridRule(grid);
  }
}

}  // namespace
}  // namespace padloom::fuzz

// An input of 10 bytes ending in 3 gives a script of the 3 bytes at offsets 6 to 8 and a font text
// of the 6 bytes before them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace padloom::fuzz;
  const FuzzInput input = SplitInput(data, size);
  Script script(input.script);
  Play(script, Workspace::Fresh(),
       std::string_view(reinterpret_cast<const char*>(input.file.data()), input.file.size()));
  return 0;
}
