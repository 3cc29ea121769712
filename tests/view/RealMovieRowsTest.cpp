#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "movie/MovieFixture.h"
#include "support/RealMovies.h"
#include "view/MovieSpanRead.h"
#include "view/InputLayout.h"
#include "view/InputReader.h"

namespace padloom::testing {
namespace {

using RealMovieRowsTest = MovieFixture;

// For each recorded movie, the row of a frame holds the bytes found at that frame's place when
// the file is read here byte by byte: first and last frames, the middle, and frames with input.
TEST_F(RealMovieRowsTest, EachRowIsTheBytesAtItsFramesPlace) {
  const std::vector<RealMovie> movies = RealMovies();
  for (const RealMovie& real : movies) {
    SCOPED_TRACE(real.Name());
    const Bytes& original = real.bytes;
    ASSERT_GE(real.FrameCount(), 0);
    const auto frame_count = static_cast<std::size_t>(real.FrameCount());
    const std::size_t data_offset = real.DataOffset();
    const auto pads = static_cast<std::size_t>(real.Controllers());
    const std::size_t sample = real.SampleBytes();

    path = Write(original, real.Name());
    Open(path, !real.AllowsOpposites(), false);
    ASSERT_TRUE(movie.open());
    InputReader reader(movie.layout(), MovieSpanRead(movie));

    std::set<std::size_t> frames{0, 1, frame_count / 2, frame_count};
    // The first frames whose sample is not all zero: the input itself.
    for (std::size_t frame = 0; frame <= frame_count && frames.size() < 10; ++frame) {
      for (std::size_t at = 0; at < sample; ++at) {
        if (original.at(data_offset + frame * sample + at) != 0) {
          frames.insert(frame);
          break;
        }
      }
    }
    for (std::size_t frame : frames) {
      if (frame > frame_count) {
        continue;
      }
      std::vector<InputRow> rows;
      ASSERT_EQ(reader.Read(static_cast<std::int64_t>(frame), 1, &rows), 0);
      ASSERT_EQ(rows.size(), 1u);
      const InputRow& row = rows[0];
      EXPECT_EQ(row.frame, static_cast<std::int64_t>(frame));
      ASSERT_EQ(row.kind, RowKind::kInput) << "frame " << frame << ": no resets in these movies";
      ASSERT_EQ(static_cast<std::size_t>(row.count), pads);
      for (std::size_t slot = 0; slot < pads; ++slot) {
        const std::size_t at = data_offset + frame * sample + 2 * slot;
        EXPECT_EQ(row.words[slot] & 0xFF, original[at]) << "frame " << frame << " slot " << slot;
        EXPECT_EQ(row.words[slot] >> 8, original[at + 1]) << "frame " << frame << " slot " << slot;
      }
    }
    // One frame past the last lies beyond these files, which end with the last frame's words.
    std::vector<InputRow> beyond;
    EXPECT_EQ(reader.Read(frame_count, 2, &beyond), 0);
    EXPECT_EQ(beyond.size(), 1u) << "a read stops at frame FrameCount";
    commands.ClickOpen(chooser);
    EXPECT_TRUE(SameImage(original, ReadFileBytes(path))) << "reading rows writes nothing";
  }
  EXPECT_EQ(movies.size(), 10u);
}

}  // namespace
}  // namespace padloom::testing
