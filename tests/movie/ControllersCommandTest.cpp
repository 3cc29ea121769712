/*
 * Clicks the controllers command in a whole editor over a temporary folder, with a fake runner in
 * place of the dialog. The dialog step works the tool, control returns to the command, and when a
 * copy was written the command asks whether to open it. The prompts are scripted, so an
 * expectation has to be in place before the click that raises it. Faults are armed inside the
 * step, after the convert, so that they strike the reopening and not the writing of the copy.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>

#include "editor/Editor.h"
#include "movie/ControllersCommand.h"
#include "movie/ControllersTool.h"
#include "movie/ConversionFixture.h"
#include "movie/ConversionTexts.h"
#include "movie/FrameFields.h"
#include "movie/FrameInsertion.h"
#include "movie/MovieCommands.h"
#include "movie/MovieTexts.h"

namespace padloom {
namespace {

namespace smv_at = testing::smv_at;
using io::kMovieChannel;
using testing::Bytes;
using testing::ConversionSource;
using testing::WordIn;

// Acts in the dialog as the user would, through its tool.
class FakeControllersRunner final : public ControllersDialogRunner {
 public:
  explicit FakeControllersRunner(std::function<void(ControllersTool&)> step)
      : m_step(std::move(step)) {}
  // Runs the step to its end before returning, so the command goes on with whatever state the step
  // left in the tool.
  void Run(ControllersTool& tool) override {
    ++runs;
    m_step(tool);
  }
  int runs = 0;

 private:
  std::function<void(ControllersTool&)> m_step;
};

// The main window's movie state with a movie of players 1 and 3 open. The fixture's option byte
// has bit 2 set, so opening asks nothing.
class ControllersCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source = ConversionSource(15, 0x05).Build();
    // Byte 23 comes from the builder's noise, so the bit is checked here: a change of the noise
    // fails at this line and not as an unscripted question later.
    ASSERT_NE(source[23] & 0x04, 0);
    path = place.WriteSource("run.smv", source);
    ASSERT_TRUE(commands.OpenPath(path));
  }

  void Click(FakeControllersRunner& runner) { ClickControllers(commands, place.prompts, runner); }
  // The name holds only for steps that keep exactly players 1, 2 and 3, and so does Question(),
  // which is built on it.
  std::string NewPath() const { return place.dir.File("run(1, 2, 3).smv"); }
  std::string Question() const { return conversion_texts::OpenNewFile(NewPath()); }
  // The player mask of the movie open on channel 1, read through the channel.
  std::uint32_t OpenMask() { return editor.channels.Read8(kMovieChannel, smv_at::kMask + 1).value; }

  // Stays ahead of the editor, which is built from its files and prompts: members are built in the
  // order declared and destroyed in reverse. The references to the editor's parts follow the
  // editor for the same reason.
  testing::ConversionPlace place;
  Editor editor{place.files, place.prompts, EditorOptions{{}, false}};
  Movie& movie = editor.movie;
  PatternGrid& grid = editor.grid;
  FrameFields& frames = editor.frames;
  MovieCommands& commands = editor.commands;
  Bytes source;
  std::string path;
};

// The open movie has players 1 and 3 checked already, so checking 2 makes the kept set 1, 2 and 3.
FakeControllersRunner AddPlayer2() {
  return FakeControllersRunner([](ControllersTool& tool) {
    tool.SetChecked(2, true);
    EXPECT_TRUE(tool.ClickConvert());
  });
}

TEST_F(ControllersCommandTest, TheDialogStartsFromTheOpenMovie) {
  FakeControllersRunner runner([&](ControllersTool& tool) {
    EXPECT_TRUE(tool.IsChecked(1));
    EXPECT_FALSE(tool.IsChecked(2));
    EXPECT_TRUE(tool.IsChecked(3));
    EXPECT_FALSE(tool.IsChecked(4));
    EXPECT_FALSE(tool.IsChecked(5));
    EXPECT_EQ(tool.CurrentText(), "1, 3");
    EXPECT_EQ(tool.FileText(), path);
    EXPECT_EQ(tool.FrameCount(), 15);
    // The offset counts from 1: after a header of 64 bytes the data starts at 65.
    EXPECT_EQ(tool.ControllerOffset(), 65);
    EXPECT_TRUE(tool.ConvertEnabled());
  });
  // The step never clicks Convert, which stands for Cancel: no copy is written and no prompt is
  // scripted.
  Click(runner);
  EXPECT_EQ(runner.runs, 1);
  EXPECT_TRUE(movie.open()) << "Cancel changes nothing and asks nothing";
  EXPECT_EQ(commands.FileText(), path);
}

TEST_F(ControllersCommandTest, YesOpensTheCopyAndInsertWritesWithItsLayout) {
  FakeControllersRunner runner = AddPlayer2();
  place.prompts.ExpectAsk(conversion_texts::kOpenNewFileTitle, Question(), true);
  Click(runner);

  EXPECT_TRUE(movie.open());
  EXPECT_EQ(commands.FileText(), NewPath());
  EXPECT_EQ(movie.layout().ControllerCount, 3);
  EXPECT_EQ(OpenMask(), 0x07u) << "channel 1 now holds the copy";
  for (int player = 1; player <= 5; ++player) {
    EXPECT_EQ(grid.IsEnabled(player), player <= 3) << "player " << player;
  }

  // Button A (column 6) for player 2 alone, in frame 4.
  grid.SetChecked(1, false);
  grid.SetChecked(3, false);
  grid.Toggle(PatternGrid::CellOf(2, 6));
  frames.SetStart("4");
  frames.SetDuration("1");
  editor.insertion.ClickInsert();
  // The insert went through the channel, while the check below reads the file by its path; without
  // the flush that read could miss the new words.
  ASSERT_EQ(editor.channels.Flush(kMovieChannel), 0);

  const Bytes copy = testing::ReadFileBytes(NewPath());
  // A frame count of 15 means 16 samples, 0 to 15. Player 2 is new to the movie, so its word is 0
  // everywhere but in the inserted frame.
  for (std::int64_t frame = 0; frame <= 15; ++frame) {
    EXPECT_EQ(WordIn(copy, frame, 1), testing::FixtureWord(frame, 1)) << frame;
    EXPECT_EQ(WordIn(copy, frame, 2), frame == 4 ? 0x0080 : 0) << frame;
    EXPECT_EQ(WordIn(copy, frame, 3), testing::FixtureWord(frame, 3)) << frame;
  }
  EXPECT_EQ(testing::ReadFileBytes(path), source);
}

TEST_F(ControllersCommandTest, NoLeavesTheSourceOpen) {
  FakeControllersRunner runner = AddPlayer2();
  place.prompts.ExpectAsk(conversion_texts::kOpenNewFileTitle, Question(), false);
  Click(runner);
  EXPECT_TRUE(movie.open());
  EXPECT_EQ(commands.FileText(), path);
  EXPECT_EQ(movie.layout().ControllerCount, 2);
  // The source's mask is 0x05 with bits 5 to 7 set, 0xE5, while the copy holds 0x07, so the value
  // tells which file is open.
  EXPECT_EQ(OpenMask(), source[20]) << "channel 1 still holds the source";
  // The copy is written before the question, so No still leaves it: 64 header bytes and 16 samples
  // of three 2-byte words, 160 bytes.
  EXPECT_EQ(testing::ReadFileBytes(NewPath()).size(), 64u + 2 * 3 * 16);
}

TEST_F(ControllersCommandTest, AFailedReopenLeavesNoMovie) {
  const struct {
    const char* why;
    testing::FsOp op;
  } rows[] = {
      {"opening the copy fails", testing::FsOp::kOpen},
      {"closing the movie fails", testing::FsOp::kClose},
  };
  for (const auto& row : rows) {
    // The row before left no movie open, so the source is opened again for the next one.
    if (!movie.open()) {
      ASSERT_TRUE(commands.OpenPath(path));
    }
    FakeControllersRunner runner([&](ControllersTool& tool) {
      tool.SetChecked(2, true);
      EXPECT_TRUE(tool.ClickConvert());
      // Armed only now, so the convert's own opens and closes are past and the first one after the
      // dialog fails.
      place.files.FailNth(row.op, 1, EIO);
    });
    place.prompts.ExpectAsk(conversion_texts::kOpenNewFileTitle, Question(), true)
        .ExpectTell(conversion_texts::kFileIoErrorTitle, conversion_texts::kReopenFailed);
    Click(runner);
    place.files.Heal();
    EXPECT_FALSE(movie.open()) << row.why;
    EXPECT_FALSE(editor.channels.IsOpen(kMovieChannel)) << row.why;
    EXPECT_EQ(commands.FileText(), path) << row.why << ": the box keeps the old path";
    for (int player = 1; player <= 5; ++player) {
      EXPECT_TRUE(grid.IsEnabled(player)) << row.why << ": the no-movie state";
    }
  }
}

TEST_F(ControllersCommandTest, ACopyWhoseHeaderCannotBeReadIsNotShownAsOpen) {
  FakeControllersRunner runner([&](ControllersTool& tool) {
    tool.SetChecked(2, true);
    EXPECT_TRUE(tool.ClickConvert());
    // The first read after the convert is that of the copy's header: the file opens, but the movie
    // cannot be loaded from it.
    place.files.FailNth(testing::FsOp::kRead, 1, EIO);
  });
  place.prompts.ExpectAsk(conversion_texts::kOpenNewFileTitle, Question(), true)
      .ExpectTell(movie_texts::kFileIoErrorTitle, movie_texts::ReadErrorText(57));
  Click(runner);
  place.files.Heal();
  EXPECT_FALSE(movie.open());
  EXPECT_FALSE(editor.channels.IsOpen(kMovieChannel));
  EXPECT_NE(commands.FileText(), NewPath()) << "the box names no movie that failed to open";
}

}  // namespace
}  // namespace padloom

namespace padloom {
namespace {

// A second click after a copy was written answers for itself: a target that became a folder is
// refused and told, though Success stays set by the first.
TEST_F(ControllersCommandTest, AClickAfterAWrittenCopySaysWhetherItWroteOne) {
  FakeControllersRunner runner([&](ControllersTool& tool) {
    tool.SetChecked(2, true);
    ASSERT_TRUE(tool.ClickConvert());
    ASSERT_TRUE(std::filesystem::remove(NewPath()));
    ASSERT_TRUE(std::filesystem::create_directory(NewPath()));
    place.prompts.ExpectTell("", conversion_texts::FailureText(
                                     {ConversionOutcome::Kind::kTargetNotFile, 0, 0}, NewPath()));
    EXPECT_FALSE(tool.ClickConvert());
    EXPECT_TRUE(tool.Success());
    // Success is still set by the first click, so the command asks its question after the dialog
    // even though the second click was refused.
    place.prompts.ExpectAsk(conversion_texts::kOpenNewFileTitle, Question(), false);
  });
  ClickControllers(commands, place.prompts, runner);
  EXPECT_TRUE(place.prompts.AllShown());
  EXPECT_EQ(runner.runs, 1);
}

}  // namespace
}  // namespace padloom
