// padloom-cli info over the recorded movies and over built ones whose metadata is odd or damaged:
// every value it reports is held against a reading of the bytes written out here, by the
// format's layout (smv_at), not through the program's header code.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "cli/CliProcess.h"
#include "io/OsFileSystem.h"
#include "support/RealMovies.h"
#include "support/SmvBuilder.h"
#include "support/TempDir.h"
#include "support/Utf16Bytes.h"

namespace padloom::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Two tests check the info command by two routes. For recorded movies, ExpectedInfo builds the
// expected JSON straight from the bytes, and the program runs as a separate process whose JSON and
// text output are both held against that one object. For built movies the expected author sits in
// a table row, and InfoOf calls the command inside the test process. Both routes compare the file
// with its original bytes afterwards, so a write by info fails the test.
constexpr std::size_t kRomInfoSize = 30;  // 3 zeros, the CRC32, 23 bytes of name

// Strips trailing spaces only; leading and inner ones stay, and text made of spaces alone becomes
// empty.
std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') {
    text.pop_back();
  }
  return text;
}

// The author's line of the recorded movies: ASCII in UTF-16LE, up to a NUL unit.
std::string AsciiAuthor(const Bytes& movie, std::size_t begin, std::size_t end) {
  std::string text;
  // Reads two bytes at a time from [begin, end); an odd last byte is never read as half a unit,
  // and an empty range gives an empty author.
  for (std::size_t at = begin; at + 1 < end; at += 2) {
    const std::uint32_t unit = GetLe(movie, at, 2);
    if (unit == 0) {
      break;
    }
    EXPECT_LT(unit, 0x80u) << "the recorded authors are ASCII; offset " << at;
    text.push_back(static_cast<char>(unit));
  }
  return Trimmed(text);
}

// A ROM's name: ASCII, or half-width katakana (0xA1 to 0xDF, U+FF61 onwards), up to a NUL.
std::string RomName(const Bytes& movie, std::size_t begin) {
  std::string text;
  // The name field is 23 bytes and need not hold a NUL, so the length bound has to be tested
  // before the byte is.
  for (std::size_t at = begin; at < begin + 23 && movie[at] != 0; ++at) {
    const std::uint8_t byte = movie[at];
    if (byte < 0x80) {
      text.push_back(static_cast<char>(byte));
    } else {
      // U+FF61 to U+FF9F are EF BD A1 to EF BD BF and EF BE 80 to EF BE 9F.
      EXPECT_TRUE(byte >= 0xA1 && byte <= 0xDF) << "offset " << at;
      // The UTF-8 lead bytes change at 0xC0. For example 0xB1 is U+FF71 and keeps its value as the
      // last byte, EF BD B1, while 0xC5 is U+FF85 and loses 0x40, giving EF BE 85.
      text += byte < 0xC0 ? "\xEF\xBD" : "\xEF\xBE";
      text.push_back(static_cast<char>(byte < 0xC0 ? byte : byte - 0x40));
    }
  }
  return Trimmed(text);
}

// Formats seconds since 1970 in UTC, so the result doesn't depend on the time zone of the machine
// running the tests; 0 gives 1970-01-01T00:00:00Z.
std::string UtcText(std::uint32_t seconds) {
  const std::time_t time = seconds;
  std::tm utc{};
  gmtime_r(&time, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// What info --json must say of `movie` at `path`, read from its bytes here.
json ExpectedInfo(const Bytes& movie, const std::string& path) {
  const std::uint32_t version = GetLe(movie, smv_at::kVersion, 4);
  const bool extended = version == 4 || version == 5;
  const std::uint8_t mask = movie.at(smv_at::kMask);
  const std::uint8_t start = movie.at(smv_at::kStartFlags);
  const std::uint8_t sync = movie.at(smv_at::kOption);
  const std::uint32_t savestate = GetLe(movie, smv_at::kSavestate, 4);
  json info;
  info["movie"] = path;
  info["version"] = version;
  // The count is compared as a signed number: stored bytes FF FF FF FF are expected as -1, not
  // 4294967295.
  info["frame_count"] = static_cast<std::int32_t>(GetLe(movie, smv_at::kFrameCount, 4));
  info["controllers"] = json::array();
  for (int player = 1; player <= 5; ++player) {
    // Bit 0 stands for player 1, so a mask of 0x05 gives [1, 3].
    if ((mask >> (player - 1)) & 1) {
      info["controllers"].push_back(player);
    }
  }
  info["allow_udlr"] = (sync & 0x04) != 0;
  info["controller_data_offset"] = GetLe(movie, smv_at::kDataOffset, 4);
  // Only versions 4 and 5 get these keys. As the caller compares whole objects, a version 1 movie
  // reported with ports or a sample count fails.
  if (extended) {
    const char* names[] = {"none", "joypad", "mouse", "superscope", "justifier", "multitap"};
    info["ports"] = {names[movie.at(smv_at::kPortTypes)], names[movie.at(smv_at::kPortTypes + 1)]};
    info["sample_count"] = GetLe(movie, smv_at::kSampleCount, 4);
  }
  const bool rom = (sync & 0x40) != 0;
  const std::size_t header = extended ? smv_at::kExtendedHeaderSize : smv_at::kHeaderSize;
  // ROM information, when flagged, takes the last 30 bytes before the savestate, and the author's
  // text must stop short of it. With a savestate at 200 the text ends at 170, the CRC32 is at 173
  // and the name starts at 177.
  const std::size_t metadata_end = savestate - (rom ? kRomInfoSize : 0);
  info["author"] = AsciiAuthor(movie, header, metadata_end);
  info["recorded"] = UtcText(GetLe(movie, smv_at::kIdentity, 4));
  info["rerecord_count"] = GetLe(movie, smv_at::kRerecords, 4);
  info["start"] = (start & 0x01) != 0 ? "power-on" : "savestate";
  info["region"] = (start & 0x02) != 0 ? "PAL" : "NTSC";
  info["sync_flags"] = sync;
  info["savestate_offset"] = savestate;
  if (rom) {
    char crc[9];
    // Padding to eight digits keeps leading zeros, so 0x1A2B becomes 00001a2b; the ninth char is
    // for the NUL.
    std::snprintf(crc, sizeof crc, "%08x", GetLe(movie, metadata_end + 3, 4));
    info["rom_crc32"] = crc;
    info["rom_name"] = RomName(movie, metadata_end + 7);
  }
  return info;
}

TEST(CliInfo, EveryFieldOfEachRealMovieIsItsBytes) {
  int with_author = 0;
  int with_rom = 0;
  const std::vector<RealMovie> movies = RealMovies();
  // Without this check a missing set of recordings would leave the loop with nothing to do.
  ASSERT_EQ(movies.size(), 10u);
  for (const RealMovie& real : movies) {
    SCOPED_TRACE(real.Name());
    TempDir dir;
    const std::string copy = dir.File("movie.smv");
    // The command runs on a copy, so even a faulty info that writes can't damage the recording.
    fs::copy_file(real.file, copy);
    const json expected = ExpectedInfo(real.bytes, copy);

    const ProcessResult run = RunCli({"info", copy, "--json"}, dir);
    // Stops the test here on failure, since output from a failed run may not parse and json::parse
    // would throw.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const json info = json::parse(run.out);
    EXPECT_EQ(info, expected) << "every key, and no other";

    // The text form has a line of each, with the same values.
    const ProcessResult text = RunCli({"info", copy}, dir);
    ASSERT_EQ(text.status, 0) << text.err;
    char sync[8];
    std::snprintf(sync, sizeof sync, "0x%02x", expected["sync_flags"].get<unsigned>());
    // The order matters: these lines are compared as one block, in the sequence the text form
    // prints them.
    std::string lines = "author: " + expected["author"].get<std::string>() + "\n" +
                        "recorded: " + expected["recorded"].get<std::string>() + "\n" +
                        "rerecord count: " + expected["rerecord_count"].dump() + "\n" +
                        "start: " + expected["start"].get<std::string>() + "\n" +
                        "region: " + expected["region"].get<std::string>() + "\n" +
                        "sync flags: " + sync + "\n" +
                        "savestate offset: " + expected["savestate_offset"].dump() + "\n";
    if (expected.contains("rom_crc32")) {
      lines += "rom crc32: " + expected["rom_crc32"].get<std::string>() + "\n" +
               "rom name: " + expected["rom_name"].get<std::string>() + "\n";
    }
    // Compares just the end of the output. With 300 characters printed and 180 expected, the tail
    // starts at 120; when less is printed than expected, min makes the start 0, so the comparison
    // fails instead of substr throwing.
    EXPECT_EQ(text.out.substr(text.out.size() - std::min(text.out.size(), lines.size())), lines)
        << "the new lines follow today's";
    EXPECT_EQ(ReadFileBytes(copy), real.bytes) << "info writes nothing";

    // These tallies show that the author and ROM branches really ran on recorded data; otherwise
    // an empty author on both sides would pass unnoticed.
    with_author += expected["author"] != "" ? 1 : 0;
    with_rom += expected.contains("rom_crc32") ? 1 : 0;
  }
  EXPECT_EQ(with_author, 7) << "seven of the recorded movies carry an author's line";
  EXPECT_EQ(with_rom, 10) << "every one carries the ROM information";
}

// Runs info --json on `movie` in this process and parses what it prints.
json InfoOf(const Bytes& movie) {
  TempDir dir;
  const std::string path = dir.File("m.smv");
  WriteFileBytes(path, movie);
  io::OsFileSystem files;
  cli::Request request;
  request.command = cli::Command::kInfo;
  request.movie = path;
  request.json = true;
  std::ostringstream out;
  std::ostringstream err;
  // EXPECT rather than ASSERT, because GoogleTest's fatal assertions can't be used in a function
  // that returns a value.
  EXPECT_EQ(cli::RunRequest(files, request, out, err), cli::kExitOk) << err.str();
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(ReadFileBytes(path), movie) << "info writes nothing";
  // Turns unparsable output into a failure that shows the text, in place of an exception that
  // hides it.
  try {
    return json::parse(out.str());
  } catch (const json::exception& error) {
    ADD_FAILURE() << "no JSON: " << error.what() << "\n" << out.str();
    return json();
  }
}

TEST(CliInfo, OddAndDamagedMetadataGivesValidJson) {
  // Each row is one kind of odd metadata. Trailing blanks are dropped, quotes and control
  // characters must survive JSON escaping, and each lone surrogate becomes U+FFFD. The last two
  // rows expect a null author, not an empty one: a savestate at 40 lies inside the 64-byte header,
  // and "abc" is too short to hold the 30 bytes of ROM information that bit 0x40 of the sync flags
  // announces.
  const struct {
    const char* name;
    std::uint32_t version;
    Bytes metadata;  // right after the header, up to the savestate
    std::uint8_t sync;
    json author;                  // null: no place for the metadata
    std::uint32_t savestate = 0;  // 0: where the metadata ends
  } rows[] = {
      {"v1 non-ASCII with a surrogate pair", 1, Utf16(u"M\u00fcller \u65e5\u672c \U0001F600  "),
       0x01, "M\u00fcller \u65e5\u672c \U0001F600"},
      {"v4 quotes, a backslash and controls", 4, Utf16(u"\"a\\b\"\n\t\x1B[0m"), 0x01,
       "\"a\\b\"\n\t\x1B[0m"},
      {"v5 lone surrogates", 5, Utf16(u"\xDC00x\xD800"), 0x01, "\uFFFDx\uFFFD"},
      {"v1 blanks and NULs only", 1, Utf16(std::u16string(u"  ") + u'\0' + u"  "), 0x01, ""},
      {"v4 savestate inside the header", 4, {}, 0x01, nullptr, 40},
      {"v5 ROM information announced without room", 5, Utf16(u"abc"), 0x41, nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Version 1 has a 32-byte header, versions 4 and 5 one of 64, and the metadata starts right
    // after it.
    const std::size_t header = row.version == 1 ? 32 : 64;
    // A row's own savestate offset replaces the derived one, but the controller data offset still
    // follows the metadata, so only the savestate field is wrong.
    const auto savestate = row.savestate != 0
                               ? row.savestate
                               : static_cast<std::uint32_t>(header + row.metadata.size());
    const Bytes movie = SmvBuilder()
                            .Version(row.version)
                            .Fill(SmvFill::kZeros)
                            .Ports(1, 1)
                            .SampleCount(20)
                            .Option(row.sync)
                            .Metadata(row.metadata)
                            .SavestateOffset(savestate)
                            .DataOffset(static_cast<std::uint32_t>(header + row.metadata.size()))
                            .Build();
    const json info = InfoOf(movie);
    EXPECT_EQ(info["author"], row.author);
    EXPECT_EQ(info["savestate_offset"], savestate);
    // The flags are reported as stored even when they can't be true: the last row still gives 0x41
    // although its ROM keys must be absent.
    EXPECT_EQ(info["sync_flags"], row.sync);
    EXPECT_FALSE(info.contains("rom_crc32")) << "no ROM information is there";
    EXPECT_FALSE(info.contains("rom_name"));
  }
}

}  // namespace
}  // namespace padloom::testing
