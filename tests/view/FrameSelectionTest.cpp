#include <gtest/gtest.h>

#include "movie/FrameFields.h"
#include "view/FrameSelection.h"

namespace padloom {
namespace {

TEST(FrameSelectionTest, TheFieldsRangeIsStartToEnd) {
  const struct {
    const char* start;
    const char* duration;
    std::optional<FrameRange> range;
  } cases[] = {
      {"0", "1", FrameRange{0, 0}},
      {"120", "60", FrameRange{120, 179}},
      {"", "", std::nullopt},
      {"007", "3", std::nullopt},  // an unusable start empties the ending frame
      {"5", "0", std::nullopt},
      {"99999999999999999999", "1", std::nullopt},  // beyond 64 bits
  };
  for (const auto& c : cases) {
    FrameFields fields;
    fields.SetStart(c.start);
    fields.SetDuration(c.duration);
    EXPECT_EQ(FieldsRange(fields), c.range) << c.start << " + " << c.duration;
  }
}

TEST(FrameSelectionTest, SelectingFramesSetsStartAndDurationThroughTheirCascades) {
  FrameFields fields;
  fields.SetDuration("abc");
  SelectFrames(fields, {40, 49});
  EXPECT_EQ(fields.start(), "40");
  EXPECT_EQ(fields.duration(), "10");
  EXPECT_EQ(fields.end(), "49") << "the ending frame followed";
  SelectFrames(fields, {0, 0});
  EXPECT_EQ(fields.start(), "0");
  EXPECT_EQ(fields.duration(), "1");
  EXPECT_EQ(fields.end(), "0");
  EXPECT_EQ(FieldsRange(fields), (FrameRange{0, 0}));
}

TEST(FrameSelectionTest, TheViewScrollsOnlyWhenTheRangeStartsOutOfView) {
  const struct {
    FrameRange range;
    std::int64_t top, visible, rows, expected;
  } cases[] = {
      {{10, 12}, 0, 40, 1000, 0},       // in view: stays
      {{39, 50}, 0, 40, 1000, 0},       // starts on the last row: stays
      {{40, 41}, 0, 40, 1000, 37},      // just below: three rows of what comes before
      {{100, 100}, 500, 40, 1000, 97},  // above
      {{1, 5}, 500, 40, 1000, 0},       // near the start
      {{999, 999}, 0, 40, 1000, 960},   // the last frame: the view ends at the end
      {{5, 5}, 0, 40, 10, 0},           // fewer frames than rows
      {{9999999, 9999999}, 0, 40, 10000000, 9999960},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TopToShow(c.range, c.top, c.visible, c.rows), c.expected)
        << c.range.first << " from " << c.top;
  }
}

}  // namespace
}  // namespace padloom
