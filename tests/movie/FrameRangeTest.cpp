// How many frames a range holds, for any two frame numbers a caller may hand an edit.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "movie/FrameRange.h"

namespace padloom {
namespace {

constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();

TEST(FrameRange, CountsItsFramesAndHoldsAtTheLargestNumberPastIt) {
  struct Row {
    FrameRange range;
    std::int64_t count;
  };
  const Row rows[] = {
      {{0, 0}, 1},
      {{5, 9}, 5},
      {{9, 5}, 0},               // an end before the start
      {{kMost, kLeast}, 0},      // ... as far before it as can be
      {{-3, 2}, 6},              // a range that starts below 0 still counts its frames
      {{0, kMost}, kMost},       // one more frame than the count can hold: held at the most
      {{1, kMost}, kMost},       // exactly the most
      {{-1, kMost}, kMost},      // past the most
      {{kLeast, kMost}, kMost},  // every number
      {{kLeast, kLeast + 9}, 10},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.range.first << ".." << row.range.last);
    EXPECT_EQ(row.range.Count(), row.count);
  }
}

}  // namespace
}  // namespace padloom
