#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <vector>

#include "HistoryFixture.h"
#include "movie/ControllersCommand.h"
#include "movie/ControllersTool.h"
#include "movie/ConversionTexts.h"

namespace padloom::testing {
namespace {

namespace texts = movie_texts;

using MovieHistoryTest = HistoryFixture;

// Adds player 3 in the Controllers dialog and converts.
class AddPlayer3 final : public ControllersDialogRunner {
 public:
  void Run(ControllersTool& tool) override {
    tool.SetChecked(3, true);
    EXPECT_TRUE(tool.ClickConvert());
  }
};

// Two players, frames 0 to 200; every word holds input that no Insert writes.
SmvBuilder TwoPlayers() {
  return SmvBuilder().Mask(0x03).FrameCount(200);
}

// Each row writes steps into a movie and undoes (and redoes) some of them; the file must then be
// byte for byte the image the row names, which is the movie as it was before the first step
// unless the row says otherwise.
TEST_F(MovieHistoryTest, UndoGivesBackTheBytesEveryStepFound) {
  struct Row {
    const char* name;
    SmvBuilder movie;
    bool option_question;  // the movie opens with the option off, and the question gets Yes
    // The steps; returns the image the file must end with, given the one before the first step.
    std::function<Bytes(const Bytes& before)> steps;
  };
  const Row rows[] = {
      {"one Insert", TwoPlayers(), false,
       [&](const Bytes& before) {
         Draw(1, {6});
         Insert("100", "20");
         EXPECT_FALSE(SameImage(before, File())) << "the Insert wrote";
         EXPECT_TRUE(history->CanUndo());
         EXPECT_EQ(history->UndoText(), "Undo Insert frames 100-119");
         EXPECT_EQ(history->RedoText(), "Redo");
         history->Undo();
         EXPECT_FALSE(history->CanUndo());
         EXPECT_EQ(history->UndoText(), "Undo");
         EXPECT_EQ(history->RedoText(), "Redo Insert frames 100-119");
         ExpectFields("100", "20", "119");
         return before;
       }},
      {"Insert over two resets, answered Yes, then Undo",
       SmvBuilder().Mask(0x07).FrameCount(30).Reset(12).Reset(14), false,
       [&](const Bytes& before) {
         grid.SetChecked(2, false);
         Draw(1, {1});
         Range("10", "10");
         prompts.ExpectAsk(texts::kOverwriteResetTitle, texts::OverwriteResetText(2, 12), true);
         insertion.ClickInsert();
         EXPECT_EQ(SmvBuilder::WordAt(File(), 12, 1), 0) << "the reset went whole";
         history->Undo();
         for (const std::int64_t frame : {12, 14}) {
           for (int slot = 0; slot < 3; ++slot) {
             EXPECT_EQ(SmvBuilder::WordAt(File(), frame, slot), 0xFFFF)
                 << "the reset of frame " << frame << " is back whole";
           }
         }
         return before;
       }},
      {"three overlapping Inserts, three Undos, two Redos", TwoPlayers(), false,
       [&](const Bytes& before) {
         Draw(1, {6});
         Insert("10", "5");
         const Bytes one = File();
         Draw(1, {7});
         Insert("12", "5");
         const Bytes two = File();
         Draw(2, {1});
         Insert("0", "20");
         EXPECT_EQ(history->UndoText(), "Undo Insert frames 0-19");
         history->Undo();
         EXPECT_TRUE(SameImage(two, File())) << "the third Insert is taken back";
         EXPECT_EQ(history->UndoText(), "Undo Insert frames 12-16");
         EXPECT_EQ(history->RedoText(), "Redo Insert frames 0-19");
         history->Undo();
         EXPECT_TRUE(SameImage(one, File())) << "the second Insert is taken back";
         ExpectFields("12", "5", "16");
         history->Undo();
         EXPECT_TRUE(SameImage(before, File())) << "the first Insert is taken back";
         EXPECT_EQ(history->UndoText(), "Undo");
         EXPECT_EQ(history->RedoText(), "Redo Insert frames 10-14");
         history->Redo();
         history->Redo();
         EXPECT_EQ(history->UndoText(), "Undo Insert frames 12-16");
         EXPECT_EQ(history->RedoText(), "Redo Insert frames 0-19");
         ExpectFields("12", "5", "16");
         return two;
       }},
      {"Undo, then a new Insert: nothing is left to redo", TwoPlayers(), false,
       [&](const Bytes& before) {
         Draw(1, {6});
         Insert("5", "3");
         history->Undo();
         EXPECT_TRUE(history->CanRedo());
         Draw(1, {8});
         Insert("6", "2");
         const Bytes after = File();
         EXPECT_FALSE(history->CanRedo()) << "a new step drops what could be redone";
         EXPECT_EQ(history->RedoText(), "Redo");
         history->Redo();
         EXPECT_TRUE(SameImage(after, File())) << "Redo with nothing to redo writes nothing";
         EXPECT_EQ(history->UndoText(), "Undo Insert frames 6-7");
         history->Undo();
         EXPECT_FALSE(history->CanUndo()) << "the undone first Insert went with the Redo";
         return before;
       }},
      {"Toggle twice, then Undo twice", SmvBuilder().Option(0x24), false,
       [&](const Bytes& before) {
         prompts.ExpectAsk(texts::kDisableTitle, texts::kDisableText, true);
         commands.ToggleUDLR();
         EXPECT_EQ(GetLe(File(), 23, 1), 0x20u);
         commands.ToggleUDLR();
         EXPECT_EQ(GetLe(File(), 23, 1), 0x24u);
         EXPECT_EQ(history->UndoText(), "Undo Toggle U+D/L+R");
         history->Undo();
         EXPECT_EQ(GetLe(File(), 23, 1), 0x20u);
         EXPECT_FALSE(movie.header().AllowUDLR()) << "the check mark follows the file";
         EXPECT_EQ(movie.header().option, 0x20);
         history->Undo();
         EXPECT_TRUE(movie.header().AllowUDLR());
         EXPECT_EQ(movie.header().option, 0x24);
         EXPECT_EQ(history->RedoText(), "Redo Toggle U+D/L+R");
         return before;
       }},
      {"the option switched on at Open, undone", SmvBuilder().Option(0x10), true,
       [&](const Bytes& before) {
         EXPECT_EQ(GetLe(File(), 23, 1), 0x14u) << "Yes switched the option on";
         EXPECT_EQ(history->UndoText(), "Undo Allow U+D/L+R");
         history->Undo();
         EXPECT_FALSE(movie.header().AllowUDLR());
         EXPECT_EQ(movie.header().option, 0x10);
         EXPECT_TRUE(SameImage(before, File()));
         EXPECT_EQ(history->RedoText(), "Redo Allow U+D/L+R");
         history->Redo();
         EXPECT_TRUE(movie.header().AllowUDLR());
         EXPECT_EQ(GetLe(File(), 23, 1), 0x14u);
         history->Undo();
         return before;
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.option_question) {
      OpenWithYes(row.movie);
    } else {
      OpenBuilt(row.movie);
    }
    const Bytes before = row.movie.Build();
    const Bytes end = row.steps(before);
    EXPECT_TRUE(SameImage(end, File()));
    commands.ClickOpen(chooser);
    EXPECT_FALSE(history->CanUndo() || history->CanRedo()) << "Close ends the movie's history";
    EXPECT_EQ(history->UndoText(), "Undo");
    grid.Reset();
  }
}

TEST_F(MovieHistoryTest, APartlyFailedInsertIsTakenBackAsFarAsItWrote) {
  struct Row {
    const char* name;
    bool both;  // both players written: whole chunks written through, else player 1 stored in place
    FsOp failing;
  };
  const Row rows[] = {
      {"player 1 of 2, stored in place", false, FsOp::kMap},
      {"both players, written through", true, FsOp::kWrite},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Two pads, 4 bytes a frame: a chunk of Insert is 262,144 frames, so the range takes two.
    OpenBuilt(SmvBuilder().Mask(0x03).FrameCount(300'000));
    grid.SetChecked(2, row.both);
    Draw(1, {6});
    Range("100", "299000");
    // The first chunk reaches the file; the system cannot take the second one.
    files.FailNth(row.failing, 2, ENOMEM);
    prompts.ExpectTell(texts::kFileIoErrorTitle, "Error 57 when writing to the file");
    insertion.ClickInsert();
    files.Heal();
    ASSERT_FALSE(SameImage(expected, File())) << "the Insert wrote part of its range";
    EXPECT_EQ(history->UndoText(), "Undo Insert frames 100-299099");
    history->Undo();
    EXPECT_TRUE(FileAsExpected());
    ExpectFields("100", "262144", "262243");
    commands.ClickOpen(chooser);
    grid.Reset();
  }
}

TEST_F(MovieHistoryTest, TheHistoryEndsWithTheMovie) {
  OpenBuilt(TwoPlayers());
  Draw(1, {6});
  Insert("0", "5");
  history->Undo();
  Insert("0", "5");
  commands.ClickOpen(chooser);
  EXPECT_FALSE(history->CanUndo());
  EXPECT_FALSE(history->CanRedo());
  EXPECT_EQ(history->kept_bytes(), 0u) << "nothing is kept for a closed movie";
  Open(path);
  EXPECT_FALSE(history->CanUndo()) << "a movie opened again starts without a history";
  history->Undo();
  ExpectWords(0, 4, 0, 0x0080);
  ExpectWords(0, 4, 1, 0);
  EXPECT_TRUE(FileAsExpected());

  // A conversion's copy, opened in place of the movie, starts without a history either.
  Insert("10", "5");
  ExpectWords(10, 14, 0, 0x0080);
  ExpectWords(10, 14, 1, 0);
  AddPlayer3 runner;
  prompts.ExpectAsk(conversion_texts::kOpenNewFileTitle,
                    conversion_texts::OpenNewFile(dir.File("movie(1, 2, 3).smv")), true);
  ClickControllers(commands, prompts, runner);
  ASSERT_EQ(movie.path(), dir.File("movie(1, 2, 3).smv"));
  EXPECT_FALSE(history->CanUndo());
  const Bytes copy = ReadFileBytes(movie.path());
  history->Undo();
  EXPECT_TRUE(SameImage(copy, ReadFileBytes(movie.path()))) << "the copy is not touched";
  EXPECT_TRUE(FileAsExpected()) << "nor is the movie it was made from";
}

// Another program writes the movie after a step. Undo and Redo write only when every byte the step
// changed is still as the step left (or found) it; otherwise nothing is written and the steps that
// depend on it are dropped.
TEST_F(MovieHistoryTest, BytesChangedByAnotherProgramAreNeverOverwritten) {
  struct Row {
    const char* name;
    bool toggle;  // the step is a Toggle, else an Insert of player 1 into frames 100 to 119
    bool redo;    // the step is undone before the change, then redone
    std::function<void(Bytes&)> change;
    std::string told;  // what the refusal tells; empty when the replay goes ahead
  };
  const Row rows[] = {
      {"a word the Insert wrote", false, false,
       [](Bytes& bytes) { SmvBuilder::PutWord(bytes, 105, 0, 0x1234); },
       "Another program has changed frame 105 since Insert frames 100-119 was done. Nothing was "
       "written; this step and the ones before it can no longer be undone."},
      {"one byte of the last word", false, false,
       [](Bytes& bytes) { bytes[SmvBuilder::WordOffsetIn(bytes, 119, 0) + 1] ^= 0x40; },
       "Another program has changed frame 119 since Insert frames 100-119 was done. Nothing was "
       "written; this step and the ones before it can no longer be undone."},
      {"a word of player 2, which the Insert left alone", false, false,
       [](Bytes& bytes) { SmvBuilder::PutWord(bytes, 105, 1, 0x1234); }, ""},
      {"frames 110 on cut off, the header agreeing", false, false,
       [](Bytes& bytes) {
         PutLe(bytes, smv_at::kFrameCount, 109, 4);
         bytes.resize(SmvBuilder::WordOffsetIn(bytes, 110, 0));
       },
       "Another program has cut the movie short, before frame 110, since Insert frames 100-119 "
       "was done. Nothing was written; this step and the ones before it can no longer be "
       "undone."},
      {"a word the undone Insert had written", false, true,
       [](Bytes& bytes) { SmvBuilder::PutWord(bytes, 101, 0, 0x0000); },
       "Another program has changed frame 101 since Insert frames 100-119 was undone. Nothing was "
       "written; this step and the ones after it can no longer be redone."},
      {"another bit of the option byte", true, false, [](Bytes& bytes) { bytes[23] |= 0x01; },
       "Another program has changed the option byte since Toggle U+D/L+R was done. Nothing was "
       "written; this step and the ones before it can no longer be undone."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OpenBuilt(TwoPlayers());
    grid.SetChecked(2, false);
    Draw(1, {6});
    Insert("10", "5");  // an older step, which a refusal drops too
    if (row.toggle) {
      prompts.ExpectAsk(texts::kDisableTitle, texts::kDisableText, true);
      commands.ToggleUDLR();
    } else {
      Insert("100", "20");
    }
    if (row.redo) {
      history->Undo();
    }
    Bytes changed = File();
    row.change(changed);
    WriteFileBytes(path, changed);

    if (!row.told.empty()) {
      prompts.ExpectTell(texts::kChangedTitle, row.told);
    }
    row.redo ? history->Redo() : history->Undo();
    if (row.told.empty()) {
      // Frames 100 to 119 of player 1 are back; player 2's changed word stays as it was left.
      for (std::int64_t frame = 100; frame <= 119; ++frame) {
        SmvBuilder::PutWord(changed, frame, 0, SmvBuilder::WordAt(expected, frame, 0));
      }
      EXPECT_TRUE(SameImage(changed, File()));
      EXPECT_TRUE(history->CanUndo()) << "the older step stays";
    } else {
      EXPECT_TRUE(SameImage(changed, File())) << "nothing is written";
      EXPECT_EQ(history->CanUndo(), row.redo) << "an Undo refused drops the steps before it";
      EXPECT_FALSE(history->CanRedo());
      EXPECT_TRUE(movie.open());
    }
    commands.ClickOpen(chooser);
    grid.Reset();
  }
}

TEST_F(MovieHistoryTest, AMovieThatCanNoLongerBeEditedIsClosedBeforeAnUndo) {
  OpenBuilt(TwoPlayers());
  Draw(1, {6});
  Insert("100", "20");
  Bytes cut = File();
  cut.resize(cut.size() - 3);
  WriteFileBytes(path, cut);
  const std::uint32_t offset = built.DataOffset();
  prompts.ExpectTell(texts::kChangedTitle,
                     texts::UnusableText(path, texts::DataPastEndText(
                                                   200, 2, offset, offset + 201 * 4, cut.size())));
  history->Undo();
  EXPECT_FALSE(movie.open());
  EXPECT_TRUE(SameImage(cut, File())) << "nothing is written";
  EXPECT_FALSE(history->CanUndo());
}

// A write or read fails while a step is undone: the file keeps what was written before the failure,
// the message is the one of the command whose write is taken back, and the step can be undone
// again once the disk is well.
TEST_F(MovieHistoryTest, AFailedUndoKeepsItsStep) {
  struct Row {
    const char* name;
    SmvBuilder movie;
    bool toggle;  // the step is a Toggle, else an Insert of player 1 into frames 100 to 119
    std::function<void()> fault;
    std::string told;
    // What the failure leaves, from the images before and after the step.
    std::function<Bytes(const Bytes& before, const Bytes& after)> left;
  };
  const auto unchanged = [](const Bytes&, const Bytes& after) { return after; };
  const auto restored = [](std::vector<std::int64_t> frames) {
    return [frames](const Bytes& before, Bytes after) {
      for (const std::int64_t frame : frames) {
        SmvBuilder::PutWord(after, frame, 0, SmvBuilder::WordAt(before, frame, 0));
      }
      return after;
    };
  };
  // Five players, player 1 holding A already but in every fourth frame: the Insert changes words
  // too far apart to be written back together.
  const SmvBuilder sparse =
      SmvBuilder().Mask(0x1F).FrameCount(200).PlayerWords([](std::int64_t frame, int player) {
        return static_cast<std::uint16_t>(player == 1 && frame % 4 != 0 ? 0x0080 : 0x0101);
      });
  const Row rows[] = {
      {"the words cannot be mapped", TwoPlayers(), false,
       [&] { files.FailNth(FsOp::kMap, 1, ENOMEM); }, "Error 57 when writing to the file",
       unchanged},
      {"the words written back cannot be made durable", TwoPlayers(), false,
       [&] { files.FailNth(FsOp::kSync, 1, EIO); }, "Error 57 when writing to the file",
       // The words are back in the file, but the disk may not hold them: the step stays.
       restored({100, 101, 102, 103, 104, 105, 106, 107, 108, 109,
                 110, 111, 112, 113, 114, 115, 116, 117, 118, 119})},
      {"scattered words not made durable", sparse, false,
       [&] { files.FailNth(FsOp::kSync, 1, EIO); }, "Error 57 when writing to the file",
       // Only the words the Insert changed go back; the others were never written.
       [](const Bytes& before, const Bytes&) { return before; }},
      {"a read fails", TwoPlayers(), false, [&] { files.FailNth(FsOp::kRead, 1, EIO); },
       "Error 57 when trying to read file", unchanged},
      {"Toggle's byte cannot be written back", TwoPlayers(), true,
       [&] { files.FailNth(FsOp::kMap, 1, EIO); }, "Error writing data to file", unchanged},
      {"Toggle's byte cannot be checked", TwoPlayers(), true,
       [&] { files.FailNth(FsOp::kRead, 1, EIO); }, "Error writing data to file", unchanged},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OpenBuilt(row.movie);
    for (int player = 2; player <= PatternGrid::kPlayers; ++player) {
      grid.SetChecked(player, false);
    }
    Draw(1, {6});
    std::string undo_text = "Undo Insert frames 100-119";
    if (row.toggle) {
      prompts.ExpectAsk(texts::kDisableTitle, texts::kDisableText, true);
      commands.ToggleUDLR();
      undo_text = "Undo Toggle U+D/L+R";
    } else {
      Insert("100", "20");
    }
    const Bytes after = File();
    row.fault();
    prompts.ExpectTell(texts::kFileIoErrorTitle, row.told);
    history->Undo();
    files.Heal();
    EXPECT_TRUE(SameImage(row.left(expected, after), File()));
    EXPECT_TRUE(history->CanUndo()) << "the step stays, to be tried again";
    EXPECT_EQ(history->UndoText(), undo_text);
    EXPECT_FALSE(history->CanRedo());
    EXPECT_EQ(movie.header().AllowUDLR(), !row.toggle) << "the check mark stays with the file";
    EXPECT_EQ(frames.start(), row.toggle ? "" : "120") << "the fields stay where Insert left them";

    history->Undo();
    EXPECT_TRUE(FileAsExpected()) << "tried again, the Undo goes through";
    EXPECT_TRUE(movie.header().AllowUDLR());
    commands.ClickOpen(chooser);
    grid.Reset();
  }
}

}  // namespace
}  // namespace padloom::testing
