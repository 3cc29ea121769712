/*
 * Checks the mapping from character codes to glyph names, and that GlyphNames lists exactly the
 * names the mapping can produce. A table covers punctuation and sample digits and letters, and
 * loops over all 256 codes cover the rest.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "pattern/GlyphName.h"

namespace padloom {
namespace {

// Upper and lower case share a glyph: both 'A' and 'a' give "A".
TEST(GlyphName, NamesEachCharacterLetterForLetter) {
  const std::vector<std::pair<unsigned char, std::string>> cases{
      {'!', "Exclamation Point"},
      {'"', "Quotes"},
      {'#', "Pound"},
      {'$', "Dollar"},
      {'%', "Percent"},
      {'&', "Ampersand"},
      {'\'', "Apostrophe"},
      {'(', "Left Parenthesis"},
      {')', "Right Parenthesis"},
      {'*', "Asterisk"},
      {'+', "Plus"},
      {',', "Comma"},
      {'-', "Hyphen"},
      {'.', "Period"},
      {'/', "Slash"},
      {'0', "0"},
      {'7', "7"},
      {'9', "9"},
      {':', "Colon"},
      {';', "Semicolon"},
      {'<', "Less Than"},
      {'=', "Equals"},
      {'>', "Greater Than"},
      {'?', "Question Mark"},
      {'@', "At Sign"},
      {'A', "A"},
      {'Z', "Z"},
      {'[', "Left Bracket"},
      {'\\', "Backslash"},
      {']', "Right Bracket"},
      {'^', "Caret"},
      {'_', "Underscore"},
      {'`', "Left Quote"},
      {'a', "A"},
      {'m', "M"},
      {'z', "Z"},
      {'{', "Left Brace"},
      {'|', "Pipe"},
      {'}', "Right Brace"},
      {'~', "Tilde"},
  };
  for (const auto& [code, name] : cases) {
    EXPECT_EQ(GlyphName(code), name) << "code " << static_cast<int>(code);
  }
}

TEST(GlyphName, EverythingOutsidePrintableAsciiIsSpace) {
  // The counter is an int because an unsigned char would wrap from 0xFF to 0 and the loop would
  // never end.
  for (int code = 0; code <= 0xFF; ++code) {
    // Skips the 94 printable codes; the space character itself, 0x20, stays among those tested.
    if (code >= 0x21 && code <= 0x7E) {
      continue;
    }
    EXPECT_EQ(GlyphName(static_cast<unsigned char>(code)), "Space") << "code " << code;
  }
}

TEST(GlyphName, GlyphNamesListsEveryNameOnce) {
  const std::vector<std::string> names = GlyphNames();
  // The set drops repeats, so a duplicate in the list shows as a smaller size.
  const std::set<std::string> distinct(names.begin(), names.end());
  EXPECT_EQ(distinct.size(), names.size()) << "no name may be listed twice";
  // 94 printable characters, less the 26 lower-case letters, plus "Space".
  EXPECT_EQ(names.size(), 69u);
  // With the size fixed above, finding each code's name here also leaves no room for a listed name
  // that no character uses.
  for (int code = 0; code <= 0xFF; ++code) {
    EXPECT_TRUE(distinct.contains(GlyphName(static_cast<unsigned char>(code)))) << "code " << code;
  }
}

}  // namespace
}  // namespace padloom
