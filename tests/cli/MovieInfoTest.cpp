/*
 * Builds movie properties in memory and checks how they are told in two forms: text with one line
 * per value, and a JSON object with one key per value. Two builders supply the data, a version 5
 * movie with its fields filled and a version 1 movie left almost at zero, and the tests change
 * copies of these to reach the edge cases. No file is read, so a failure here points at the
 * formatting and not at the reading of a movie.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/MovieInfo.h"
#include "movie/HeaderFacts.h"

namespace padloom::cli {
namespace {

MovieProperties Version5() {
  MovieProperties properties;
  MovieHeader& header = properties.header;
  header.version = 5;
  header.FrameCount = 500;
  // 0x1D is binary 11101, with bit 0 standing for player 1, so bit 1 (player 2) is the gap the
  // list of controllers must show.
  header.mask = 0x1D;    // players 1, 3, 4 and 5
  header.option = 0x44;  // opposite directions allowed, ROM information present
  header.data_offset = 64;
  header.sample_count = 501;
  header.port_types = {1, 5};
  properties.identifier = 1238589296;  // 2009-04-01 12:34:56 UTC
  properties.rerecord_count = 4321;
  // Two bits are read here: bit 0 clear means a start from the savestate, and bit 1 set means PAL.
  // The zero flags of Version1 therefore give "savestate" and "NTSC".
  properties.start_flags = 0x02;  // from the savestate, PAL
  properties.savestate_offset = 120;
  properties.author = "M\u00fcller \u65e5\u672c";
  properties.author_space = 26;
  properties.rom = RomInfo{0x0BADF00D, "SUPER GAME"};
  return properties;
}

// Version 1 with every field zero: no value of the metadata could be read.
MovieProperties Version1() {
  MovieProperties properties;
  properties.header.version = 1;
  properties.header.sample_count = 7;  // not a field of version 1, so not shown
  return properties;
}

// Whole strings are compared, so the order of the lines is pinned as well, and so is the absence
// of lines: version 1 gets none for ports, sample count or ROM, while its missing author still has
// a line saying so.
TEST(MovieInfo, TheTextFormHasOneLinePerValue) {
  // Today's lines first, exactly as before, then the rest of the header.
  EXPECT_EQ(InfoText("run.smv", Version5()),
            "movie: run.smv\n"
            "version: 5\n"
            "frame count: 500\n"
            "controllers: 1, 3, 4, 5\n"
            "allow left+right/up+down: on\n"
            "controller data offset: 64\n"
            "ports: joypad, multitap\n"
            "sample count: 501\n"
            "author: M\u00fcller \u65e5\u672c\n"
            "recorded: 2009-04-01T12:34:56Z\n"
            "rerecord count: 4321\n"
            "start: savestate\n"
            "region: PAL\n"
            "sync flags: 0x44\n"
            "savestate offset: 120\n"
            "rom crc32: 0badf00d\n"
            "rom name: SUPER GAME\n");
  EXPECT_EQ(InfoText("a b.smv", Version1()),
            "movie: a b.smv\n"
            "version: 1\n"
            "frame count: 0\n"
            "controllers: none\n"
            "allow left+right/up+down: off\n"
            "controller data offset: 0\n"
            "author: (unreadable)\n"
            "recorded: 1970-01-01T00:00:00Z\n"
            "rerecord count: 0\n"
            "start: savestate\n"
            "region: NTSC\n"
            "sync flags: 0x00\n"
            "savestate offset: 0\n");
}

TEST(MovieInfo, TheJsonFormHoldsTheSameValues) {
  // The JSON is parsed before it is compared, so key order and spacing are left free. The quotes
  // in the path check that strings are escaped.
  const nlohmann::json info = nlohmann::json::parse(InfoJson("dir/run \"1\".smv", Version5()));
  EXPECT_EQ(info["movie"], "dir/run \"1\".smv");
  EXPECT_EQ(info["version"], 5);
  EXPECT_EQ(info["frame_count"], 500);
  EXPECT_EQ(info["controllers"], nlohmann::json({1, 3, 4, 5}));
  EXPECT_EQ(info["allow_udlr"], true);
  EXPECT_EQ(info["controller_data_offset"], 64);
  EXPECT_EQ(info["ports"], nlohmann::json({"joypad", "multitap"}));
  EXPECT_EQ(info["sample_count"], 501);
  EXPECT_EQ(info["author"], "M\u00fcller \u65e5\u672c");
  EXPECT_EQ(info["recorded"], "2009-04-01T12:34:56Z");
  EXPECT_EQ(info["rerecord_count"], 4321);
  EXPECT_EQ(info["start"], "savestate");
  EXPECT_EQ(info["region"], "PAL");
  EXPECT_EQ(info["sync_flags"], 0x44);
  EXPECT_EQ(info["savestate_offset"], 120);
  EXPECT_EQ(info["rom_crc32"], "0badf00d");
  EXPECT_EQ(info["rom_name"], "SUPER GAME");
  // The count catches a key that was added without an expectation above.
  EXPECT_EQ(info.size(), 17u) << "the movie and sixteen facts";

  MovieProperties version1 = Version1();
  version1.header.FrameCount = -1;
  version1.header.mask = 0xE0;  // no players: bits 5 to 7 name none
  // As an unsigned count of seconds this is 4294967295, early in 2106. Read as a signed 32-bit
  // value it would be -1, a second before 1970.
  version1.identifier = 0xFFFFFFFF;
  version1.start_flags = 0x01;
  const nlohmann::json old = nlohmann::json::parse(InfoJson("m", version1));
  EXPECT_EQ(old["frame_count"], -1);
  EXPECT_EQ(old["controllers"], nlohmann::json::array());
  EXPECT_FALSE(old.contains("ports")) << "version 1 has no ports";
  EXPECT_FALSE(old.contains("sample_count"));
  EXPECT_TRUE(old.contains("author") && old["author"].is_null())
      << "metadata without a place has no author, told as null";
  EXPECT_EQ(old["recorded"], "2106-02-07T06:28:15Z") << "the identifier is unsigned";
  EXPECT_EQ(old["start"], "power-on");
  EXPECT_FALSE(old.contains("rom_crc32")) << "no ROM information, no key";
  EXPECT_FALSE(old.contains("rom_name"));

  // A path that is not UTF-8 still gives JSON that parses.
  EXPECT_NO_THROW(nlohmann::json::parse(InfoJson("caf\xE9.smv", version1)));
}

TEST(MovieInfo, AnyAuthorKeepsTheJsonValidAndTheTextToItsLine) {
  // The last entry walks the edges of the UTF-8 lengths: U+07FF is the last character of two
  // bytes, U+0800 the first of three, U+FFFF the last of three and U+10000 the first of four.
  const std::string authors[] = {
      "say \"hi\" \\ bye",
      "two\nlines\r\tand\x1B[31mred",
      "C1: \u0085 and \u009B",
      "\u00ff\u0100\u07ff\u0800\uffff\U00010000\U0010FFFF",
  };
  for (const std::string& author : authors) {
    SCOPED_TRACE(author);
    MovieProperties properties = Version5();
    properties.author = author;
    const nlohmann::json info = nlohmann::json::parse(InfoJson("m", properties));
    EXPECT_EQ(info["author"], author) << "JSON carries the line as it is";
    const std::string text = InfoText("m", properties);
    const std::size_t line = text.find("\nauthor: ");
    ASSERT_NE(line, std::string::npos);
    // `line` is at the newline before the label, and "\nauthor: " is 9 characters long, so the
    // value starts at line + 9. The search for its end starts at line + 1 to step over that first
    // newline.
    const std::string shown = text.substr(line + 9, text.find('\n', line + 1) - line - 9);
    EXPECT_NE(text.find("\nrecorded: "), std::string::npos);
    for (const char c : shown) {
      const auto byte = static_cast<unsigned char>(c);
      EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << "no control character in the text form";
    }
    // In UTF-8, U+0085 is the bytes C2 85. Both are above 0x7F and pass the loop over single
    // bytes, so the pair has to be looked for.
    EXPECT_EQ(shown.find("\xC2\x85"), std::string::npos) << "nor a C1 control";
    EXPECT_EQ(shown.find("\xC2\x9B"), std::string::npos);
  }
  MovieProperties properties = Version5();
  // U+00A0 comes directly after the C1 range, which ends at U+009F, so it marks where replacing
  // must stop.
  properties.author = "a\nb\u009Bc\u00a0d";
  EXPECT_NE(InfoText("m", properties).find("author: a\uFFFDb\uFFFDc\u00a0d\n"), std::string::npos)
      << "each control becomes U+FFFD; other characters stay";
}

TEST(MovieInfo, PortNames) {
  // The position in this array is the port type, so the order matters. A type beyond the table is
  // told by its number.
  const char* names[] = {"none", "joypad", "mouse", "superscope", "justifier", "multitap"};
  for (std::uint8_t type = 0; type < 6; ++type) {
    EXPECT_EQ(PortName(type), names[type]);
  }
  EXPECT_EQ(PortName(200), "type 200");
}

}  // namespace
}  // namespace padloom::cli
