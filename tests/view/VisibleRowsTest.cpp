#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "view/InputLayout.h"
#include "view/VisibleRows.h"

namespace padloom {
namespace {

// A movie's bytes in memory, read through the span interface; counts the reads.
struct MemoryMovie {
  std::vector<std::uint8_t> bytes;
  int reads = 0;

  SpanRead Reader() {
    return [this](std::int64_t position, std::span<std::uint8_t> buffer, std::size_t* done) {
      ++reads;
      const std::size_t at = static_cast<std::size_t>(position - 1);
      *done = at < bytes.size() ? std::min(buffer.size(), bytes.size() - at) : 0;
      std::memcpy(buffer.data(), bytes.data() + std::min(at, bytes.size()), *done);
      return 0;
    };
  }
  // One pad from offset 0: frame f holds the word f.
  static MemoryMovie Counting(int frames) {
    MemoryMovie movie;
    for (int frame = 0; frame < frames; ++frame) {
      movie.bytes.push_back(static_cast<std::uint8_t>(frame));
      movie.bytes.push_back(static_cast<std::uint8_t>(frame >> 8));
    }
    return movie;
  }
};

constexpr std::array<bool, 5> kOnePad{true, false, false, false, false};

// The frames of the rows in view, and that each holds its own frame's word.
std::vector<std::int64_t> FramesOf(const VisibleRows& view) {
  std::vector<std::int64_t> frames;
  for (const InputRow& row : view.rows()) {
    EXPECT_EQ(row.words[0], static_cast<std::uint16_t>(row.frame)) << "frame " << row.frame;
    frames.push_back(row.frame);
  }
  return frames;
}

std::vector<std::int64_t> Frames(std::int64_t first, std::int64_t last) {
  std::vector<std::int64_t> frames;
  for (std::int64_t frame = first; frame <= last; ++frame) {
    frames.push_back(frame);
  }
  return frames;
}

TEST(VisibleRowsTest, ScrollingReadsOnlyTheRowsThatComeIntoView) {
  MemoryMovie movie = MemoryMovie::Counting(1000);
  VisibleRows view(InputReader(LayoutFor(1, 999, kOnePad), movie.Reader()));
  const auto read = [&] { return view.reader().rows_read(); };

  ASSERT_EQ(view.Show(0, 40), 0);
  EXPECT_EQ(read(), 40);
  EXPECT_EQ(FramesOf(view), Frames(0, 39));

  // Each step: where the view goes, and the rows it must read to get there.
  const struct {
    std::int64_t top;
    std::int64_t rows_read;
  } steps[] = {
      {1, 1},     // one row down
      {0, 1},     // one row up
      {40, 40},   // a page down
      {30, 10},   // part of a page up
      {500, 40},  // a jump
      {500, 0},   // no move
  };
  for (const auto& step : steps) {
    const std::int64_t before = read();
    ASSERT_EQ(view.Show(step.top, 40), 0);
    EXPECT_EQ(read() - before, step.rows_read) << "to top " << step.top;
    EXPECT_EQ(FramesOf(view), Frames(step.top, step.top + 39));
  }
}

TEST(VisibleRowsTest, TheEndOfTheMovieClipsTheView) {
  MemoryMovie movie = MemoryMovie::Counting(100);
  VisibleRows view(InputReader(LayoutFor(1, 99, kOnePad), movie.Reader()));
  ASSERT_EQ(view.Show(90, 40), 0);
  EXPECT_EQ(FramesOf(view), Frames(90, 99));
  ASSERT_EQ(view.Show(500, 40), 0);
  EXPECT_EQ(FramesOf(view), Frames(99, 99)) << "a top past the end shows the last frame";
  EXPECT_EQ(view.Find(99), &view.rows()[0]);
  EXPECT_EQ(view.Find(98), nullptr);
  ASSERT_EQ(view.Show(-5, 3), 0);
  EXPECT_EQ(FramesOf(view), Frames(0, 2));
}

// The frames on either side of the view lie in the movie, so only the view can say they are not
// in it.
TEST(VisibleRowsTest, FindGivesTheRowsInViewAndNoneJustOutside) {
  MemoryMovie movie = MemoryMovie::Counting(100);
  VisibleRows view(InputReader(LayoutFor(1, 99, kOnePad), movie.Reader()));
  ASSERT_EQ(view.Show(10, 5), 0);
  ASSERT_EQ(view.rows().size(), 5u);
  const struct {
    std::int64_t frame;
    int row;  // the index in rows(); -1: not in view
  } rows[] = {
      {9, -1},   // just before the view
      {10, 0},   // the top
      {12, 2},   // inside
      {14, 4},   // the last row in view
      {15, -1},  // just past the view
      {0, -1},   // the movie's first frame
      {99, -1},  // and its last
  };
  for (const auto& row : rows) {
    const InputRow* found = view.Find(row.frame);
    if (row.row < 0) {
      EXPECT_EQ(found, nullptr) << "frame " << row.frame;
    } else {
      ASSERT_EQ(found, &view.rows()[static_cast<std::size_t>(row.row)]) << "frame " << row.frame;
      EXPECT_EQ(found->frame, row.frame);
    }
  }
}

TEST(VisibleRowsTest, ReloadShowsWhatTheFileHoldsNow) {
  MemoryMovie movie = MemoryMovie::Counting(100);
  VisibleRows view(InputReader(LayoutFor(1, 99, kOnePad), movie.Reader()));
  ASSERT_EQ(view.Show(10, 5), 0);
  movie.bytes[2 * 12] = 0xAB;  // frame 12, written behind the view's back
  movie.bytes.resize(2 * 14);  // and the file cut after frame 13
  EXPECT_EQ(view.Find(12)->words[0], 12) << "kept as read until reloaded";
  const int reads = movie.reads;
  ASSERT_EQ(view.Reload(), 0);
  EXPECT_EQ(movie.reads - reads, 1) << "the rows in view are one span of the file";
  EXPECT_EQ(view.Find(12)->words[0], 0xAB);
  EXPECT_EQ(view.Find(13)->kind, RowKind::kInput);
  EXPECT_EQ(view.Find(14)->kind, RowKind::kMissing);
  EXPECT_EQ(view.top(), 10);
  EXPECT_EQ(view.rows().size(), 5u);
}

TEST(VisibleRowsTest, AMovieWithoutFramesShowsNothing) {
  MemoryMovie movie;
  VisibleRows view(InputReader(InputLayout{}, movie.Reader()));
  EXPECT_EQ(view.Show(0, 40), 0);
  EXPECT_TRUE(view.rows().empty());
  EXPECT_EQ(movie.reads, 0);
}

}  // namespace
}  // namespace padloom
