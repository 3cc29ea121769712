/*
 * Opens copies of recorded movies of versions 1, 4 and 5 and inserts into each, to check the
 * reading and writing on files that no builder laid out. For each entry of the table, the test
 * compares the opened header, layout and labels with the listed values, then inserts one pattern
 * for player 1 from the middle to the last frame. It makes the same change to the original bytes
 * in memory, and the copy must match them exactly.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "MovieFixture.h"
#include "movie/FrameInsertion.h"

namespace padloom::testing {
namespace {

// The header values of the recorded movies, as their sources list them.
struct RealMovie {
  const char* file;
  int version;
  std::int32_t frame_count;
  std::uint8_t mask;
  bool allow_udlr;
  std::uint32_t data_offset;
};

// One movie has a frame count of 0. It still holds frame 0, so its Insert starts at 0 and writes a
// single frame.
constexpr RealMovie kRealMovies[] = {
    {"zachzoeller_smw-tas_tsrpr-100p-bahamete.smv", 1, 85809, 0x01, true, 736},
    {"zachzoeller_smw-tas_mixA-tas-bahamete.smv", 1, 9191, 0x01, true, 736},
    {"gocha_gocha-tas-legacy_goemon2-tas-gocha.smv", 1, 10774, 0x03, true, 320},
    {"gocha_gocha-tas-legacy_ganbaregoemon-tasv2-gocha.smv", 1, 15944, 0x03, false, 313},
    {"gocha_gocha-tas-legacy_goemon3-impact1.smv", 1, 0, 0x03, true, 116960},
    {"gocha_gocha-tas-legacy_goemon4-tas-gocha.smv", 4, 1700, 0x03, true, 320},
    {"gocha_gocha-tas-legacy_doraemon2-tas-gocha.smv", 4, 38227, 0x01, false, 336},
    {"gocha_gocha-tas-legacy_mickeytdladv-tasv0-gocha.smv", 4, 15957, 0x01, false, 21472},
    {"gocha_gocha-tas-legacy_ganbaregoemon-gocha-mock.smv", 4, 9807, 0x03, false, 115760},
    {"gocha_gocha-tas-legacy_marvelous-tasv0-gocha.smv", 5, 15800, 0x01, false, 352},
};

using RealMoviesTest = MovieFixture;

TEST_F(RealMoviesTest, OpenAndInsertIntoCopies) {
  for (const RealMovie& real : kRealMovies) {
    SCOPED_TRACE(real.file);
    const Bytes original =
        ReadFileBytes((std::filesystem::path(PADLOOM_REAL_MOVIES_DIR) / real.file).string());
    ASSERT_FALSE(original.empty());
    path = Write(original, real.file);
    Open(path, !real.allow_udlr, false);
    ASSERT_TRUE(movie.open());
    const int controllers = real.mask == 0x03 ? 2 : 1;
    EXPECT_EQ(movie.header().FrameCount, real.frame_count);
    EXPECT_EQ(movie.layout().ControllerCount, controllers);
    // The layout counts file positions from 1, so data at offset 736 gives 737.
    EXPECT_EQ(movie.layout().ControllerOffset, std::int64_t{real.data_offset} + 1);
    EXPECT_EQ(movie.header().AllowUDLR(), real.allow_udlr);
    EXPECT_EQ(commands.LengthLabel(),
              "Movie Length:  " + std::to_string(real.frame_count) + " frames");
    EXPECT_EQ(grid.IsEnabled(2), controllers == 2);

    // Player 1 from the middle up to the last frame, the word of Right + A.
    grid.Reset();
    grid.SetChecked(2, false);
    grid.Toggle(PatternGrid::CellOf(1, 3));
    grid.Toggle(PatternGrid::CellOf(1, 6));
    // Frames run from 0 to frame_count inclusive, hence the + 1 in the duration: with 10774 frames
    // the Insert starts at 5387, lasts 5388 and moves the start on to 10775.
    const std::int64_t first = real.frame_count / 2;
    frames.SetStart(std::to_string(first));
    frames.SetDuration(std::to_string(real.frame_count - first + 1));
    EXPECT_EQ(insertion.ClickInsert(), FocusTarget::kNone);
    expected = original;
    for (std::int64_t frame = first; frame <= real.frame_count; ++frame) {
      // Changes slot 0 only, so in a movie with two controllers player 2's words must stay as
      // recorded.
      SmvBuilder::PutWord(expected, frame, 0, 0x0180);
    }
    EXPECT_TRUE(FileAsExpected()) << "the last frame's words end the file";
    EXPECT_EQ(frames.start(), std::to_string(real.frame_count + 1));
    commands.ClickOpen(chooser);
  }
}

}  // namespace
}  // namespace padloom::testing
