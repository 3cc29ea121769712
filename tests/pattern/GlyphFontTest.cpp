/*
 * Holds the glyph font text, its parser and encoder, and the shipped .pat files to one another.
 * The text is parsed into named glyphs, each glyph is encoded as a pattern file, and the names are
 * compared with the list from GlyphNames. Small inline fonts then pin down the orientation of a
 * picture, the line ends accepted and the line number given for malformed text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "pattern/GlyphFont.h"
#include "pattern/GlyphName.h"
#include "support/TempDir.h"

namespace padloom {
namespace {

using testing::Bytes;
using testing::ReadFileBytes;

// Points into the source tree, so the tests read the committed files whatever the working
// directory is.
const std::filesystem::path kGlyphDir = std::filesystem::path(PADLOOM_SOURCE_DIR) / "data/glyphs";

std::string ReadText(const std::filesystem::path& path) {
  const Bytes bytes = ReadFileBytes(path.string());
  return std::string(bytes.begin(), bytes.end());
}

TEST(GlyphFont, CommittedGlyphFilesAreTheFontText) {
  std::string error;
  const std::vector<glyphs::Glyph> font =
      glyphs::ParseFont(ReadText(kGlyphDir / "font.txt"), &error);
  // A failed parse returns an empty font, which would let the loop below pass without comparing a
  // single file.
  ASSERT_FALSE(font.empty()) << error;
  EXPECT_EQ(glyphs::CheckCoverage(font), "");
  for (const glyphs::Glyph& glyph : font) {
    const pat::Bytes expected = glyphs::Encode(glyph);
    EXPECT_EQ(ReadFileBytes((kGlyphDir / (glyph.name + ".pat")).string()),
              Bytes(expected.begin(), expected.end()))
        << glyph.name << ".pat differs from font.txt; rebuild it with `ninja glyphs`";
  }
  // Comparing sets of file stems ignores directory order and catches both a name without a file
  // and a leftover file without a name.
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(kGlyphDir)) {
    if (entry.path().extension() == ".pat") {
      files.insert(entry.path().stem().string());
    }
  }
  const std::vector<std::string> names = GlyphNames();
  EXPECT_EQ(files, std::set<std::string>(names.begin(), names.end()))
      << "every glyph name has a file, and no other .pat file is shipped";
}

// Cells are numbered 15 to a player, starting at player 1, with the lowest bit first in each byte.
// Player 5, column 1 is cell 4 * 15 + 1 = 61, hence bit 4 of the eighth grid byte, 0x10.
TEST(GlyphFont, TopLineIsPlayerFiveAndLeftIsColumnOne) {
  std::string error;
  const auto font = glyphs::ParseFont(
      "; a comment, then a blank line\n"
      "\n"
      "Corners\n"
      "#..\n"  // player 5: column 1 only
      "...\n"
      "...\n"
      "...\n"
      "..#\n",  // player 1: column 3 only
      &error);
  ASSERT_EQ(font.size(), 1u) << error;
  EXPECT_EQ(font[0].name, "Corners");
  const pat::Bytes bytes = glyphs::Encode(font[0]);
  const pat::Bytes expected{
      0x56, 0x4F, 0x50, 0x21,              // magic "VOP!"
      0x1F,                                // every glyph is drawn for all five players
      0x04,                                // cells 1-8: cell 3 = player 1, column 3
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // cells 9-56
      0x10,                                // cells 57-64: cell 61 = player 5, column 1
      0x00, 0x00,                          // cells 65-75
  };
  EXPECT_EQ(bytes, expected);
}

TEST(GlyphFont, WindowsLineEndsGiveTheSameGlyphs) {
  std::string error;
  const auto unix_font = glyphs::ParseFont("A\n.#.\n#.#\n###\n#.#\n#.#\n", &error);
  const auto windows_font = glyphs::ParseFont("A\r\n.#.\r\n#.#\r\n###\r\n#.#\r\n#.#\r\n", &error);
  ASSERT_EQ(unix_font.size(), 1u);
  ASSERT_EQ(windows_font.size(), 1u) << error;
  EXPECT_EQ(windows_font[0].name, "A");
  EXPECT_EQ(glyphs::Encode(windows_font[0]), glyphs::Encode(unix_font[0]));
}

TEST(GlyphFont, RefusesAMalformedFontNamingTheLine) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"A\n.#.\n#.#\n###\n#.#\n\nB\n", "line 6"},       // four picture lines
      {"A\n.#.\n#.#\n###\n#.#\n", "line 6"},            // the text ends inside the glyph
      {"A\n.#..\n#.#\n###\n#.#\n#.#\n", "line 2"},      // four columns
      {"A\n.#.\n#x#\n###\n#.#\n#.#\n", "line 3"},       // neither '#' nor '.'
      {"A\n.#.\n#.#\n###\n#.#\n#.#\n#.#\n", "line 7"},  // a sixth picture line
      {"A\n...\n...\n...\n...\n...\nA\n", "line 7"},    // the same name twice
  };
  for (const auto& [text, where] : cases) {
    SCOPED_TRACE(text);
    std::string error;
    // One bad line rejects the whole font: in the last two cases a complete glyph comes before the
    // error, and still nothing is returned.
    EXPECT_TRUE(glyphs::ParseFont(text, &error).empty());
    EXPECT_NE(error.find(where), std::string::npos) << error;
  }
}

TEST(GlyphFont, CoverageNamesWhatIsMissingAndWhatIsUnknown) {
  std::string error;
  std::vector<glyphs::Glyph> font = glyphs::ParseFont(ReadText(kGlyphDir / "font.txt"), &error);
  ASSERT_FALSE(font.empty()) << error;
  // One name is removed and one unknown name added, so both problems must appear in the same
  // returned string; the check must not stop at the first.
  std::erase_if(font, [](const glyphs::Glyph& glyph) { return glyph.name == "Tilde"; });
  font.push_back(glyphs::Glyph{"Euro", {}});
  const std::string problems = glyphs::CheckCoverage(font);
  EXPECT_NE(problems.find("\"Tilde\" is missing"), std::string::npos) << problems;
  EXPECT_NE(problems.find("\"Euro\""), std::string::npos) << problems;
}

}  // namespace
}  // namespace padloom
