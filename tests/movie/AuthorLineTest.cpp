// The rules of the author's line: which typed lines can be written, and the bytes that store one
// in metadata of each kind the recorded movies show.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "movie/AuthorLine.h"
#include "movie/HeaderEditTexts.h"
#include "support/TempDir.h"
#include "support/Utf16Bytes.h"

namespace padloom::testing {
namespace {

namespace texts = header_texts;

std::u16string Blanks(std::size_t count) {
  return std::u16string(count, u' ');
}

struct ParseCase {
  const char* name;
  std::string typed;
  std::u16string units;  // when it can be written
  std::string problem;   // else
};

void PrintTo(const ParseCase& row, std::ostream* out) {
  *out << row.name;
}

class ParseAuthorLineTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseAuthorLineTest, GivesTheUnitsOrSaysWhyNot) {
  const AuthorLine line = ParseAuthorLine(GetParam().typed);
  EXPECT_EQ(line.problem, GetParam().problem);
  EXPECT_EQ(line.ok(), GetParam().problem.empty());
  EXPECT_TRUE(line.units == GetParam().units) << "the units of the line as stored";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ParseAuthorLineTest,
    ::testing::Values(
        ParseCase{"Ascii", "bahamete", u"bahamete", ""}, ParseCase{"Empty", "", u"", ""},
        ParseCase{"TrailingBlanksArePadding", "gocha   ", u"gocha", ""},
        ParseCase{"LeadingBlanksStay", "  gocha", u"  gocha", ""},
        ParseCase{"OnlyBlanks", "     ", u"", ""},
        // U+00FC and two CJK characters take one unit each, U+1F600 a surrogate pair.
        ParseCase{"NonAsciiWithASurrogatePair",
                  "M\xC3\xBCller \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80",
                  u"M\u00fcller \u65e5\u672c \xD83D\xDE00", ""},
        ParseCase{"ATab", "a\tb", u"", texts::ControlCharacterText(0x09, 2)},
        ParseCase{"ANul", std::string("ab\0c", 4), u"", texts::ControlCharacterText(0x00, 3)},
        ParseCase{"ALineBreakAtTheEnd", "abc\n", u"", texts::ControlCharacterText(0x0A, 4)},
        ParseCase{"AC1Control", "x\xC2\x85", u"", texts::ControlCharacterText(0x85, 2)},
        ParseCase{"Delete", "\x7F", u"", texts::ControlCharacterText(0x7F, 1)},
        ParseCase{"NotUtf8", "caf\xE9", u"", texts::kNotUtf8Text},
        ParseCase{"AnOverlongSlash", "\xC0\xAF", u"", texts::kNotUtf8Text},
        ParseCase{"AnEncodedSurrogate", "\xED\xA0\x80", u"", texts::kNotUtf8Text},
        ParseCase{"PastU10FFFF", "\xF4\x90\x80\x80", u"", texts::kNotUtf8Text},
        ParseCase{"ACutSequence", "ab\xE6\x97", u"", texts::kNotUtf8Text},
        ParseCase{"AThousandCharacters", std::string(1000, 'x'), std::u16string(1000, u'x'), ""},
        ParseCase{"AThousandThenBlanks", std::string(1000, 'x') + "    ",
                  std::u16string(1000, u'x'), ""},
        ParseCase{"OneTooMany", std::string(1001, 'x'), u"", texts::TooLongText(1001, 1000)},
        [] {
          // A thousand characters of two units each: 2000 units, still one line.
          std::string typed;
          std::u16string units;
          for (int i = 0; i < 1000; ++i) {
            typed += "\xF0\x9F\x98\x80";
            units += u"\xD83D\xDE00";
          }
          return ParseCase{"AThousandSurrogatePairs", typed, units, ""};
        }()),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

struct BytesCase {
  const char* name;
  std::u16string line;
  Bytes present;  // the metadata's space as the movie holds it, or its first 4096 bytes
  bool in_place;
  Bytes stored;
  std::int64_t space = 0;  // the space's bytes when more than `present`
};

void PrintTo(const BytesCase& row, std::ostream* out) {
  *out << row.name;
}

class AuthorBytesTest : public ::testing::TestWithParam<BytesCase> {};

TEST_P(AuthorBytesTest, ReproduceWhatTheRecordedMoviesHold) {
  const Bytes& present = GetParam().present;
  const std::int64_t space =
      GetParam().space != 0 ? GetParam().space : static_cast<std::int64_t>(present.size());
  const AuthorBytes stored = AuthorBytesFor(GetParam().line, present, space);
  EXPECT_EQ(stored.in_place, GetParam().in_place);
  EXPECT_EQ(stored.bytes, GetParam().stored);
}

Bytes Join(Bytes first, const Bytes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Older bytes after a NUL, as the mickeytdladv movie holds after its line.
const Bytes kStale = {0x00, 0x00, 0x00, 0xC6, 0xF0, 0x35, 0xE2, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F};

INSTANTIATE_TEST_SUITE_P(
    Spaces, AuthorBytesTest,
    ::testing::Values(
        // The recorder's own room of 32 units, as most recorded movies have.
        BytesCase{"ShorterIntoThirtyTwoUnits", u"gocha", Utf16(u"bahamete" + Blanks(24)), true,
                  Utf16(u"gocha" + Blanks(27))},
        BytesCase{"ThirtyTwoUnitsExactly", std::u16string(32, u'q'), Utf16(Blanks(32)), true,
                  Utf16(std::u16string(32, u'q'))},
        BytesCase{"EmptyIntoThirtyTwoUnits", u"", Utf16(u"bahamete" + Blanks(24)), true,
                  Utf16(Blanks(32))},
        BytesCase{"OneUnitTooManyForThirtyTwo", std::u16string(33, u'q'), Utf16(Blanks(32)), false,
                  Utf16(std::u16string(33, u'q'))},
        BytesCase{"ShortNeedingRoomIsPaddedToThirtyTwo", u"abcd", Utf16(u"ab"), false,
                  Utf16(u"abcd" + Blanks(28))},
        // A longer line that fills its room exactly, with no NUL: the rest is blanks.
        BytesCase{"ShorterIntoAFilledLongerSpace", u"gocha",
                  Utf16(u"Ganbare Goemon (Mystical Ninja) TAS by gocha"), true,
                  Utf16(u"gocha" + Blanks(39))},
        BytesCase{"LongerThanThirtyTwoIntoAFilledSpace", std::u16string(40, u'q'),
                  Utf16(u"Ganbare Goemon (Mystical Ninja) TAS by gocha"), true,
                  Utf16(std::u16string(40, u'q') + Blanks(4))},
        // Blanks, a NUL and older bytes: the new line ends with a NUL and the rest stays.
        BytesCase{"IntoALineEndedByANul", u"abc",
                  Join(Utf16(Blanks(32) + u'\0'), Join(kStale, Bytes(40, 0x5F))), true,
                  Utf16(u"abc" + Blanks(29) + u'\0')},
        BytesCase{"LongerThanThirtyTwoIntoALineEndedByANul", std::u16string(36, u'q'),
                  Join(Utf16(Blanks(32) + u'\0'), Join(kStale, Bytes(40, 0x5F))), true,
                  Utf16(std::u16string(36, u'q') + u'\0')},
        BytesCase{"FillingASpaceWithANulLeavesNoRoomForOne", std::u16string(5, u'q'),
                  Utf16(std::u16string(u"ab\0cd", 5)), true, Utf16(std::u16string(5, u'q'))},
        // An odd last byte is no unit: it is never written in place.
        BytesCase{"AnOddSpace", u"ab", Bytes{'x', 0, 'y', 0, 'z', 0, 'w'}, true, Utf16(u"ab ")},
        BytesCase{"TooLongForAnOddSpace", u"abcd", Bytes{'x', 0, 'y', 0, 'z', 0, 'w'}, false,
                  Utf16(u"abcd" + Blanks(28))},
        // No metadata at all.
        BytesCase{"NothingIntoNoSpace", u"", Bytes{}, true, Bytes{}},
        BytesCase{"ALetterIntoNoSpace", u"a", Bytes{}, false, Utf16(u"a" + Blanks(31))},
        // A surrogate pair takes two units of the room.
        BytesCase{"APairInTheLastTwoUnits", std::u16string(30, u'q') + u"\xD83D\xDE00",
                  Utf16(Blanks(32)), true, Utf16(std::u16string(30, u'q') + u"\xD83D\xDE00")},
        // A space beyond what a reader reads: the line ends with a NUL, whatever fills the rest.
        BytesCase{"ASpaceLongerThanAReaderReads", u"me", Utf16(std::u16string(2048, u' ')), true,
                  Utf16(u"me" + Blanks(30) + u'\0'), 4'000'000'000},
        BytesCase{"APairOneUnitShort", std::u16string(31, u'q') + u"\xD83D\xDE00",
                  Utf16(Blanks(32)), false, Utf16(std::u16string(31, u'q') + u"\xD83D\xDE00")}),
    [](const ::testing::TestParamInfo<BytesCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace padloom::testing
