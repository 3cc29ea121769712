/*
 * Checks the text rules behind the start, duration and end fields of a frame range.
 * IsPositiveInteger is tried alone; then a table fills a fresh FrameFields, makes one edit and
 * compares all three texts, so a wrong change to a neighbouring field shows too. End is start +
 * duration - 1, or empty when either is unusable. The edits differ: a new start also repairs an
 * unusable duration, while a new duration stays as typed.
 */
#include <gtest/gtest.h>

#include <string>

#include "movie/FrameFields.h"

namespace padloom {
namespace {

// Forty digits fit no 64-bit integer, which ends at twenty, so converting to one would fail the
// rows that use this.
const std::string kForty = "1234567890123456789012345678901234567890";

struct PositiveCase {
  std::string text;
  bool positive;
};

// Zero is refused here although FrameFields accepts "0" as a start, so this check alone cannot
// decide whether a start is usable.
TEST(IsPositiveIntegerTest, AcceptsOnlyDigitsWithoutLeadingZero) {
  const PositiveCase cases[] = {
      {"1", true},    {"25", true},   {"1000", true},  {"2147483648", true}, {kForty, true},
      {"", false},    {"0", false},   {"00", false},   {"007", false},       {"+5", false},
      {"5.0", false}, {"1.5", false}, {"-3", false},   {"12a", false},       {"1e3", false},
      {" 5", false},  {"5 ", false},  {"&H10", false}, {"1,000", false},     {"٣", false},
  };
  for (const PositiveCase& row : cases) {
    EXPECT_EQ(IsPositiveInteger(row.text), row.positive) << '"' << row.text << '"';
  }
}

// One edit of a field, from fields that were filled as `start` and then `duration`.
struct CascadeCase {
  const char* name;
  std::string start;
  std::string duration;
  bool edit_start;  // the edit is of the start field, else of the duration field
  std::string text;
  std::string expect_start;
  std::string expect_duration;
  std::string expect_end;
};

TEST(FrameFieldsTest, ChangeCascades) {
  const std::string nines(40, '9');
  // For example 480 + 50 - 1 = 529, and forty nines + 2 - 1 carries through every digit to a 1 and
  // forty zeros.
  const CascadeCase cases[] = {
      {"start 0, duration 1", "", "1", true, "0", "0", "1", "0"},
      {"start with empty duration", "", "", true, "25", "25", "1", "25"},
      {"start with duration 0", "", "0", true, "25", "25", "1", "25"},
      {"start with duration letters", "", "ab", true, "25", "25", "1", "25"},
      {"start 480, duration 50", "", "50", true, "480", "480", "50", "529"},
      {"start 00", "", "10", true, "00", "00", "10", ""},
      {"start -1", "", "10", true, "-1", "-1", "10", ""},
      {"start with a blank", "", "10", true, " 5", " 5", "10", ""},
      {"emptied start keeps a usable duration", "5", "10", true, "", "", "10", ""},
      {"emptied start still corrects the duration", "5", "", true, "", "", "1", ""},
      {"duration 0", "100", "10", false, "0", "100", "0", ""},
      {"duration 01", "100", "10", false, "01", "100", "01", ""},
      {"duration 2.5", "100", "10", false, "2.5", "100", "2.5", ""},
      {"empty duration", "100", "10", false, "", "100", "", ""},
      {"duration after start 0", "0", "1", false, "300", "0", "300", "299"},
      {"duration without usable start", "x", "1", false, "300", "x", "300", ""},
      {"eleven-digit start", "", "1", true, "99999999999", "99999999999", "1", "99999999999"},
      {"forty-digit start", "", "1", true, kForty, kForty, "1", kForty},
      {"forty nines plus two", "", "2", true, nines, nines, "2", "1" + std::string(40, '0')},
      {"forty-digit duration", "0", "1", false, kForty, "0", kForty,
       "1234567890123456789012345678901234567889"},
      {"end beyond 32 bits", "2147483647", "1", false, "2", "2147483647", "2", "2147483648"},
  };
  for (const CascadeCase& row : cases) {
    SCOPED_TRACE(row.name);
    FrameFields fields;
    // Start goes first because SetStart turns an unusable duration into "1"; in the other order
    // "ab" would be gone before the edit under test.
    fields.SetStart(row.start);
    fields.SetDuration(row.duration);
    if (row.edit_start) {
      fields.SetStart(row.text);
    } else {
      fields.SetDuration(row.text);
    }
    EXPECT_EQ(fields.start(), row.expect_start);
    EXPECT_EQ(fields.duration(), row.expect_duration);
    EXPECT_EQ(fields.end(), row.expect_end);
  }
}

TEST(FrameFieldsTest, ClearEmptiesAllThree) {
  FrameFields fields;
  fields.SetStart("40");
  fields.SetDuration("7");
  // 40 + 7 - 1 = 46: the end must be filled first, or Clear would have nothing to prove.
  ASSERT_EQ(fields.end(), "46");
  fields.Clear();
  EXPECT_EQ(fields.start(), "");
  EXPECT_EQ(fields.duration(), "");
  EXPECT_EQ(fields.end(), "");
}

}  // namespace
}  // namespace padloom
