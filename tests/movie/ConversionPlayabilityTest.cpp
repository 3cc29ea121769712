/*
 * Converts recorded and built movies with the controllers tool and compares the copies byte by
 * byte with what their sources call for. Convert() carries most of the tests: it loads the tool
 * from the source's own header, checks the players to keep, clicks and returns the copy's path.
 * The source has to be open on channel 1 first, which OpenSource sees to. The checks cover the
 * header fields each movie version gets, the words of kept and added players, and console resets,
 * which must stay resets and must not arise from ordinary samples.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "movie/ControllersTool.h"
#include "movie/ConversionFixture.h"
#include "movie/ConversionTexts.h"
#include "movie/MovieConversion.h"
#include "support/RealMovies.h"

namespace padloom {
namespace {

namespace smv_at = testing::smv_at;
using testing::Bytes;
using testing::ConversionPlace;
using testing::ConversionSource;
using testing::Set;
using testing::WordIn;

// Converts the movie open on channel 1 of `place` to `kept`; the path of the copy.
std::string Convert(ConversionPlace& place, const std::string& path, const Bytes& source,
                    const PlayerSet& kept) {
  // The tool is loaded from header fields in the source's bytes, not from an open editor. The data
  // offset in the header counts from 0 and the tool's from 1, hence the added 1.
  ControllersTool tool(*place.channels, place.prompts);
  tool.Load(PlayersOf(source[smv_at::kMask]), path,
            static_cast<std::int32_t>(testing::GetLe(source, smv_at::kFrameCount, 4)),
            testing::GetLe(source, smv_at::kDataOffset, 4) + 1);
  // Every player is set, checked or not, so `kept` replaces the players that Load took from the
  // mask.
  for (int player = 1; player <= 5; ++player) {
    tool.SetChecked(player, kept[static_cast<std::size_t>(player - 1)]);
  }
  // An EXPECT, since an ASSERT cannot return from a function that yields a string; after a failed
  // convert the caller goes on with the name and its own checks fail too.
  EXPECT_TRUE(tool.ClickConvert());
  return tool.NewFileName();
}

struct RealMovieCase {
  const char* name;
  const char* file;
  PlayerSet kept;
  // The bytes at 0x24 to 0x2D the copy must hold: port types, then four IDs per port.
  std::array<std::uint8_t, 10> ports;
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of the
// struct's raw bytes.
void PrintTo(const RealMovieCase& row, std::ostream* out) {
  *out << row.name;
}

class RealMovieConversion : public ::testing::TestWithParam<RealMovieCase> {};

TEST_P(RealMovieConversion, WritesMaskSampleCountAndPortsAndCopiesTheRest) {
  const RealMovieCase& row = GetParam();
  ConversionPlace place;
  const Bytes source =
      testing::ReadFileBytes(std::string(PADLOOM_REAL_MOVIES_DIR) + "/" + row.file);
  ASSERT_FALSE(source.empty());
  const std::uint32_t version = testing::GetLe(source, smv_at::kVersion, 4);
  // The sample count and port fields are expected only in these versions; a version 1 movie has
  // just its mask changed.
  ASSERT_TRUE(version == 4 || version == 5);
  // The recorded movie is written into the temporary folder first, so the conversion works beside
  // that file and never in the folder of recordings.
  const std::string path = place.OpenSource("movie.smv", source);

  const Bytes copy = testing::ReadFileBytes(Convert(place, path, source, row.kept));

  const std::uint32_t data_offset = testing::GetLe(source, smv_at::kDataOffset, 4);
  const std::uint32_t frame_count = testing::GetLe(source, smv_at::kFrameCount, 4);
  // Samples run from frame 0 to the frame count inclusive, hence the + 1, and each kept player
  // takes 2 bytes in each. Whatever follows the source's last frame is not carried over.
  ASSERT_EQ(copy.size(), data_offset + 2 * CountOf(row.kept) * (frame_count + 1));
  EXPECT_EQ(copy[smv_at::kMask], MaskOf(row.kept));
  EXPECT_EQ(testing::GetLe(copy, smv_at::kSampleCount, 4), frame_count)
      << "sample count = frame count";
  for (std::size_t i = 0; i < row.ports.size(); ++i) {
    EXPECT_EQ(copy[smv_at::kPortTypes + i], row.ports[i])
        << "port byte at offset 0x" << std::hex << smv_at::kPortTypes + i;
  }
  for (std::size_t i = 0; i < data_offset; ++i) {
    // Leaves out what the conversion sets: the mask, and the run from the sample count through the
    // eight port IDs, both checked above.
    if (i != smv_at::kMask && (i < smv_at::kSampleCount || i >= smv_at::kPortIds + 8)) {
      ASSERT_EQ(copy[i], source[i]) << "header byte at offset " << i;
    }
  }
  for (std::int64_t frame = 0; frame <= frame_count; ++frame) {
    for (int player = 1; player <= 5; ++player) {
      if (row.kept[static_cast<std::size_t>(player - 1)]) {
        // A player's slot depends on the mask of the movie it is read from, so source and copy are
        // each read by their own. A player the source lacks gives -1 and is expected as 0.
        const int old_word = WordIn(source, frame, player);
        ASSERT_EQ(WordIn(copy, frame, player), old_word < 0 ? 0 : old_word)
            << "player " << player << " in frame " << frame;
      }
    }
  }
  EXPECT_EQ(testing::ReadFileBytes(path), source);
}

constexpr const char* kGoemon4 = "gocha_gocha-tas-legacy_goemon4-tas-gocha.smv";        // v4, 1 2
constexpr const char* kMock = "gocha_gocha-tas-legacy_ganbaregoemon-gocha-mock.smv";    // v4, 1 2
constexpr const char* kDoraemon2 = "gocha_gocha-tas-legacy_doraemon2-tas-gocha.smv";    // v4, 1
constexpr const char* kMarvelous = "gocha_gocha-tas-legacy_marvelous-tasv0-gocha.smv";  // v5, 1

// Port 1 joypad 00 FF FF FF, port 2 multitap 01 02 03 04.
constexpr std::array<std::uint8_t, 10> kMultitap = {1, 5, 0, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4};
// Port 1 joypad 00 FF FF FF, port 2 joypad 01 FF FF FF: also for one pad, as every recorded
// one-pad movie has it.
constexpr std::array<std::uint8_t, 10> kTwoPads = {1, 1, 0, 0xFF, 0xFF, 0xFF, 1, 0xFF, 0xFF, 0xFF};

// The multitap is expected as soon as a player above 2 is kept, even player 5 alone, and two pads
// otherwise, even for player 2 alone. The cases add pads, drop them, and replace the only one.
INSTANTIATE_TEST_SUITE_P(
    Conversion, RealMovieConversion,
    ::testing::Values(RealMovieCase{"V4AddPad3", kGoemon4, Set({1, 2, 3}), kMultitap},
                      RealMovieCase{"V4DropPad2", kGoemon4, Set({1}), kTwoPads},
                      RealMovieCase{"V4LongHeaderDropPad2", kMock, Set({1}), kTwoPads},
                      RealMovieCase{"V4OnePadAddPad3", kDoraemon2, Set({1, 3}), kMultitap},
                      RealMovieCase{"V5AddPad3", kMarvelous, Set({1, 3}), kMultitap},
                      RealMovieCase{"V5AddPad2", kMarvelous, Set({1, 2}), kTwoPads},
                      RealMovieCase{"V5OnlyPad5", kMarvelous, Set({5}), kMultitap},
                      RealMovieCase{"V4OnlyPad2", kGoemon4, Set({2}), kTwoPads}),
    [](const ::testing::TestParamInfo<RealMovieCase>& info) { return info.param.name; });

// Convert with the players the movie has, as right after the dialog opens: every byte up to the
// end of the last frame is the source's, the mask included.
TEST(Conversion, TheSamePlayersCopyTheMovieVerbatim) {
  for (const testing::RealMovie& real : testing::RealMovies()) {
    SCOPED_TRACE(real.Name());
    ConversionPlace place;
    const Bytes& source = real.bytes;
    const std::string path = place.OpenSource("movie.smv", source);
    const Bytes copy = testing::ReadFileBytes(Convert(place, path, source, PlayersOf(real.Mask())));
    ASSERT_GE(real.FrameCount(), 0);
    // The offset where a sample after the last frame would start, which is the end of the last
    // frame's data. A recording may go on past it; the copy does not.
    const std::size_t data_end = real.SampleOffset(real.FrameCount() + 1);
    ASSERT_LE(data_end, source.size());
    EXPECT_TRUE(copy ==
                Bytes(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(data_end)));
  }
}

// Built version 4 and 5 movies whose sample count and port bytes hold a pattern, with headers of
// 64 bytes and longer, and one whose controller data starts inside the port bytes: the copy
// writes the fields that lie in its header and leaves the frames whole.
TEST(Conversion, ExtendedHeaderFieldsAreWrittenWithinTheHeaderOnly) {
  const struct {
    std::uint32_t version;
    std::uint32_t data_offset;
  } rows[] = {{4, 64}, {5, 64}, {5, 200}, {4, 0x28}};
  // In the last row the data starts at 0x28, inside the port bytes 0x24 to 0x2D. The header then
  // takes the sample count, both port types and two IDs of port 1; the other six bytes belong to
  // frames 0 and 1.
  for (const auto& row : rows) {
    ConversionPlace place;
    const Bytes source = ConversionSource(12, 0x01, row.data_offset).Version(row.version).Build();
    const std::string path = place.OpenSource("built.smv", source);
    const Bytes copy = testing::ReadFileBytes(Convert(place, path, source, Set({1, 3})));
    // Two players of 2 bytes over 13 samples, frames 0 to 12, make 52 bytes after the header.
    ASSERT_EQ(copy.size(), row.data_offset + 2 * 2 * 13u) << row.data_offset;
    Bytes header(source.begin(), source.begin() + row.data_offset);
    const std::uint8_t fields[] = {0x0C, 0,    0,    0,     // sample count = frame count 12
                                   1,    5,                 // port 1 joypad, port 2 multitap
                                   0,    0xFF, 0xFF, 0xFF,  // port 1 IDs
                                   1,    2,    3,    4};    // multitap IDs
    // Stops at the header's end: with data at 0x28 and the sample count at 0x20, only the first 8
    // of the 14 field bytes are expected.
    for (std::size_t i = 0; i < sizeof fields && smv_at::kSampleCount + i < header.size(); ++i) {
      header[smv_at::kSampleCount + i] = fields[i];
    }
    if (header.size() > smv_at::kMask) {
      // Players 1 and 3 are bits 0 and 2. The source's mask also had bits 5 to 7 set, which the
      // copy clears.
      header[smv_at::kMask] = 0x05;
    }
    EXPECT_EQ(Bytes(copy.begin(), copy.begin() + row.data_offset), header) << row.data_offset;
    // A port byte written past a short header would show here as a wrong word in frame 0 or 1.
    for (std::int64_t frame = 0; frame <= 12; ++frame) {
      ASSERT_EQ(WordIn(copy, frame, 1), testing::FixtureWord(frame, 1)) << frame;
      ASSERT_EQ(WordIn(copy, frame, 3), 0) << frame;
    }
  }
}

TEST(Conversion, Version1ChangesTheMaskOnly) {
  ConversionPlace place;
  const Bytes source = testing::ReadFileBytes(std::string(PADLOOM_REAL_MOVIES_DIR) +
                                              "/gocha_gocha-tas-legacy_goemon2-tas-gocha.smv");
  ASSERT_EQ(testing::GetLe(source, smv_at::kVersion, 4), 1u);
  const std::string path = place.OpenSource("movie.smv", source);
  const Bytes copy = testing::ReadFileBytes(Convert(place, path, source, Set({1, 2, 3})));
  const std::uint32_t data_offset = testing::GetLe(source, smv_at::kDataOffset, 4);
  ASSERT_GE(copy.size(), data_offset);
  for (std::size_t i = 0; i < data_offset; ++i) {
    // Unlike in versions 4 and 5, the bytes at the sample count and port offsets must stay the
    // source's, though two pads become three.
    ASSERT_EQ(copy[i], i == smv_at::kMask ? 0x07 : source[i]) << "header byte at offset " << i;
  }
}

// A two-pad movie whose frames 0, 3 and 6 (the last) are console resets, every byte 0xFF.
constexpr std::int32_t kResetFrameCount = 6;
bool IsResetFrame(std::int64_t frame) {
  return frame == 0 || frame == 3 || frame == 6;
}
// FixtureWord is never 0xFFFF, so the reset frames are the only samples here that are all 0xFF.
std::uint16_t ResetMovieWord(std::int64_t frame, int player) {
  return IsResetFrame(frame) ? 0xFFFF : testing::FixtureWord(frame, player);
}

TEST(Conversion, ResetsStayWholeResets) {
  const struct {
    const char* why;
    PlayerSet kept;
  } rows[] = {
      {"adding pad 3", Set({1, 2, 3})},
      {"adding pads before and after", Set({1, 2, 4, 5})},
      {"dropping pad 2", Set({1})},
      {"dropping pad 1 and adding pad 4", Set({2, 4})},
  };
  for (const auto& row : rows) {
    ConversionPlace place;
    const Bytes source =
        ConversionSource(kResetFrameCount, 0x03).PlayerWords(ResetMovieWord).Build();
    const std::string path = place.OpenSource("resets.smv", source);
    const Bytes copy = testing::ReadFileBytes(Convert(place, path, source, row.kept));
    // Seven samples, 0 to 6: keeping four players, for instance, gives 64 + 2 * 4 * 7 = 120 bytes.
    ASSERT_EQ(copy.size(), 64 + 2 * CountOf(row.kept) * (kResetFrameCount + 1)) << row.why;
    for (std::int64_t frame = 0; frame <= kResetFrameCount; ++frame) {
      for (int player = 1; player <= 5; ++player) {
        // WordIn gives -1 for a player missing from the copy's mask, so there is no word to
        // compare.
        if (!row.kept[static_cast<std::size_t>(player - 1)]) {
          continue;
        }
        // The reset comes first: an added player gets 0xFFFF there too, since a 0 beside the other
        // words would turn the reset into ordinary input. In other frames only players 1 and 2
        // have source words.
        const int expected = IsResetFrame(frame) ? 0xFFFF
                             : player <= 2       ? testing::FixtureWord(frame, player)
                                                 : 0;
        EXPECT_EQ(WordIn(copy, frame, player), expected)
            << row.why << ": player " << player << " in frame " << frame;
      }
    }
  }
}

// An ordinary sample that only its dropped words kept from reading as a reset.
TEST(Conversion, AnOrdinarySampleThatWouldBecomeAResetFailsTheConvert) {
  // Dropping pad 2 leaves pad 1's 0xFFFF as the whole sample of frame 4. In the first three rows
  // at least one byte of pad 2 is not 0xFF, so the source sample was ordinary and the copy would
  // gain a reset; in the last it was a reset already and may stay one.
  const struct {
    const char* why;
    std::uint16_t pad2;  // pad 1 holds 0xFFFF in frame 4
    bool fails;
  } rows[] = {
      {"pad 2 empty", 0x0000, true},
      {"pad 2 half 0xFF", 0x00FF, true},
      {"pad 2 0xFF00", 0xFF00, true},
      {"the whole sample a reset", 0xFFFF, false},
  };
  for (const auto& row : rows) {
    ConversionPlace place;
    const Bytes source = ConversionSource(9, 0x03)
                             .PlayerWords([&](std::int64_t f, int p) {
                               if (f != 4) {
                                 return testing::FixtureWord(f, p);
                               }
                               // Spelled as a 16-bit value so that both returns of the lambda have
                               // the same type; a plain 0xFFFF would make this one an int and the
                               // lambda would not compile.
                               return p == 1 ? std::uint16_t{0xFFFF} : row.pad2;
                             })
                             .Build();
    const std::string path = place.OpenSource("run.smv", source);
    if (row.fails) {
      place.prompts.ExpectTell("", conversion_texts::ResetCollision(4));
    }
    // The tool is driven directly because Convert() expects every click to succeed.
    ControllersTool tool(*place.channels, place.prompts);
    tool.Load(Set({1, 2}), path, 9, 65);
    tool.SetChecked(2, false);
    EXPECT_EQ(tool.ClickConvert(), !row.fails) << row.why;
    EXPECT_EQ(tool.Success(), !row.fails) << row.why;
    // The copy's channel has to be closed after a refused convert as well as after a finished one,
    // or it would stay taken for the next.
    EXPECT_FALSE(place.channels->IsOpen(kCopyChannel)) << row.why;
  }
}

// The test above builds its expected text with the same function, so only this one notices a
// change in the wording.
TEST(Conversion, TheResetMessageNamesTheFrame) {
  EXPECT_EQ(conversion_texts::ResetCollision(123),
            "Frame 123 would become a console reset in the new file; the movie was not "
            "converted.");
}

}  // namespace
}  // namespace padloom
