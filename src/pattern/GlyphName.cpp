/*
 * Maps character codes to glyph names and lists the names in use. GlyphNames gets its entries by
 * calling GlyphName on the printable codes, so a name changed in the table changes in both.
 */
#include "pattern/GlyphName.h"

#include "common/AsciiCase.h"

namespace padloom {
namespace {

// The space, 0x20, lies just below this range, so GlyphNames adds its name by hand.
constexpr unsigned char kFirstPrintable = 0x21;
constexpr unsigned char kLastPrintable = 0x7E;
constexpr const char* kSpace = "Space";

struct NamedCode {
  unsigned char code;
  const char* name;
};

// The punctuation; digits and letters name themselves.
constexpr NamedCode kNames[] = {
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
    {':', "Colon"},
    {';', "Semicolon"},
    {'<', "Less Than"},
    {'=', "Equals"},
    {'>', "Greater Than"},
    {'?', "Question Mark"},
    {'@', "At Sign"},
    {'[', "Left Bracket"},
    {'\\', "Backslash"},
    {']', "Right Bracket"},
    {'^', "Caret"},
    {'_', "Underscore"},
    {'`', "Left Quote"},
    {'{', "Left Brace"},
    {'|', "Pipe"},
    {'}', "Right Brace"},
    {'~', "Tilde"},
};

}  // namespace

// Both 'a' and 'A' give "A". A code that is no digit or letter and has no table entry, such as
// 0x20 or 0x80, falls through to "Space".
std::string GlyphName(unsigned char code) {
  const char upper = ascii::Upper(static_cast<char>(code));
  if ((code >= '0' && code <= '9') || (upper >= 'A' && upper <= 'Z')) {
    return std::string(1, upper);
  }
  for (const NamedCode& named : kNames) {
    if (named.code == code) {
      return named.name;
    }
  }
  return kSpace;
}

std::vector<std::string> GlyphNames() {
  std::vector<std::string> names;
  for (unsigned code = kFirstPrintable; code <= kLastPrintable; ++code) {
    // Lower-case codes would repeat the upper-case names. Of the 94 codes 68 remain, which makes
    // 69 names with "Space".
    if (code >= 'a' && code <= 'z') {
      continue;
    }
    names.push_back(GlyphName(static_cast<unsigned char>(code)));
  }
  names.push_back(kSpace);
  return names;
}

}  // namespace padloom
