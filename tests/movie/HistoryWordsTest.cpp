// The history keeps an Insert's replaced words packed, beside the word it repeats or the words of
// a source that changes: Undo and Redo give back exactly the bytes the Insert changed, whatever
// the players, and nothing else, whatever another program wrote beside them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "HistoryFixture.h"
#include "grid/WordSource.h"
#include "movie/Insert.h"
#include "support/ChangingWords.h"

namespace padloom::testing {
namespace {

namespace texts = movie_texts;

// The word that the grid's Button A (column 6) gives.
constexpr std::uint16_t kButtonA = 0x0080;
// What another program writes.
constexpr std::uint16_t kTheirs = 0x0A0A;

using HistoryWordsTest = HistoryFixture;

// Every number of players a movie can hold, and players apart in the mask, so that the written
// slots are not the players' numbers. Each row writes some of the players, over two chunks of
// Insert for the longer movies; another program then rewrites a word of a player not written and
// a byte of a written word that the Insert left as it was. Undo gives back the written words and
// keeps the other program's bytes; Redo writes the Insert's words again.
TEST_F(HistoryWordsTest, UndoAndRedoChangeOnlyTheWrittenWordsForAnyPlayers) {
  struct Row {
    const char* name;
    std::uint8_t mask;
    std::vector<int> written;  // the players checked
    std::int32_t frame_count;
    bool changing;  // a source whose words change from frame to frame, else Button A
  };
  const Row rows[] = {
      {"one player of one", 0x01, {1}, 600'000, false},
      {"one player of two", 0x03, {2}, 300'000, false},
      {"players 1 and 3 of three", 0x07, {1, 3}, 200'000, false},
      {"players 3 and 5 held, 5 written", 0x14, {5}, 1000, false},
      {"three of four, changing words", 0x0F, {1, 2, 4}, 150'000, true},
      {"four of five", 0x1F, {1, 2, 3, 5}, 120'000, false},
      {"all five, changing words", 0x1F, {1, 2, 3, 4, 5}, 120'000, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Words with a high byte of 1: Button A changes only their high byte, but in every third
    // frame, where it changes both.
    OpenBuilt(SmvBuilder()
                  .Mask(row.mask)
                  .FrameCount(row.frame_count)
                  .PlayerWords([](std::int64_t frame, int) {
                    return static_cast<std::uint16_t>(frame % 3 == 0 ? 0x01A0 : 0x0180);
                  }));
    const Bytes before = File();
    PlayerSet players{};
    for (const int player : row.written) {
      players[static_cast<std::size_t>(player - 1)] = true;
    }
    const FrameRange range{5, row.frame_count - 3};
    if (row.changing) {
      ASSERT_EQ(padloom::Insert(movie, range, ChangingWords(players)).kind,
                InsertResult::Kind::kWritten);
    } else {
      for (int player = 1; player <= kPlayers; ++player) {
        grid.SetChecked(player, players[static_cast<std::size_t>(player - 1)]);
        if (players[static_cast<std::size_t>(player - 1)]) {
          Draw(player, {6});
        }
      }
      Insert(std::to_string(range.first), std::to_string(range.Count()));
    }
    const Bytes inserted = File();
    for (const int player : row.written) {
      const int slot = movie.layout().SlotOf(player);
      const std::uint16_t word = row.changing ? Changing(player, range.first) : kButtonA;
      ASSERT_EQ(SmvBuilder::WordAt(inserted, range.first, slot), word);
    }
    ASSERT_TRUE(history->CanUndo());

    // Another program writes a word of a slot not written, when there is one, and the low byte of
    // the first written word, which Button A did not change.
    Bytes changed = inserted;
    const std::int64_t frame = range.first + 2;  // 7: Button A changed only the high byte there
    const int first_slot = movie.layout().SlotOf(row.written.front());
    int other_slot = -1;  // the first slot not written, when there is one
    for (int slot = movie.layout().ControllerCount - 1; slot >= 0; --slot) {
      if (!players[static_cast<std::size_t>(movie.layout().slot_players[slot] - 1)]) {
        other_slot = slot;
      }
    }
    const bool other = other_slot >= 0;
    if (other) {
      SmvBuilder::PutWord(changed, frame, other_slot, kTheirs);
    }
    if (!row.changing) {
      changed[SmvBuilder::WordOffsetIn(changed, frame, first_slot)] = 0x11;
    }
    WriteFileBytes(path, changed);

    history->Undo();
    ASSERT_FALSE(history->CanUndo()) << "the Undo went through";
    Bytes undone = before;
    if (other) {
      SmvBuilder::PutWord(undone, frame, other_slot, kTheirs);
    }
    if (!row.changing) {
      undone[SmvBuilder::WordOffsetIn(undone, frame, first_slot)] = 0x11;
    }
    EXPECT_TRUE(SameImage(undone, File())) << "only the bytes the Insert changed went back";

    history->Redo();
    ASSERT_TRUE(history->CanUndo()) << "the Redo went through";
    EXPECT_TRUE(SameImage(changed, File())) << "the Insert's bytes again, the others' stay";
    commands.ClickOpen(chooser);
    grid.Reset();
  }
}

// A source whose words change from frame to frame: the step keeps the words written, and another
// program that changes one of them stops the Undo before it writes anything.
TEST_F(HistoryWordsTest, AChangingSourceIsUndoneAndGuarded) {
  OpenBuilt(SmvBuilder().Mask(0x07).FrameCount(1000));
  const Bytes before = File();
  ChangingWords source(PlayerSet{true, false, true, false, false});
  ASSERT_EQ(padloom::Insert(movie, FrameRange{100, 899}, source).kind,
            InsertResult::Kind::kWritten);
  const Bytes inserted = File();
  history->Undo();
  EXPECT_TRUE(SameImage(before, File()));
  history->Redo();
  EXPECT_TRUE(SameImage(inserted, File()));

  Bytes changed = inserted;
  SmvBuilder::PutWord(changed, 700, 2, kTheirs);
  WriteFileBytes(path, changed);
  prompts.ExpectTell(texts::kChangedTitle,
                     history_texts::ChangedText("frame 700", "Insert frames 100-899", true));
  history->Undo();
  EXPECT_TRUE(SameImage(changed, File())) << "nothing is written";
  EXPECT_FALSE(history->CanUndo());
}

// Resets that an Insert of some players made whole: Undo gives them back whole, Redo makes them
// whole again, and a word of a player not written that another program set in a reset frame
// stops the Undo.
TEST_F(HistoryWordsTest, ResetsMadeWholeAreGivenBack) {
  // Five players over two chunks of Insert; resets on both sides of the chunk edge and an almost
  // reset (one word 0xFFFF among others) that stays as it is.
  constexpr std::int64_t kEdge = 5 + static_cast<std::int64_t>(kInsertChunkBytes) / 10;
  SmvBuilder builder = SmvBuilder().Mask(0x1F).FrameCount(150'000);
  for (const std::int64_t frame : {std::int64_t{6}, kEdge - 1, kEdge, std::int64_t{149'999}}) {
    builder.Reset(frame);
  }
  builder.Word(40, 1, 0xFFFF);
  OpenBuilt(builder);
  const Bytes before = File();
  grid.SetChecked(2, false);
  grid.SetChecked(4, false);
  Draw(1, {6});
  Range("5", "149996");
  prompts.ExpectAsk(texts::kOverwriteResetTitle, texts::OverwriteResetText(4, 6), true);
  insertion.ClickInsert();
  ASSERT_TRUE(prompts.AllShown());
  const Bytes inserted = File();
  for (const std::int64_t frame : {std::int64_t{6}, kEdge - 1, kEdge, std::int64_t{149'999}}) {
    EXPECT_EQ(SmvBuilder::WordAt(inserted, frame, 1), 0) << "the reset of " << frame << " went";
    EXPECT_EQ(SmvBuilder::WordAt(inserted, frame, 3), 0);
  }
  EXPECT_EQ(SmvBuilder::WordAt(inserted, 40, 1), 0xFFFF) << "an almost reset is no reset";

  history->Undo();
  EXPECT_TRUE(SameImage(before, File())) << "every reset is back whole";
  history->Redo();
  EXPECT_TRUE(SameImage(inserted, File()));

  Bytes changed = inserted;
  SmvBuilder::PutWord(changed, kEdge, 3, kTheirs);
  WriteFileBytes(path, changed);
  prompts.ExpectTell(
      texts::kChangedTitle,
      history_texts::ChangedText("frame " + std::to_string(kEdge), "Insert frames 5-150000", true));
  history->Undo();
  EXPECT_TRUE(SameImage(changed, File())) << "nothing is written";
}

}  // namespace
}  // namespace padloom::testing
