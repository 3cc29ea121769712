#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>

#include "io/OsFileSystem.h"
#include "movie/MovieTexts.h"
#include "support/FakeChooser.h"
#include "support/FaultyFileSystem.h"
#include "support/ScriptedPrompts.h"
#include "support/SmvBuilder.h"
#include "support/TempDir.h"
#include "support/WindowCore.h"

namespace padloom::testing {

// Compares two file images, naming the first byte that differs.
inline ::testing::AssertionResult SameImage(const Bytes& expected, const Bytes& actual) {
  if (expected.size() != actual.size()) {
    return ::testing::AssertionFailure()
           << "the file is " << actual.size() << " bytes, expected " << expected.size();
  }
  for (std::size_t at = 0; at < expected.size(); ++at) {
    if (expected[at] != actual[at]) {
      std::ostringstream text;
      text << "byte at offset " << at << " is 0x" << std::hex << int{actual[at]} << ", expected 0x"
           << int{expected[at]};
      return ::testing::AssertionFailure() << text.str();
    }
  }
  return ::testing::AssertionSuccess();
}

// A temporary folder and the real file system behind a fault injector.
struct FaultyFolder {
  TempDir dir;
  io::OsFileSystem posix;
  FaultyFileSystem files{posix};
};

// The main window's movie state over real temporary files, with faults, boxes and the chooser
// scripted.
class MovieFixture : public ::testing::Test,
                     protected FaultyFolder,
                     protected WindowCore<ScriptedPrompts> {
 protected:
  MovieFixture() : WindowCore(files) {}

  // Writes `bytes` as a movie file of the temporary folder and returns its path.
  std::string Write(const Bytes& bytes, const std::string& name = "movie.smv") {
    const std::string path = dir.File(name);
    WriteFileBytes(path, bytes);
    return path;
  }

  // Opens `path` through the Open button; `question` says whether the option question is
  // expected, and `yes` is its answer.
  void Open(const std::string& path, bool question = false, bool yes = false) {
    if (question) {
      prompts.ExpectAsk(movie_texts::kAllowTitle, movie_texts::kAllowText, yes);
    }
    chooser.Then(path);
    commands.ClickOpen(chooser);
  }

  // Checks the whole no-movie state: closed channel, empty fields, five checked enabled boxes and
  // the movie length label `length`, which is empty after a movie was closed.
  void ExpectNoMovie(const std::string& length = "") {
    EXPECT_FALSE(movie.open());
    EXPECT_EQ(std::string(commands.OpenCaption()), "&Open");
    EXPECT_FALSE(channels.IsOpen(kMovieChannel)) << "channel 1 must be closed without a movie";
    EXPECT_EQ(commands.FileText(), "");
    EXPECT_EQ(commands.LengthLabel(), length);
    EXPECT_FALSE(movie.header().AllowUDLR());
    EXPECT_EQ(frames.start(), "");
    EXPECT_EQ(frames.duration(), "");
    EXPECT_EQ(frames.end(), "");
    for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
      EXPECT_TRUE(grid.IsChecked(player)) << "player " << player;
      EXPECT_TRUE(grid.IsEnabled(player)) << "player " << player;
    }
  }

  // Writes and opens the movie of `builder`, keeping its bytes as the expected image.
  void OpenBuilt(const SmvBuilder& builder, bool question = false) {
    built = builder;
    expected = builder.Build();
    path = Write(expected);
    Open(path, question, false);
    ASSERT_TRUE(movie.open());
  }
  // Expects `word` in `slot` of frames `first` to `last` of the movie.
  void ExpectWords(std::int64_t first, std::int64_t last, int slot, std::uint16_t word) {
    for (std::int64_t frame = first; frame <= last; ++frame) {
      PutLe(expected, built.WordOffset(frame, slot), word, 2);
    }
  }
  // The whole file equals the expected image.
  ::testing::AssertionResult FileAsExpected() { return SameImage(expected, ReadFileBytes(path)); }
  // Turns on the cells of `columns` in `player`'s row, as clicks on those that are off.
  void Draw(int player, std::initializer_list<int> columns) {
    for (int column : columns) {
      if (!grid.IsOn(player, column)) {
        grid.Toggle(PatternGrid::CellOf(player, column));
      }
    }
  }
  void Range(const std::string& start, const std::string& duration) {
    frames.SetStart(start);
    frames.SetDuration(duration);
  }

  SmvBuilder built;
  Bytes expected;
  std::string path;
  FakeChooser chooser{channels};
};

}  // namespace padloom::testing
