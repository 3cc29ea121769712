/*
 * Checks how clicks, drags and steps in a list of frames become a picked range and a new top row,
 * and when a range held by the fields scrolls the view. Two tables of cases each run through one
 * parameterised body, which first brings a fresh picker into the state the case starts from and
 * then makes the one call under test. The picker carries its anchor, its cursor and the range last
 * picked or shown from call to call, so the order of calls within a case matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "view/FramePicker.h"

namespace padloom {
namespace {

// What a pick asks for, in words, so that a failure shows both sides readably.
std::string Described(const FramePick& pick) {
  // Range and top can each be missing on their own: Selects(97, 102, 97) reads "select 97-102,
  // show from 97", and kPicksNothing reads "select nothing, show where it is".
  std::string text = "select ";
  text += pick.range ? std::to_string(pick.range->first) + "-" + std::to_string(pick.range->last)
                     : "nothing";
  text += ", show ";
  text += pick.top ? "from " + std::to_string(*pick.top) : "where it is";
  return text;
}

// A view of 20 whole rows from frame 100 over a movie of 3001 rows (frames 0 to 3000).
constexpr ViewPosition kView{100, 20, 3001};
// The same view scrolled to its end: the last frame on its last whole row.
constexpr ViewPosition kAtEnd{2981, 20, 3001};
// A movie of 8 rows in a view that could show 20.
constexpr ViewPosition kShort{0, 20, 8};
// There is no frame to land on here, so steps and drags must do nothing, even with an anchor set.
constexpr ViewPosition kEmpty{0, 20, 0};

// A gesture, as the window hands it over.
struct Gesture {
  enum class Kind { kClick, kDrag, kStep } kind;
  std::int64_t value;  // the frame clicked, the table row dragged over or the rows stepped
  bool extend;
};

constexpr Gesture Click(std::int64_t frame, bool extend = false) {
  return {Gesture::Kind::kClick, frame, extend};
}
// The row counts from the top of the view, not from frame 0: in kView row 6 is frame 106. Rows
// below 0 or past 19, the last whole row, lie beyond the edges and scroll.
constexpr Gesture Drag(std::int64_t row) {
  return {Gesture::Kind::kDrag, row, false};
}
constexpr Gesture Step(std::int64_t rows, bool extend = false) {
  return {Gesture::Kind::kStep, rows, extend};
}

// A picked range's ends: where it started and where it ends now; -1 before the first pick.
struct Picked {
  // The anchor may be the larger end: a pick made from 106 up to 102 is {106, 102}, though its
  // range is 102-106. A later Shift gesture keeps the anchor and moves the other end.
  std::int64_t anchor;
  std::int64_t cursor;
};
constexpr Picked kNothingPicked{-1, -1};
constexpr std::nullopt_t kNone = std::nullopt;

// One gesture with all that decides its outcome. The state afterwards is given even where nothing
// is picked, so a gesture that gives no range but moves the anchor or cursor still fails.
struct PickCase {
  const char* name;
  Picked before;
  // These may differ from the picked range, and then they win over the anchor: with anchor 102 and
  // fields 110-112, a Shift+click on 115 gives 110-115.
  std::optional<FrameRange> fields;  // what the fields hold when the gesture comes
  ViewPosition view;
  Gesture gesture;
  FramePick expected;
  Picked after;
};

// GoogleTest finds this through the type's namespace and prints the name of a failed case instead
// of the struct's bytes.
void PrintTo(const PickCase& c, std::ostream* out) {
  *out << c.name;
}

class FramePickerTest : public ::testing::TestWithParam<PickCase> {};

TEST_P(FramePickerTest, GivesTheRangeTheTopAndTheNewAnchorAndCursor) {
  const PickCase& c = GetParam();
  FramePicker picker;
  if (c.before.anchor >= 0) {
    // A click on the anchor, then a Shift+click on the cursor, as the user would pick them.
    picker.Click(c.before.anchor, false, kNone);
    if (c.before.cursor != c.before.anchor) {
      // The range passed must contain the anchor. Without one, a Shift+click picks the clicked
      // frame alone and moves the anchor there, and the case would start from the wrong state.
      picker.Click(c.before.cursor, true, FrameRange{c.before.anchor, c.before.anchor});
    }
  }
  ASSERT_EQ(picker.anchor(), c.before.anchor);
  ASSERT_EQ(picker.cursor(), c.before.cursor);

  FramePick pick;
  // A click gets no view, as its frame is already known. A drag gets no fields and goes on from
  // the picker's own anchor. A step needs both, to find its start and to keep the cursor in sight.
  switch (c.gesture.kind) {
    case Gesture::Kind::kClick:
      pick = picker.Click(c.gesture.value, c.gesture.extend, c.fields);
      break;
    case Gesture::Kind::kDrag:
      pick = picker.DragTo(c.gesture.value, c.view);
      break;
    case Gesture::Kind::kStep:
      pick = picker.Step(c.gesture.value, c.gesture.extend, c.fields, c.view);
      break;
  }
  EXPECT_EQ(Described(pick), Described(c.expected));
  // The range is ordered and cannot tell which end is the anchor, so both ends are checked by
  // themselves.
  EXPECT_EQ(picker.anchor(), c.after.anchor);
  EXPECT_EQ(picker.cursor(), c.after.cursor);
}

constexpr bool kShift = true;

// The frames picked, and the top to show (none: the view stays).
constexpr FramePick Selects(std::int64_t first, std::int64_t last,
                            std::optional<std::int64_t> top = kNone) {
  return {FrameRange{first, last}, top};
}
// Not the only answer without a range: a drag past the bottom with the cursor already on the last
// frame picks nothing but still gives a top.
constexpr FramePick kPicksNothing{kNone, kNone};

// The whole rows of kView, 0 to 19, are frames 100 to 119. Drag(22) is 3 rows past row 19, so the
// top becomes 103 and the cursor 122, on the new last row. At the movie's end the top is held at
// 3001 - 20 = 2981. A step scrolls just far enough: from 119 to 120 the top becomes 120 - 19 =
// 101. It starts from the cursor if the fields contain it, else from their first frame, else from
// the top row.
INSTANTIATE_TEST_SUITE_P(
    Gestures, FramePickerTest,
    ::testing::Values(
        PickCase{"ClickPicksTheFrame", kNothingPicked, kNone, kView, Click(105), Selects(105, 105),
                 Picked{105, 105}},
        PickCase{"ClickStartsAgainWhateverTheFieldsHold", Picked{102, 106}, FrameRange{102, 106},
                 kView, Click(110), Selects(110, 110), Picked{110, 110}},
        PickCase{"ClickWhereNoFrameIsPicksNothing", Picked{105, 105}, FrameRange{105, 105}, kView,
                 Click(-1), kPicksNothing, Picked{105, 105}},
        PickCase{"ShiftClickExtendsFromAnAnchorInsideTheFields", Picked{102, 106},
                 FrameRange{102, 106}, kView, Click(109, kShift), Selects(102, 109),
                 Picked{102, 109}},
        PickCase{"ShiftClickAboveTheAnchorEndsTheRangeThere", Picked{106, 102},
                 FrameRange{102, 106}, kView, Click(100, kShift), Selects(100, 106),
                 Picked{106, 100}},
        PickCase{"ShiftClickWithTheAnchorOutsideTheFieldsStartsAtTheirFirstFrame", Picked{102, 106},
                 FrameRange{110, 112}, kView, Click(115, kShift), Selects(110, 115),
                 Picked{110, 115}},
        PickCase{"ShiftClickBeforeAnyPickStartsAtTheFieldsFirstFrame", kNothingPicked,
                 FrameRange{50, 60}, kView, Click(105, kShift), Selects(50, 105), Picked{50, 105}},
        PickCase{"ShiftClickWithoutARangeInTheFieldsPicksTheFrame", Picked{102, 102}, kNone, kView,
                 Click(108, kShift), Selects(108, 108), Picked{108, 108}},
        PickCase{"DragExtendsFromTheAnchor", Picked{102, 102}, FrameRange{102, 102}, kView, Drag(6),
                 Selects(102, 106), Picked{102, 106}},
        PickCase{"DragAboveTheAnchorEndsTheRangeThere", Picked{102, 106}, FrameRange{102, 106},
                 kView, Drag(0), Selects(100, 102), Picked{102, 100}},
        PickCase{"DragOverTheCursorsRowChangesNothing", Picked{102, 106}, FrameRange{102, 106},
                 kView, Drag(6), kPicksNothing, Picked{102, 106}},
        PickCase{"DragBeforeAnyClickDoesNothingNotEvenPastTheEdge", kNothingPicked, kNone, kView,
                 Drag(-3), kPicksNothing, kNothingPicked},
        PickCase{"DragPastTheTopScrollsARowForEachRowBeyond", Picked{102, 102},
                 FrameRange{102, 102}, kView, Drag(-3), Selects(97, 102, 97), Picked{102, 97}},
        PickCase{"DragPastTheTopStopsAtFrame0", Picked{5, 5}, FrameRange{5, 5},
                 ViewPosition{1, 20, 3001}, Drag(-4), Selects(0, 5, 0), Picked{5, 0}},
        PickCase{"DragPastTheBottomScrollsARowForEachRowBeyond", Picked{102, 102},
                 FrameRange{102, 102}, kView, Drag(22), Selects(102, 122, 103), Picked{102, 122}},
        PickCase{"DragPastTheBottomAtTheEndStopsAtTheLastFrame", Picked{2990, 2990},
                 FrameRange{2990, 2990}, kAtEnd, Drag(25), Selects(2990, 3000, 2981),
                 Picked{2990, 3000}},
        PickCase{"DragPastTheBottomOnTheLastFramePicksNothingNew", Picked{2990, 3000},
                 FrameRange{2990, 3000}, kAtEnd, Drag(25), FramePick{kNone, 2981},
                 Picked{2990, 3000}},
        PickCase{"DragBelowTheRowsOfAShortMovieMeansItsLastFrame", Picked{2, 2}, FrameRange{2, 2},
                 kShort, Drag(12), Selects(2, 7), Picked{2, 7}},
        PickCase{"DragPastTheBottomOfAShortMovieMeansItsLastFrame", Picked{2, 2}, FrameRange{2, 2},
                 kShort, Drag(30), Selects(2, 7, 0), Picked{2, 7}},
        PickCase{"StepMovesTheCursorAndPicksItsFrameAlone", Picked{105, 106}, FrameRange{105, 106},
                 kView, Step(1), Selects(107, 107), Picked{107, 107}},
        PickCase{"ShiftStepExtendsFromTheAnchor", Picked{105, 106}, FrameRange{105, 106}, kView,
                 Step(1, kShift), Selects(105, 107), Picked{105, 107}},
        PickCase{"ShiftStepUpPastTheAnchorEndsTheRangeThere", Picked{105, 105},
                 FrameRange{105, 105}, kView, Step(-1, kShift), Selects(104, 105),
                 Picked{105, 104}},
        PickCase{"ShiftStepBeforeAnyPickPicksOneFrame", kNothingPicked, FrameRange{110, 112}, kView,
                 Step(1, kShift), Selects(111, 111), Picked{111, 111}},
        PickCase{"StepWithTheCursorOutsideTheFieldsGoesOnFromTheirFirstFrame", Picked{105, 105},
                 FrameRange{110, 112}, kView, Step(-1), Selects(109, 109), Picked{109, 109}},
        PickCase{"StepWithoutARangeInTheFieldsGoesOnFromTheTopRow", Picked{105, 105}, kNone, kView,
                 Step(1), Selects(101, 101), Picked{101, 101}},
        PickCase{"StepAboveTheTopRowScrollsToTheCursor", Picked{100, 100}, FrameRange{100, 100},
                 kView, Step(-1), Selects(99, 99, 99), Picked{99, 99}},
        PickCase{"StepBelowTheLastWholeRowScrollsTheCursorOntoIt", Picked{119, 119},
                 FrameRange{119, 119}, kView, Step(1), Selects(120, 120, 101), Picked{120, 120}},
        PickCase{"StepToAFarRangeScrollsToIt", Picked{105, 105}, FrameRange{2000, 2000}, kView,
                 Step(1), Selects(2001, 2001, 1982), Picked{2001, 2001}},
        PickCase{"StepDownStopsAtTheLastFrame", Picked{3000, 3000}, FrameRange{3000, 3000}, kAtEnd,
                 Step(1), Selects(3000, 3000), Picked{3000, 3000}},
        PickCase{"ShiftStepDownStopsAtTheLastFrame", Picked{2995, 3000}, FrameRange{2995, 3000},
                 kAtEnd, Step(1, kShift), Selects(2995, 3000), Picked{2995, 3000}},
        PickCase{"StepUpStopsAtFrame0", Picked{0, 0}, FrameRange{0, 0}, ViewPosition{0, 20, 3001},
                 Step(-1), Selects(0, 0), Picked{0, 0}},
        PickCase{"StepInAnEmptyMovieDoesNothing", kNothingPicked, kNone, kEmpty, Step(1),
                 kPicksNothing, kNothingPicked},
        PickCase{"DragInAnEmptyMovieDoesNothing", Picked{0, 0}, kNone, kEmpty, Drag(3),
                 kPicksNothing, Picked{0, 0}}),
    [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

struct FollowCase {
  const char* name;
  std::function<void(FramePicker&)> before;  // what happened before the fields changed
  std::optional<FrameRange> fields;
  std::optional<std::int64_t> top;  // the top to show; none: the view stays
};

void PrintTo(const FollowCase& c, std::ostream* out) {
  *out << c.name;
}

class FramePickerFollowTest : public ::testing::TestWithParam<FollowCase> {};

// The fields also change because of a pick, and scrolling then would move the view away from the
// user's own gesture. So the picker gives no top for the range it last picked or showed.
TEST_P(FramePickerFollowTest, ScrollsOnlyToARangeTheViewHasNotShown) {
  const FollowCase& c = GetParam();
  FramePicker picker;
  c.before(picker);
  EXPECT_EQ(picker.Follow(c.fields, kView), c.top);
}

// A new range out of view gets three rows above its first frame: 500 gives 497 and 800 gives 797.
// A new range in view gives the present top, 100, which differs from no top at all, the answer for
// an empty or already known range.
INSTANTIATE_TEST_SUITE_P(
    Fields, FramePickerFollowTest,
    ::testing::Values(FollowCase{"ANewRangeOutOfViewIsScrolledTo", [](FramePicker&) {},
                                 FrameRange{500, 502}, 497},
                      FollowCase{"ANewRangeInViewKeepsTheTop", [](FramePicker&) {},
                                 FrameRange{105, 106}, 100},
                      FollowCase{"NoRangeLeavesTheView", [](FramePicker&) {}, kNone, kNone},
                      FollowCase{"TheRangeShownLastLeavesTheView",
                                 [](FramePicker& picker) {
                                   picker.Follow(FrameRange{500, 502}, kView);
                                 },
                                 FrameRange{500, 502}, kNone},
                      FollowCase{"TheRangeJustPickedLeavesTheView",
                                 [](FramePicker& picker) { picker.Click(500, false, kNone); },
                                 FrameRange{500, 500}, kNone},
                      FollowCase{"ARangePickedPastTheEdgeLeavesTheView",
                                 [](FramePicker& picker) {
                                   // Row -40 is frame 100 - 40 = 60, so the picked range is
                                   // 60-102, the same as the fields. kView still starts at 100, so
                                   // only the remembered pick keeps frame 60 from being scrolled
                                   // to.
                                   picker.Click(102, false, kNone);
                                   picker.DragTo(-40, kView);
                                 },
                                 FrameRange{60, 102}, kNone},
                      FollowCase{"ARangeEmptiedAndTypedAgainLeavesTheView",
                                 [](FramePicker& picker) {
                                   // Emptying the fields must not erase the remembered range, or
                                   // typing the same one again would scroll.
                                   picker.Follow(FrameRange{500, 502}, kView);
                                   picker.Follow(kNone, kView);
                                 },
                                 FrameRange{500, 502}, kNone},
                      FollowCase{"AnotherRangeAfterOneShownIsScrolledTo",
                                 [](FramePicker& picker) {
                                   picker.Follow(FrameRange{500, 502}, kView);
                                 },
                                 FrameRange{800, 800}, 797},
                      FollowCase{"AfterForgetTheSameRangeIsScrolledToAgain",
                                 [](FramePicker& picker) {
                                   // Without Forget this would be the case of a range just picked,
                                   // which gives no top.
                                   picker.Click(500, false, kNone);
                                   picker.Forget();
                                 },
                                 FrameRange{500, 500}, 497}),
    [](const ::testing::TestParamInfo<FollowCase>& info) { return std::string(info.param.name); });

TEST(FramePickerForgetTest, ForgettingDropsTheAnchorSoThatADragPicksNothing) {
  FramePicker picker;
  picker.Click(105, false, std::nullopt);
  ASSERT_TRUE(picker.DragTo(8, kView).range) << "a drag from a kept anchor picks";
  picker.Forget();
  EXPECT_EQ(picker.anchor(), -1);
  EXPECT_EQ(picker.cursor(), -1);
  // Row 9 rather than 8 again: a drag over the cursor's own row picks nothing even with an anchor,
  // and would hide a Forget that had kept it.
  EXPECT_EQ(Described(picker.DragTo(9, kView)), "select nothing, show where it is");
}

}  // namespace
}  // namespace padloom
