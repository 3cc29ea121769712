#include <gtest/gtest.h>

#include "HistoryFixture.h"
#include "grid/ControllerWord.h"
#include "movie/InsertMode.h"
#include "movie/MovieTexts.h"

namespace padloom::testing {
namespace {

class HistoryBoundTest : public HistoryFixture {
 protected:
  // Chooses `mode` and autofire of `press` frames pressed and `release` released (none for 0), as
  // the Insert menu does.
  void ChooseMode(InsertMode mode, int press, int release) {
    insertion.choices().SetMode(mode);
    if (press > 0) {
      ASSERT_TRUE(insertion.choices().SetAutofire(press, release));
    } else {
      insertion.choices().ClearAutofire();
    }
  }
  // Undo gives back `before`, Redo `after` and Undo `before` again, byte for byte.
  void ExpectUndoneAndRedoneToTheByte(const Bytes& before, const Bytes& after) {
    history->Undo();
    EXPECT_TRUE(SameImage(before, File())) << "undone";
    history->Redo();
    EXPECT_TRUE(SameImage(after, File())) << "redone";
    history->Undo();
    EXPECT_TRUE(SameImage(before, File())) << "undone again";
  }
};

// The history keeps at most its bound: past it the oldest steps go, a step bigger than the bound
// is not kept at all (and only it goes), and the Undo item says so.
TEST_F(HistoryBoundTest, OldestStepsGoFirstAndTheMenuSaysSo) {
  OpenBuilt(SmvBuilder().Mask(0x01).FrameCount(3000));
  Draw(1, {6});
  // What one Insert of ten frames costs to keep: every name below is as long as this one's.
  Insert("10", "10");
  const std::size_t step = history->kept_bytes();
  ASSERT_GT(step, 40u) << "ten words found and ten written, and their bookkeeping";
  history->Undo();
  ASSERT_TRUE(FileAsExpected());

  UseBound(3 * step + step / 2);
  Bytes after_two;
  for (const char* start : {"10", "20", "30", "40", "50"}) {
    Insert(start, "10");
    EXPECT_LE(history->kept_bytes(), 3 * step + step / 2);
    if (std::string(start) == "20") {
      after_two = File();
    }
  }
  EXPECT_EQ(history->kept_bytes(), 3 * step) << "three steps fit";
  EXPECT_EQ(history->UndoText(), "Undo Insert frames 50-59 (older steps dropped)");
  for (int undo = 0; undo < 3; ++undo) {
    ASSERT_TRUE(history->CanUndo());
    history->Undo();
  }
  EXPECT_TRUE(SameImage(after_two, File())) << "the three newest steps are undone, no more";
  EXPECT_FALSE(history->CanUndo());
  EXPECT_EQ(history->UndoText(), "Undo (older steps dropped)");
  EXPECT_EQ(history->RedoText(), "Redo Insert frames 30-39");

  // A new step drops what could be redone; it stays undoable through a step too big to keep.
  Draw(1, {7});
  const Bytes before_small = File();
  Insert("60", "10");
  EXPECT_FALSE(history->CanRedo()) << "a new step drops what could be redone";
  EXPECT_EQ(history->kept_bytes(), step);
  EXPECT_EQ(history->UndoText(), "Undo Insert frames 60-69 (older steps dropped)");

  // Two thousand frames: more than the bound alone. It drops only itself.
  const Bytes before_big = File();
  Insert("1000", "2000");
  EXPECT_FALSE(SameImage(before_big, File())) << "the step was written all the same";
  EXPECT_TRUE(history->CanUndo()) << "the step before the big one stays";
  EXPECT_EQ(history->kept_bytes(), step) << "nothing of the big step is kept";
  EXPECT_EQ(history->UndoText(), "Undo (Insert frames 1000-2999 was too big to keep)");
  Bytes small_undone = File();
  for (std::int64_t frame = 60; frame <= 69; ++frame) {
    SmvBuilder::PutWord(small_undone, frame, 0, SmvBuilder::WordAt(before_small, frame, 0));
  }
  history->Undo();
  EXPECT_TRUE(SameImage(small_undone, File()))
      << "the small step is undone and the big one's words stay";
  EXPECT_FALSE(history->CanUndo());
  EXPECT_EQ(history->UndoText(), "Undo (older steps dropped)");
  EXPECT_EQ(history->RedoText(), "Redo Insert frames 60-69");

  commands.ClickOpen(chooser);
  EXPECT_EQ(history->UndoText(), "Undo") << "a closed movie's history has dropped nothing";
}

// An Insert whose replaced words alone would be more than the bound is let go before it writes:
// the history reads nothing for it, the step before it stays, and the whole range is written.
TEST_F(HistoryBoundTest, ATooBigInsertDropsOnlyItself) {
  // 1,200,000 frames of one player: 2.4 MB of words, three chunks of Insert.
  OpenBuilt(SmvBuilder().Mask(0x01).FrameCount(1199999));
  Draw(1, {6});
  UseBound(2 * kInsertChunkBytes);
  Insert("0", "10");
  const std::size_t small = history->kept_bytes();
  ASSERT_TRUE(history->CanUndo());
  Insert("10", "1199990");
  EXPECT_EQ(history->kept_bytes(), small) << "nothing of the big step is kept";
  EXPECT_EQ(history->UndoText(), "Undo (Insert frames 10-1199999 was too big to keep)");
  ExpectWords(0, 1199999, 0, 0x0080);
  EXPECT_TRUE(FileAsExpected()) << "the whole range was written";

  Bytes small_undone = File();
  const Bytes original = built.Build();
  for (std::int64_t frame = 0; frame <= 9; ++frame) {
    SmvBuilder::PutWord(small_undone, frame, 0, SmvBuilder::WordAt(original, frame, 0));
  }
  history->Undo();
  EXPECT_TRUE(SameImage(small_undone, File())) << "the step before the big one is undone";
  EXPECT_EQ(history->kept_bytes(), small) << "the undone step waits to be redone";
}

// A too-big step that wrote over an older step's words leaves that step undoable no more, and the
// refusal names it beside another program: the history cannot tell which of them it was.
TEST_F(HistoryBoundTest, AnOlderStepOverwrittenByATooBigOneNamesItWhenItCannotBeUndone) {
  OpenBuilt(SmvBuilder().Mask(0x01).FrameCount(3000));
  Draw(1, {6});
  UseBound(4000);
  Insert("10", "10");
  ASSERT_TRUE(history->CanUndo());
  Draw(1, {7});
  Insert("0", "3001");
  ASSERT_EQ(history->UndoText(), "Undo (Insert frames 0-3000 was too big to keep)");
  const Bytes before = File();
  // The first byte the small step changed that now holds neither of its values: frames 10 to 15
  // kept their high bytes (0x00 before and after), frame 16's went from 0x01 to 0x00.
  prompts.ExpectTell(movie_texts::kChangedTitle,
                     history_texts::ChangedByDroppedText("frame 16", "Insert frames 10-19",
                                                         "Insert frames 0-3000"));
  history->Undo();
  EXPECT_TRUE(prompts.AllShown());
  EXPECT_TRUE(SameImage(before, File())) << "nothing was written";
  EXPECT_FALSE(history->CanUndo());
}

// A step costs what it changed, not the bytes its writes covered: words that an Insert writes
// again unchanged, and the words of players it leaves alone, are not kept.
TEST_F(HistoryBoundTest, OnlyChangedBytesAreKept) {
  // Player 1 holds A in every frame but 150 to 154; the four other players hold no input.
  OpenBuilt(SmvBuilder().Mask(0x1F).FrameCount(300).PlayerWords([](std::int64_t frame, int player) {
    return static_cast<std::uint16_t>(player == 1 && (frame < 150 || frame > 154) ? 0x0080 : 0);
  }));
  for (int player = 2; player <= 5; ++player) {
    grid.SetChecked(player, false);
  }
  Draw(1, {6});
  Insert("0", "150");
  EXPECT_FALSE(history->CanUndo()) << "A written over A changes nothing";
  EXPECT_EQ(history->kept_bytes(), 0u);

  Insert("0", "300");
  EXPECT_TRUE(history->CanUndo());
  EXPECT_LT(history->kept_bytes(), 300u) << "five changed words, not 300 frames of five words";
  history->Undo();
  EXPECT_TRUE(FileAsExpected());
}

// Add, Remove and autofire with a picture leave words that follow from the words they replace:
// a step keeps only those, so that one over twice as many frames as the bound holds in words
// written and replaced together is still kept, and undone and redone to the byte.
TEST_F(HistoryBoundTest, AddRemoveAndAutofireKeepOnlyTheReplacedWords) {
  struct Row {
    const char* name;
    InsertMode mode;
    bool autofire;
  };
  const Row rows[] = {
      {"add", InsertMode::kAdd, false},
      {"remove", InsertMode::kRemove, false},
      {"autofire 2 on 3 off", InsertMode::kReplace, true},
      {"add, autofire 2 on 3 off", InsertMode::kAdd, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (movie.open()) {
      commands.ClickOpen(chooser);  // Close, as the button is while a movie is open
    }
    // Player 1 and 2 of 20,000 frames with changing input and a reset at frame 5,000.
    OpenBuilt(SmvBuilder().Mask(0x03).FrameCount(19999).Reset(5000));
    grid.SetChecked(2, false);
    Draw(1, {6, 14});
    ASSERT_NO_FATAL_FAILURE(ChooseMode(row.mode, row.autofire ? 2 : 0, row.autofire ? 3 : 0));
    // The replaced words of player 1 (40,000 bytes) fit, with them the words written would not.
    UseBound(60000);
    const Bytes before = File();
    prompts.ExpectAsk(movie_texts::kOverwriteResetTitle, movie_texts::OverwriteResetText(1, 5000),
                      true);
    Insert("0", "20000");
    const Bytes after = File();
    ASSERT_NE(after, before);
    ASSERT_TRUE(history->CanUndo()) << "the step fits in the bound";
    EXPECT_LE(history->kept_bytes(), 60000u);
    ExpectUndoneAndRedoneToTheByte(before, after);
  }
}

// Where Add, Remove or autofire change only a few of the frames they cover (the words hold
// already what the mode leaves), the step keeps only those frames, listed, and still gives back
// every word: a frame left out of the list would not be undone.
TEST_F(HistoryBoundTest, AModeThatChangesFewFramesKeepsOnlyThose) {
  const auto row = static_cast<std::uint16_t>(ColumnBit(6) | ColumnBit(14));
  struct Row {
    const char* name;
    InsertMode mode;
    int press;  // 0: no autofire
    int release;
    // Player 1's word at a frame before the Insert.
    std::uint16_t (*word)(std::int64_t frame, std::uint16_t row);
    bool reset = true;  // a reset at frame 1000, which the Insert overwrites
  };
  const Row rows[] = {
      // Released frames (one in four) become 0, pressed frames hold the row already.
      {"replace, autofire 3 on 1 off", InsertMode::kReplace, 3, 1,
       [](std::int64_t, std::uint16_t row) { return row; }},
      // Every tenth frame lacks the row's buttons.
      {"add", InsertMode::kAdd, 0, 0,
       [](std::int64_t frame, std::uint16_t row) {
         return static_cast<std::uint16_t>(frame % 10 == 3 ? 0x0030 : (row | 0x0030));
       }},
      // Every tenth frame holds them, on pressed frames only one in twenty changes.
      {"remove, autofire 1 on 1 off", InsertMode::kRemove, 1, 1,
       [](std::int64_t frame, std::uint16_t row) {
         return static_cast<std::uint16_t>(frame % 10 < 2 ? (row | 0x0030) : 0x0030);
       }},
      // Without a reset the frames changed are counted before they are listed, the pressed and
      // the released ones each with their own masks: pressed frames hold the row, released ones
      // 0 but every twentieth frame.
      {"replace, autofire 1 on 1 off, no reset", InsertMode::kReplace, 1, 1,
       [](std::int64_t frame, std::uint16_t row) {
         return static_cast<std::uint16_t>(frame % 2 == 0 ? row : (frame % 20 == 1 ? 0x0030 : 0));
       },
       false},
      {"remove, autofire 1 on 1 off, no reset", InsertMode::kRemove, 1, 1,
       [](std::int64_t frame, std::uint16_t row) {
         return static_cast<std::uint16_t>(frame % 10 < 2 ? (row | 0x0030) : 0x0030);
       },
       false},
  };
  for (const Row& row_case : rows) {
    SCOPED_TRACE(row_case.name);
    if (movie.open()) {
      commands.ClickOpen(chooser);
    }
    const auto word = row_case.word;
    SmvBuilder built = SmvBuilder().Mask(0x03).FrameCount(4000).PlayerWords(
        [word, row](std::int64_t frame, int player) {
          return player == 1 ? word(frame, row) : static_cast<std::uint16_t>(frame);
        });
    if (row_case.reset) {
      built.Reset(1000);
    }
    OpenBuilt(built);
    grid.SetChecked(2, false);
    Draw(1, {6, 14});
    ASSERT_NO_FATAL_FAILURE(ChooseMode(row_case.mode, row_case.press, row_case.release));
    const Bytes before = File();
    if (row_case.reset) {
      prompts.ExpectAsk(movie_texts::kOverwriteResetTitle,
                        movie_texts::OverwriteResetText(1, 1000), true);
    }
    Insert("0", "4000");
    const Bytes after = File();
    ASSERT_NE(after, before);
    ASSERT_TRUE(history->CanUndo());
    EXPECT_LT(history->kept_bytes(), 4000u * 2) << "fewer than every frame's word";
    ExpectUndoneAndRedoneToTheByte(before, after);
  }
}

}  // namespace
}  // namespace padloom::testing
