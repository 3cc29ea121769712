// Undo after another program changed the controller mask in the file: the bytes the step wrote
// may all be as it left them, but they are no longer the same players' words.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "HistoryFixture.h"
#include "movie/HistoryTexts.h"
#include "movie/MovieTexts.h"

namespace padloom::testing {
namespace {

struct MaskCase {
  const char* name;
  std::uint8_t mask;  // written over the movie's 0x03 (players 1 and 2)
};

void PrintTo(const MaskCase& row, std::ostream* out) {
  *out << row.name;
}

class HistoryLayoutTest : public HistoryFixture, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(HistoryLayoutTest, UndoRefusesAndWritesNothing) {
  OpenBuilt(SmvBuilder().Mask(0x03).FrameCount(200));
  Draw(1, {6});
  Insert("100", "20");
  ASSERT_TRUE(history->CanUndo());
  ASSERT_EQ(history->UndoText(), "Undo Insert frames 100-119");

  // Every word the Insert wrote stays; only the mask changes.
  Bytes changed = File();
  changed[smv_at::kMask] = GetParam().mask;
  WriteFileBytes(path, changed);

  prompts.ExpectTell(movie_texts::kChangedTitle,
                     history_texts::LayoutText("Insert frames 100-119", true));
  history->Undo();
  EXPECT_TRUE(SameImage(changed, File())) << "nothing is written";
  EXPECT_FALSE(history->CanUndo()) << "the step is dropped";
  EXPECT_FALSE(history->CanRedo());
  EXPECT_TRUE(movie.open());
}

INSTANTIATE_TEST_SUITE_P(MaskChanged, HistoryLayoutTest,
                         ::testing::Values(MaskCase{"Player2Gone", 0x01},
                                           MaskCase{"Player1Gone", 0x02},
                                           MaskCase{"Player2ForPlayer3", 0x05},
                                           MaskCase{"Players2And3", 0x06}),
                         [](const ::testing::TestParamInfo<MaskCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace padloom::testing
