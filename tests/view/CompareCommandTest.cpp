// Movie > Compare With... without widgets: the open movie beside one chosen in the chooser, the
// header fields that differ, the dialog's rows and what activating one does, and the failures of
// opening and reading the other movie. Neither movie is ever written.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "chooser/ChooserTexts.h"
#include "io/ChannelNumbers.h"
#include "movie/HeaderComparison.h"
#include "movie/MovieFixture.h"
#include "movie/MovieTexts.h"
#include "view/CompareCommand.h"
#include "view/CompareTexts.h"
#include "view/CompareTool.h"

namespace padloom::testing {
namespace {

namespace texts = movie_texts;

// Acts in the dialog as a test says, with the tool it was shown.
class ToolRunner final : public CompareDialogRunner {
 public:
  explicit ToolRunner(std::function<void(CompareTool&)> act) : m_act(std::move(act)) {}
  void Run(CompareTool& tool) override {
    ++runs;
    m_act(tool);
  }
  int runs = 0;

 private:
  std::function<void(CompareTool&)> m_act;
};

// Every box, recorded without a script, for the fault loop whose boxes depend on the call that
// fails.
class RecordedPrompts final : public Prompts {
 public:
  void Tell(const std::string& title, const std::string& text) override {
    boxes.push_back({false, title, text});
  }
  bool Ask(const std::string& title, const std::string& text) override {
    boxes.push_back({true, title, text});
    return false;
  }
  std::vector<Box> boxes;
};

// A chooser that opens one path whenever it is asked, for reading only, or not at all when a
// failed read stopped the command before it asked.
class PathChooser final : public FileChooser {
 public:
  PathChooser(io::FileChannels& channels, std::string path)
      : m_channels(channels), m_path(std::move(path)) {}
  io::FileLease Choose(const ChooserRequest& request) override {
    if (m_channels.OpenForReading(request.file_number, m_path) != 0) {
      return {};
    }
    return io::FileLease(m_channels, request.file_number, m_path);
  }

 private:
  io::FileChannels& m_channels;
  std::string m_path;
};

// The open movie: two players, 3000 frames, version 1.
SmvBuilder OpenOne() {
  return SmvBuilder().FrameCount(3000).Mask(0x03).RerecordCount(10).Identity(1000);
}

class CompareCommandTest : public MovieFixture {
 protected:
  void SetUp() override { OpenBuilt(OpenOne()); }

  // Writes the other movie and keeps its bytes.
  std::string WriteOther(const Bytes& bytes) {
    other_bytes = bytes;
    other = Write(bytes, "other.smv");
    return other;
  }
  void Click(CompareDialogRunner& runner) {
    ClickCompare(commands, prompts, chooser, runner, frames);
  }
  // Neither file changed, the other movie's channel is closed and the open movie is still open.
  void ExpectUntouched() {
    EXPECT_TRUE(FileAsExpected()) << "the open movie is never written";
    if (!other.empty()) {
      EXPECT_TRUE(SameImage(other_bytes, ReadFileBytes(other))) << "the other is never written";
    }
    EXPECT_FALSE(channels.IsOpen(io::kCompareChannel)) << "the other movie is closed again";
    EXPECT_TRUE(movie.open());
  }

  std::string other;
  Bytes other_bytes;
};

TEST_F(CompareCommandTest, TheDialogListsTheDifferencesAndARowSelectsItsFrames) {
  // Version 5, players 1 and 2 at another data offset, 40 frames longer, another rerecord count,
  // player 2 changed in frames 1200 to 1260 and player 1 in frame 2000.
  SmvBuilder changed = SmvBuilder(OpenOne()).Version(5).FrameCount(3040).RerecordCount(11);
  for (std::int64_t frame = 1200; frame <= 1260; ++frame) {
    changed.Word(frame, 1, 0x0080);
  }
  changed.Word(2000, 0, 0x8000);
  chooser.Then(WriteOther(changed.Build()));
  ToolRunner runner([this](CompareTool& tool) {
    EXPECT_EQ(tool.FirstText(), compare_texts::FirstText(path));
    EXPECT_EQ(tool.SecondText(), compare_texts::SecondText(other));
    EXPECT_EQ(tool.Summary(), "The input differs from frame 1200: 102 frames in 3 stretches.");
    EXPECT_EQ(tool.HeaderRows(), (std::vector<std::string>{
                                     "version: 1 -> 5",
                                     "frame count: 3000 -> 3040",
                                     "controller data offset: 48 -> 80",
                                     "rerecord count: 10 -> 11",
                                     "savestate offset: 48 -> 80",
                                     "ports: absent -> joypad, joypad",
                                     "sample count: absent -> 3040",
                                 }));
    ASSERT_EQ(tool.StretchRows(), 3u);
    EXPECT_EQ(tool.FramesText(0), "1200-1260");
    EXPECT_EQ(tool.HowText(0), "players 2");
    EXPECT_EQ(tool.FramesText(1), "2000");
    EXPECT_EQ(tool.HowText(1), "players 1");
    EXPECT_EQ(tool.FramesText(2), "3001-3040");
    EXPECT_EQ(tool.HowText(2), "only in the second movie");
    EXPECT_EQ(tool.TruncatedNote(), "");

    EXPECT_EQ(tool.Activate(0), (FrameRange{1200, 1260}));
    EXPECT_EQ(frames.start(), "1200");
    EXPECT_EQ(frames.duration(), "61");
    EXPECT_EQ(frames.end(), "1260") << "the fields' own cascade ran";
    EXPECT_EQ(tool.Activate(2), std::nullopt) << "the open movie has none of those frames";
    EXPECT_EQ(frames.start(), "1200") << "a row without frames of the open movie changes nothing";
    EXPECT_EQ(tool.Activate(1), (FrameRange{2000, 2000}));
    EXPECT_EQ(frames.duration(), "1");
  });
  Click(runner);
  EXPECT_EQ(runner.runs, 1);
  ASSERT_EQ(chooser.requests().size(), 2u) << "Open's, then Compare With's";
  const ChooserRequest& request = chooser.requests().back();
  EXPECT_EQ(request.file_number, io::kCompareChannel) << "not the open movie's channel";
  EXPECT_EQ(request.access, ChooserAccess::kReadOnly) << "a movie that may not be written opens";
  EXPECT_EQ(request.caption, compare_texts::kChooserCaption);
  ExpectUntouched();
}

TEST_F(CompareCommandTest, AStretchPastTheOpenMoviesEndIsCutThere) {
  // The other movie is shorter, and its last frames differ up to its end: the stretch of those
  // frames and the open movie's later frames is one, and its row selects the open movie's part.
  SmvBuilder shorter = SmvBuilder(OpenOne()).FrameCount(2500);
  for (std::int64_t frame = 2490; frame <= 2500; ++frame) {
    shorter.Word(frame, 0, 0x0010);
  }
  chooser.Then(WriteOther(shorter.Build()));
  ToolRunner runner([this](CompareTool& tool) {
    ASSERT_EQ(tool.StretchRows(), 1u);
    EXPECT_EQ(tool.HowText(0), "players 1; only in the first movie");
    EXPECT_EQ(tool.RangeOf(0), (FrameRange{2490, 3000}));
    EXPECT_EQ(tool.Activate(0), (FrameRange{2490, 3000}));
    EXPECT_EQ(frames.duration(), "511");
  });
  Click(runner);
  EXPECT_EQ(runner.runs, 1);
  ExpectUntouched();
}

TEST_F(CompareCommandTest, TheSameInputWithHeadersThatDifferSaysBoth) {
  chooser.Then(WriteOther(SmvBuilder(OpenOne()).Identity(2000).Option(0x00).Build()));
  ToolRunner runner([](CompareTool& tool) {
    EXPECT_EQ(tool.Summary(), "The input is the same in all 3001 frames.");
    EXPECT_EQ(tool.StretchRows(), 0u);
    EXPECT_EQ(tool.HeaderRows(), (std::vector<std::string>{
                                     "allow left+right/up+down: on -> off",
                                     "recorded: 1970-01-01T00:16:40Z -> 1970-01-01T00:33:20Z",
                                     "sync flags: 0x04 -> 0x00",
                                 }));
  });
  Click(runner);
  EXPECT_EQ(runner.runs, 1);
  ExpectUntouched();
}

TEST_F(CompareCommandTest, CancelInTheChooserComparesNothing) {
  chooser.Then("");
  ToolRunner runner([](CompareTool&) { ADD_FAILURE() << "no dialog after Cancel"; });
  Click(runner);
  EXPECT_EQ(runner.runs, 0);
  ExpectUntouched();
}

TEST_F(CompareCommandTest, AnOtherFileThatCannotBeComparedIsToldByItsPath) {
  const struct {
    const char* name;
    Bytes bytes;
    const char* title;
    std::string text;
  } rows[] = {
      {"no movie", Bytes(100, 0), texts::kInvalidFileTitle, texts::kNotSmvText},
      {"a header that claims more frames than the file holds",
       SmvBuilder().FrameCount(1000).StoredFrames(10).Build(), texts::kInvalidFileTitle,
       "The header claims 1001 frames of 1 controllers from offset 48, ending at offset 2050, "
       "but the file holds only 68 bytes."},
      {"a mouse on port 1", SmvBuilder().Version(5).Ports(2, 1).Build(), texts::kInvalidFileTitle,
       texts::kOtherDeviceText},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    chooser.Then(WriteOther(row.bytes));
    prompts.ExpectTell(row.title, compare_texts::AboutMovie(other, row.text));
    ToolRunner runner([](CompareTool&) { ADD_FAILURE() << "no dialog"; });
    Click(runner);
    EXPECT_EQ(runner.runs, 0);
    ExpectUntouched();
  }
}

TEST_F(CompareCommandTest, AMissingFileIsToldByItsPath) {
  Movie second(channels, io::kCompareChannel);
  const std::string missing = dir.File("none.smv");
  EXPECT_EQ(OpenToCompare(second, missing),
            (CompareProblem{chooser::kFileIoErrorTitle,
                            compare_texts::AboutMovie(missing, "File not found"), missing,
                            "File not found"}));
  EXPECT_FALSE(std::filesystem::exists(missing)) << "opening to compare creates nothing";
}

// Every read the command makes fails in turn (EIO, and every read after it): each failure is
// told, with the path of the movie being read when it was a movie's read, no dialog shows, and
// neither file changes.
TEST(CompareCommandFaults, EveryFailedReadIsToldAndNothingIsWritten) {
  // Longer than a channel's cached block, so that the comparison reads the open movie's frames
  // from the file rather than from what its check left in memory.
  const SmvBuilder open_one = SmvBuilder(OpenOne()).FrameCount(40'000);
  SmvBuilder changed = SmvBuilder(open_one);
  changed.Word(5, 1, 0x0040);
  bool reached_dialog = false;
  int named_first = 0;  // failures told with the path of each movie, and without one
  int named_second = 0;
  int unnamed = 0;
  for (int nth = 1; !reached_dialog && nth < 40; ++nth) {
    SCOPED_TRACE("read " + std::to_string(nth));
    FaultyFolder folder;
    const std::string first = folder.dir.File("movie.smv");
    const std::string second = folder.dir.File("other.smv");
    const Bytes first_bytes = open_one.Build();
    const Bytes second_bytes = changed.Build();
    WriteFileBytes(first, first_bytes);
    WriteFileBytes(second, second_bytes);
    RecordedPrompts prompts;
    Editor editor(folder.files, prompts, EditorOptions{{}, false});
    ASSERT_TRUE(editor.commands.OpenPath(first, MovieCommands::OpenFailure::kChooserText,
                                         Movie::Access::kReadWrite,
                                         MovieCommands::OptionOffer::kDecline));
    PathChooser chooser(editor.channels, second);
    int runs = 0;
    ToolRunner runner([&runs](CompareTool& tool) {
      ++runs;
      EXPECT_EQ(tool.comparison().input.first_difference, 5);
    });
    folder.files.FailNth(FsOp::kRead, nth, EIO, true);
    ClickCompare(editor.commands, prompts, chooser, runner, editor.frames);
    folder.files.Heal();
    reached_dialog = runner.runs == 1;
    if (!reached_dialog) {
      ASSERT_EQ(prompts.boxes.size(), 1u) << "the failure is told once";
      const Box& box = prompts.boxes.front();
      EXPECT_FALSE(box.question);
      EXPECT_EQ(box.title, texts::kFileIoErrorTitle);
      const std::string error = texts::ReadErrorText(57);
      named_first += box.text == compare_texts::AboutMovie(first, error) ? 1 : 0;
      named_second += box.text == compare_texts::AboutMovie(second, error) ? 1 : 0;
      unnamed += box.text == error ? 1 : 0;
      EXPECT_EQ(named_first + named_second + unnamed, nth) << box.text;
    } else {
      EXPECT_TRUE(prompts.boxes.empty());
    }
    EXPECT_TRUE(SameImage(first_bytes, ReadFileBytes(first))) << "the open movie";
    EXPECT_TRUE(SameImage(second_bytes, ReadFileBytes(second))) << "the other movie";
    EXPECT_FALSE(editor.channels.IsOpen(io::kCompareChannel));
  }
  EXPECT_TRUE(reached_dialog) << "with no read failing the dialog shows";
  // The open movie's own check tells its read as every command does; the comparison's reads
  // name their movie.
  EXPECT_GT(unnamed, 0);
  EXPECT_GT(named_first, 0);
  EXPECT_GT(named_second, 0);
}

// Fields are matched by key; a field that one header lacks is a difference of its own.
TEST(HeaderDifferences, NameEachFieldOnceAndKeepFieldsOnlyOneHeaderHas) {
  const auto fact = [](const char* key, HeaderFact::Kind kind) {
    HeaderFact made;
    made.label = key;
    made.key = key;
    made.kind = kind;
    return made;
  };
  HeaderFact version = fact("version", HeaderFact::Kind::kNumber);
  version.number = 1;
  HeaderFact ports = fact("ports", HeaderFact::Kind::kNames);
  ports.names = {"joypad", "joypad"};
  HeaderFact players = fact("controllers", HeaderFact::Kind::kPlayers);
  players.players = {1, 2};
  HeaderFact five = version;
  five.number = 5;
  HeaderFact one_player = players;
  one_player.players = {1};
  const std::vector<HeaderDifference> differences =
      HeaderDifferences({version, players}, {five, players, ports});
  ASSERT_EQ(differences.size(), 2u);
  EXPECT_EQ(differences[0].key, "version");
  EXPECT_EQ(differences[0].first->number, 1);
  EXPECT_EQ(differences[0].second->number, 5);
  EXPECT_EQ(differences[1].key, "ports");
  EXPECT_FALSE(differences[1].first.has_value());
  EXPECT_EQ(FactText(*differences[1].second), "joypad, joypad");
  EXPECT_TRUE(HeaderDifferences({players}, {players}).empty());
  EXPECT_EQ(HeaderDifferences({players}, {one_player}).size(), 1u);
  one_player.players.clear();
  EXPECT_EQ(FactText(one_player), "none");
}

}  // namespace
}  // namespace padloom::testing
