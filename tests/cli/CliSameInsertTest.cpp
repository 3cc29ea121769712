// padloom-cli's insert and the window's Insert are two callers of one Insert: given the same
// picture, range and answer they make the same writes, in the same order, at the system calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "editor/Editor.h"
#include "io/OsFileSystem.h"
#include "movie/MovieFixture.h"
#include "movie/MovieTexts.h"
#include "pattern/PatFormat.h"
#include "support/FakeChooser.h"
#include "support/FaultyFileSystem.h"
#include "support/ScriptedPrompts.h"
#include "support/SmvBuilder.h"
#include "support/TempDir.h"

namespace padloom::testing {
namespace {

namespace texts = movie_texts;

struct SameInsertCase {
  const char* name;
  SmvBuilder movie;
  std::vector<int> players;  // the boxes left checked; empty: the pattern's own
  std::string start;
  std::string duration;
  bool resets = false;  // the range holds resets, overwritten on both sides
  int writes = 0;       // the writes Insert makes: one per chunk of the range
};

void PrintTo(const SameInsertCase& row, std::ostream* out) {
  *out << row.name;
}

// A pattern that presses a different button for each of the five players.
Bytes FivePlayerPattern() {
  pat::Cells cells{};
  for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
    cells[static_cast<std::size_t>(PatternGrid::CellOf(player, player + 5) - 1)] = true;
  }
  const pat::Bytes bytes = pat::Encode(0x1F, cells);
  return Bytes(bytes.begin(), bytes.end());
}

std::string PlayersArgument(const std::vector<int>& players) {
  std::string text;
  for (const int player : players) {
    text += (text.empty() ? "" : ",") + std::to_string(player);
  }
  return text;
}

class SameInsertTest : public ::testing::TestWithParam<SameInsertCase> {};

TEST_P(SameInsertTest, TheCommandLineWritesWhatTheWindowWrites) {
  const SameInsertCase& row = GetParam();
  TempDir dir;
  const Bytes movie = row.movie.Build();
  const std::string cli_movie = dir.File("cli.smv");
  const std::string window_movie = dir.File("window.smv");
  const std::string pattern = dir.File("five.pat");
  WriteFileBytes(cli_movie, movie);
  WriteFileBytes(window_movie, movie);
  WriteFileBytes(pattern, FivePlayerPattern());
  io::OsFileSystem posix;

  FaultyFileSystem cli_files(posix);
  cli_files.LogWrites();
  std::vector<std::string> args = {"insert",  cli_movie, "--pattern",  pattern,
                                   "--start", row.start, "--duration", row.duration};
  if (!row.players.empty()) {
    args.insert(args.end(), {"--players", PlayersArgument(row.players)});
  }
  if (row.resets) {
    args.push_back("--overwrite-resets");
  }
  const cli::ParsedArguments parsed = cli::ParseArguments(args);
  ASSERT_TRUE(parsed.request.has_value()) << parsed.err;
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(cli::RunRequest(cli_files, *parsed.request, out, err), cli::kExitOk) << err.str();

  // The window twice: without its history, for the same system calls; with it, as the program
  // builds it, for the same file. The history listens to the writes: it changes how their bytes
  // reach the file (patched in place, so that it sees what they replace), not which.
  FaultyFileSystem window_files(posix);
  window_files.LogWrites();
  for (const bool history : {false, true}) {
    SCOPED_TRACE(history ? "with the history" : "without the history");
    WriteFileBytes(window_movie, movie);
    ScriptedPrompts prompts;
    FaultyFileSystem quiet(posix);
    Editor editor(history ? static_cast<io::FileSystem&>(quiet) : window_files, prompts,
                  EditorOptions{{}, history});
    FakeChooser chooser(editor.channels);
    ASSERT_TRUE(editor.commands.OpenPath(window_movie));
    chooser.Then(pattern);
    editor.patterns.ClickLoad(chooser);
    if (!row.players.empty()) {
      for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
        if (editor.grid.IsEnabled(player)) {
          editor.grid.SetChecked(player, std::find(row.players.begin(), row.players.end(),
                                                   player) != row.players.end());
        }
      }
    }
    editor.frames.SetStart(row.start);
    editor.frames.SetDuration(row.duration);
    if (row.resets) {
      prompts.ExpectAsk(texts::kOverwriteResetTitle, texts::OverwriteResetText(2, 1000), true);
    }
    editor.insertion.ClickInsert();
    EXPECT_TRUE(prompts.AllShown());
    ASSERT_EQ(editor.commands.Close(), 0);
    EXPECT_TRUE(SameImage(ReadFileBytes(window_movie), ReadFileBytes(cli_movie)));
  }

  EXPECT_EQ(cli_files.writes().size(), static_cast<std::size_t>(row.writes))
      << "one write (or patch) per chunk of the range";
  EXPECT_TRUE(cli_files.writes() == window_files.writes())
      << "the same writes at the same offsets with the same bytes, in the same order";
  EXPECT_FALSE(SameImage(movie, ReadFileBytes(cli_movie))) << "the insert changed the movie";
}

// Five pads of 250,000 frames: 10 bytes a frame, so a range of 200,000 frames takes two chunks.
const SmvBuilder kLong = SmvBuilder().FrameCount(250'000).Mask(0x1F).Option(0x04);

INSTANTIATE_TEST_SUITE_P(
    CliAndWindow, SameInsertTest,
    ::testing::Values(
        SameInsertCase{"EveryPlayerOverTwoChunks", kLong, {}, "10", "200000", false, 2},
        SameInsertCase{"TwoOfFivePlayersOverTwoChunks", kLong, {2, 4}, "5", "200000", false, 2},
        SameInsertCase{
            "ResetsOverwrittenForOnePlayer",
            SmvBuilder().FrameCount(3000).Mask(0x07).Option(0x04).Reset(1000).Reset(2000),
            {3},
            "0",
            "3001",
            true,
            1}),
    [](const ::testing::TestParamInfo<SameInsertCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
}  // namespace padloom::testing
