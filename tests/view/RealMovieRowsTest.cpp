#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "movie/MovieFixture.h"
#include "view/ChannelSpanRead.h"
#include "view/InputLayout.h"
#include "view/InputReader.h"

namespace padloom::testing {
namespace {

namespace fs = std::filesystem;

std::uint32_t Le(const Bytes& bytes, std::size_t offset, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) {
    value = (value << 8) | bytes.at(offset + static_cast<std::size_t>(i));
  }
  return value;
}

using RealMovieRowsTest = MovieFixture;

// For each recorded movie, the row of a frame holds the bytes found at that frame's place when
// the file is read here byte by byte: first and last frames, the middle, and frames with input.
TEST_F(RealMovieRowsTest, EachRowIsTheBytesAtItsFramesPlace) {
  int movies = 0;
  for (const auto& entry : fs::directory_iterator(PADLOOM_REAL_MOVIES_DIR)) {
    if (entry.path().extension() != ".smv") {
      continue;
    }
    SCOPED_TRACE(entry.path().filename().string());
    ++movies;
    const Bytes original = ReadFileBytes(entry.path().string());
    const std::uint32_t frame_count = Le(original, 16, 4);
    const std::uint8_t mask = original.at(20);
    const bool allowed = (original.at(23) & 0x04) != 0;
    const std::size_t data_offset = Le(original, 28, 4);
    std::size_t pads = 0;
    for (int bit = 0; bit < 5; ++bit) {
      pads += (mask >> bit) & 1;
    }
    const std::size_t sample = 2 * pads;

    path = Write(original, entry.path().filename().string());
    Open(path, !allowed, false);
    ASSERT_TRUE(session.open);
    InputReader reader(InputLayoutOf(session, grid), ChannelSpanRead(channels, kMovieChannel));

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
  EXPECT_EQ(movies, 10);
}

}  // namespace
}  // namespace padloom::testing
