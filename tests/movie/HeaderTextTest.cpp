/*
 * Checks the three conversions that turn raw movie header values into display text: the author's
 * line from UTF-16LE, the ROM's name from single-byte JIS X 0201, and the recording time from
 * seconds since 1970. Each test walks a table of inputs with their expected UTF-8 text, so a new
 * case is one more row. The tests share no state, and only the author's line needs a helper, which
 * turns code units into bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "movie/HeaderText.h"

namespace padloom {
namespace {

using Units = std::vector<std::uint16_t>;

// The UTF-16LE bytes of `units`, with `extra` bytes after them.
std::vector<std::uint8_t> Le(const Units& units, std::vector<std::uint8_t> extra = {}) {
  std::vector<std::uint8_t> bytes;
  for (const std::uint16_t unit : units) {
    // Low byte first: 0x65E5 becomes 0xE5, 0x65, whatever the byte order of the machine running
    // the test.
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  // A single extra byte makes the length odd, which whole units cannot do.
  bytes.insert(bytes.end(), extra.begin(), extra.end());
  return bytes;
}

// The cut at the NUL comes before the trimming, so blanks on either side of it vanish. A surrogate
// pair joins into one character: 0xD83D, 0xDE00 is 0x10000 + (0x3D << 10) + 0x200 = U+1F600. An
// unpaired surrogate becomes one U+FFFD and uses up only itself, so the unit after it is still
// read, and may start a pair.
TEST(HeaderText, TheAuthorsLineIsUtf16UpToItsFirstNulWithoutTrailingBlanks) {
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string text;
  } rows[] = {
      {"nothing", {}, ""},
      {"ASCII", Le({'g', 'o', 'c', 'h', 'a'}), "gocha"},
      {"blanks after it", Le({'a', 'b', ' ', ' ', ' '}), "ab"},
      {"blanks before it stay", Le({' ', ' ', 'a'}), "  a"},
      {"only blanks", Le({' ', ' ', ' ', ' '}), ""},
      {"blanks, then NULs", Le({'a', ' ', 'b', ' ', 0, 0, 0}), "a b"},
      {"NULs, then blanks", Le({'a', 'b', 0, 0, ' ', ' '}), "ab"},
      // A player of the movie leaves older bytes after the NUL.
      {"stale bytes after the NUL", Le({' ', ' ', 0, 0xC600, 0x35F0, 'x'}), ""},
      {"a blank inside stays", Le({'a', ' ', ' ', 'b'}), "a  b"},
      {"Latin-1 and CJK", Le({'M', 0xFC, 'l', 'l', 'e', 'r', ' ', 0x65E5, 0x672C}),
       "M\u00fcller \u65e5\u672c"},
      {"a surrogate pair", Le({'a', 0xD83D, 0xDE00, 'b'}), "a\U0001F600b"},
      {"the highest code point", Le({0xDBFF, 0xDFFF}), "\U0010FFFF"},
      {"a lone high surrogate", Le({'a', 0xD800, 'b'}), "a\uFFFDb"},
      {"a lone low surrogate", Le({'a', 0xDC00, 'b'}), "a\uFFFDb"},
      {"a pair the wrong way round", Le({0xDE00, 0xD83D}), "\uFFFD\uFFFD"},
      {"two high surrogates, then a low", Le({0xD800, 0xD83D, 0xDE00}), "\uFFFD\U0001F600"},
      {"a high surrogate at the end", Le({'a', 0xD83D}), "a\uFFFD"},
      {"a high surrogate before the NUL", Le({'a', 0xD83D, 0, 0xDE00}), "a\uFFFD"},
      {"an odd byte at the end is no unit", Le({'a', 'b'}, {'c'}), "ab"},
      {"one byte", {0x41}, ""},
      {"U+FFFF and U+FEFF are characters", Le({0xFFFF, 0xFEFF}), "\uffff\ufeff"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(AuthorText(row.bytes), row.text);
  }
}

// Katakana bytes 0xA1 to 0xDF map to U+FF61 to U+FF9F by adding 0xFEC0: 0xCF gives U+FF8F. Each
// byte outside the set gives its own U+FFFD, so seven of them give seven. 0x7E stays a tilde,
// though JIS X 0201 has an overline there.
TEST(HeaderText, TheRomsNameIsJisX0201UpToItsFirstNul) {
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string text;
  } rows[] = {
      {"ASCII, padded with NULs", {'G', 'O', 'E', 'M', 'O', 'N', ' ', '4', 0, 0, 0}, "GOEMON 4"},
      {"trailing blanks are padding", {'S', 'M', 'W', ' ', ' ', 0}, "SMW"},
      {"nothing after the NUL", {'A', 0, 'B'}, "A"},
      {"every printable ASCII byte", {' ', '!', '~', '_', ':'}, " !~_:"},
      // Marvelous, as its ROM spells it in half-width katakana.
      {"katakana",
       {0xCF, 0xB0, 0xB3, 0xDE, 0xAA, 0xD7, 0xBD},
       "\uff8f\uff70\uff73\uff9e\uff6a\uff97\uff7d"},
      {"the ends of the katakana", {0xA1, 0xDF}, "\uff61\uff9f"},
      {"controls and bytes outside the set",
       {'a', 0x01, 0x1F, 0x7F, 0x80, 0xA0, 0xE0, 0xFF, 'b'},
       "a\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDb"},
      {"empty", {}, ""},
      {"NUL first", {0, 'A'}, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(RomNameText(row.bytes), row.text);
  }
}

TEST(HeaderText, TheRecordingTimeIsIso8601InUtc) {
  const struct {
    std::uint32_t seconds;
    const char* text;
  } rows[] = {
      {0, "1970-01-01T00:00:00Z"},
      {1238589296, "2009-04-01T12:34:56Z"},
      {951868799, "2000-02-29T23:59:59Z"},  // a leap day of a century's leap year
      {951868800, "2000-03-01T00:00:00Z"},
      {1301240405, "2011-03-27T15:40:05Z"},  // a real movie's identifier
      {0x7FFFFFFF, "2038-01-19T03:14:07Z"},
      {0x80000000, "2038-01-19T03:14:08Z"},  // unsigned: after 2038, not before 1970
      {0xFFFFFFFF, "2106-02-07T06:28:15Z"},
  };
  for (const auto& row : rows) {
    // The rows have no names, so the seconds identify the one that failed.
    EXPECT_EQ(UtcTimeText(row.seconds), row.text) << row.seconds;
  }
}

}  // namespace
}  // namespace padloom
