// The window's edits of frames without widgets: what the Splice dialog says of a choice, and the
// refusals the edits tell before they write (no frames picked, text that is not frames, more
// frames than Copy takes, frames past the end).
#include <gtest/gtest.h>

#include <string>

#include "movie/FrameEditTexts.h"
#include "movie/MovieFixture.h"
#include "view/FrameEditing.h"
#include "view/FrameEditingTexts.h"
#include "view/FrameSelection.h"

namespace padloom::testing {
namespace {

namespace texts = frame_editing_texts;

TEST(SpliceSummaryTest, SaysWhatAChoiceWritesAndRefusesFramesPastTheEndOrBackwards) {
  struct Row {
    SpliceChoice choice;
    SpliceSummary summary;
  };
  // The last frame is 99. Ten frames written from 90 end on 99 and fit; from 91 they would end on
  // 100. An insert may start at 100, one past the last frame, but at 101 it would leave a gap.
  const Row rows[] = {
      {{{1, 3}, 50, false}, {texts::SpliceOverwriteSummary(3, 50, 52), true}},
      {{{0, 9}, 90, false}, {texts::SpliceOverwriteSummary(10, 90, 99), true}},  // to the end
      {{{0, 9}, 91, false}, {texts::SplicePastEndSummary(91, 100, 99), false}},
      {{{0, 9}, 100, true}, {texts::SpliceInsertSummary(10, 100), true}},  // after the last
      {{{0, 9}, 101, true}, {texts::SpliceInsertSummary(10, 101), false}},
      {{{5, 4}, 0, false}, {texts::kBackwards, false}},
  };
  for (const Row& row : rows) {
    const SpliceSummary summary = SummaryOf(row.choice, 99);
    EXPECT_EQ(summary.text, row.summary.text) << "at " << row.choice.at;
    EXPECT_EQ(summary.fits, row.summary.fits) << "at " << row.choice.at;
  }
}

class FrameEditingTest : public MovieFixture {
 protected:
  void SetUp() override {
    // A frame count of 199999 makes 200,000 frames, 0 to 199999, so the copy test can pick one
    // frame more than the limit and still stay inside the movie.
    path = Write(SmvBuilder().Mask(0x01).FrameCount(199999).Build());
    Open(path);
    ASSERT_TRUE(movie.open());
    // Compared with the file after refused edits, to show that they wrote nothing.
    before = ReadFileBytes(path);
  }
  FrameEditing& edits() { return editor.frame_edits; }

  std::string path;
  Bytes before;
};

TEST_F(FrameEditingTest, NothingPickedNothingCopiedAndTextThatIsNoFramesIsToldAndNotWritten) {
  EXPECT_FALSE(edits().Picked()) << "the fields hold no range yet";
  EXPECT_FALSE(edits().CopyFrames());
  // The text is a well-formed frame line, so the missing selection is the only reason left for
  // doing nothing.
  edits().ClickPaste("     0  <\n", false);
  edits().ClickDelete();
  EXPECT_EQ(prompts.shown().size(), 0u) << "without picked frames the items do nothing";

  SelectFrames(frames, {10, 10});
  prompts.ExpectTell(frame_edit_texts::kNotFramesTitle, frame_edit_texts::kNoFramesText);
  edits().ClickPaste("\n\n", false);
  prompts.ExpectTell(
      frame_edit_texts::kNotFramesTitle,
      frame_edit_texts::NotFrameLineText(2, "it does not begin with a frame number"));
  edits().ClickPaste("         0  <\nhello\n", true);
  EXPECT_EQ(ReadFileBytes(path), before);
}

TEST_F(FrameEditingTest, BlankFramesGoUpToTheLargestFrameCount) {
  // 2^31 does not fit a 32-bit int, hence the 64-bit type: 2147483648 - 200000 = 2147283648.
  EXPECT_EQ(edits().MostBlankFrames(), std::int64_t{2147483648} - 200000)
      << "frames 0 to 2^31 - 1 at the most, of which the movie holds 200,000";
}

TEST_F(FrameEditingTest, CopyTakesAHundredThousandFramesAtMostAndAPastePastTheEndWritesNothing) {
  // Ranges include both ends, so this one holds exactly the limit, and the text has one line for
  // each frame.
  SelectFrames(frames, {0, texts::kMostCopiedFrames - 1});
  const std::optional<std::string> text = edits().CopyFrames();
  ASSERT_TRUE(text);
  EXPECT_EQ(std::count(text->begin(), text->end(), '\n'), texts::kMostCopiedFrames);

  SelectFrames(frames, {0, texts::kMostCopiedFrames});
  prompts.ExpectTell(texts::kCopyTitle, texts::TooManyToCopyText(texts::kMostCopiedFrames + 1));
  EXPECT_FALSE(edits().CopyFrames());

  // Two lines pasted at frame 199999 would need a frame 200000. The picked frame sets the target,
  // not the numbers 0 and 1 in the text.
  SelectFrames(frames, {199999, 199999});
  prompts.ExpectTell(frame_edit_texts::kPastEndTitle,
                     frame_edit_texts::PastEndText(199999, 200000, 199999));
  edits().ClickPaste("    0  <\n    1  <\n", false);
  EXPECT_EQ(ReadFileBytes(path), before) << "a paste past the end writes no frame";
}

}  // namespace
}  // namespace padloom::testing
