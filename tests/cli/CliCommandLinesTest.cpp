// Command lines of padloom-cli run as processes on real files, each beside the same edit made
// through the window's commands on a second copy: the exit status and the output are the ones
// expected, and the files afterwards are the window's byte for byte. Run with PADLOOM_CLI_EXE
// (CliProcess.h), the same rows run padloom-cli.exe under Wine, so that the movies written on
// Windows are compared with the ones the Linux core writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "chooser/ChooserTexts.h"
#include "cli/CliProcess.h"
#include "grid/PatternGrid.h"
#include "io/ChannelNumbers.h"
#include "io/FileChannels.h"
#include "io/OsFileSystem.h"
#include "movie/ControllersCommand.h"
#include "movie/ControllersTool.h"
#include "movie/ConversionTexts.h"
#include "movie/FrameEditReport.h"
#include "movie/FrameEditTexts.h"
#include "movie/FrameFields.h"
#include "movie/FrameInsertion.h"
#include "movie/FrameLengthEdit.h"
#include "movie/HeaderEditTexts.h"
#include "movie/MovieCommands.h"
#include "movie/MovieFixture.h"
#include "movie/MovieTexts.h"
#include "movie/PropertiesTool.h"
#include "movie/Splice.h"
#include "pattern/PatFormat.h"
#include "pattern/PatternCommands.h"
#include "pattern/PatternTexts.h"
#include "pattern/TextComposer.h"
#include "support/FakeChooser.h"
#include "support/ScriptedPrompts.h"
#include "support/SmvBuilder.h"
#include "support/TempDir.h"
#include "support/WindowCore.h"
#include "view/CompareCommand.h"
#include "view/CompareTexts.h"
#include "view/CompareTool.h"

namespace padloom::testing {
namespace {

namespace fs = std::filesystem;
namespace texts = movie_texts;

// Both paths come from the build, so the rows find the real movies and the shipped glyphs whatever
// folder the test is started in.
const fs::path kRealMovies = PADLOOM_REAL_MOVIES_DIR;
const fs::path kGlyphs = fs::path(PADLOOM_SOURCE_DIR) / "data" / "glyphs";

// Real movies by what the rows need of them.
constexpr const char* kTwoPadsOptionOn = "gocha_gocha-tas-legacy_goemon2-tas-gocha.smv";  // v1
// This movie and the two after it have the left+right/up+down option off, so opening one brings up
// a question and the rows use w.Open(true). The movie before them has it on and opens without one.
constexpr const char* kTwoPadsOptionOff = "gocha_gocha-tas-legacy_ganbaregoemon-tasv2-gocha.smv";
constexpr const char* kVersion4TwoPads = "gocha_gocha-tas-legacy_ganbaregoemon-gocha-mock.smv";
constexpr const char* kVersion5OnePad = "gocha_gocha-tas-legacy_marvelous-tasv0-gocha.smv";

// Returns a function, so a movie is read when its row runs and not when the table is built. The
// lambda keeps the pointer alone, which is fine for the string literals above but not for the text
// of a temporary string.
std::function<Bytes()> Real(const char* name) {
  return [name] { return ReadFileBytes((kRealMovies / name).string()); };
}
// Takes the builder by value and keeps that copy, so several rows can share kResetMovie without
// one of them changing it for the others.
std::function<Bytes()> Built(SmvBuilder builder) {
  return [builder] { return builder.Build(); };
}

// A pattern of players 1 and 2: player 1 holds Up and A, player 2 Left and Select.
pat::Bytes TwoPlayerPattern() {
  // CellOf numbers the cells from 1 and the array starts at 0, hence the - 1 below.
  pat::Cells cells{};
  for (const int cell : {PatternGrid::CellOf(1, 2), PatternGrid::CellOf(1, 6),
                         PatternGrid::CellOf(2, 1), PatternGrid::CellOf(2, 15)}) {
    cells[static_cast<std::size_t>(cell - 1)] = true;
  }
  // The mask has one bit per player from bit 0 up: 0x03 is players 1 and 2. It says which players
  // the pattern draws, apart from the cells that are set.
  return pat::Encode(0x03, cells);
}
// A pattern of player 1 alone, holding B and Right.
pat::Bytes PlayerOnePattern() {
  pat::Cells cells{};
  cells[static_cast<std::size_t>(PatternGrid::CellOf(1, 7) - 1)] = true;
  cells[static_cast<std::size_t>(PatternGrid::CellOf(1, 3) - 1)] = true;
  // With 0x01 the pattern leaves player 2 out, which the row about a listed but undrawn player
  // relies on.
  return pat::Encode(0x01, cells);
}

// A version 5 movie of players 1, 2, 4 and 5 with input in every frame and a reset at frame 4.
SmvBuilder OtherMovie() {
  // The mask 0x1B is 11011 in binary, the bits of players 1, 2, 4 and 5. The splice rows write
  // into movies of players 1 and 2, so the source holds players that the target lacks.
  return SmvBuilder()
      .Version(5)
      .Mask(0x1B)
      .FrameCount(60)
      .SampleCount(60)
      .Ports(1, 1)
      .PlayerWords([](std::int64_t frame, int player) {
        // The top digit tells the players apart and the middle part grows with the frame, so
        // frames or players that got mixed up show in the bytes. Player 2 at frame 10 gives 0x2000
        // | (60 & 0x0FF0) = 0x2030.
        return static_cast<std::uint16_t>((player << 12) | ((frame * 6) & 0x0FF0));
      })
      .Reset(4);
}

// The files of one side, CLI or window, each in its own folder under the same names.
struct Side {
  // The two sides must differ in this folder alone. The names below it are equal, so outputs,
  // messages and file lists can be compared after the folder is filled in.
  fs::path folder;
  std::string movie;     // movie.smv
  std::string pattern;   // pattern.pat, TwoPlayerPattern
  std::string pattern1;  // player1.pat, PlayerOnePattern
  std::string glyphs;    // glyphs/, a few glyph files of the shipped set
  std::string other;     // other.smv, OtherMovie: the movie splices read from

  // Creates the folder and fills it, except for movie.smv, which the test writes because it
  // differs from row to row.
  explicit Side(fs::path at) : folder(std::move(at)) {
    fs::create_directories(folder / "glyphs");
    movie = (folder / "movie.smv").string();
    pattern = (folder / "pattern.pat").string();
    pattern1 = (folder / "player1.pat").string();
    glyphs = (folder / "glyphs").string();
    other = (folder / "other.smv").string();
    WriteFileBytes(other, OtherMovie().Build());
    const pat::Bytes two = TwoPlayerPattern();
    const pat::Bytes one = PlayerOnePattern();
    WriteFileBytes(pattern, Bytes(two.begin(), two.end()));
    WriteFileBytes(pattern1, Bytes(one.begin(), one.end()));
    // Two glyphs are enough, and no more should be added without care: the row with "A?" needs the
    // question mark to be missing here.
    for (const char* glyph : {"A.pat", "B.pat"}) {
      fs::copy_file(kGlyphs / glyph, folder / "glyphs" / glyph);
    }
  }
  // For files a row names itself, such as the copy a conversion writes.
  std::string File(const std::string& name) const { return (folder / name).string(); }
  // `text` with {movie}, {pattern}, {pattern1}, {glyphs} and {folder} replaced by this side's,
  // and {sep} by the separator the program under test joins a folder and a name with.
  std::string Fill(std::string text) const {const std::pair<const char*, std::string> names[] = {
                                                {"{movie}", movie}, {"{pattern1}", pattern1},
                                                {"{pattern}", pattern}, {"{glyphs}", glyphs},
                                                {"{folder}", folder.string()}, {"{other}", other},
        {"{sep}", CliIsWindows() ? "\\" : "/"},
  };
  // The closing brace is part of each name, so {pattern} does not match the start of {pattern1}
  // and the order of the two does not matter.
  for (const auto& [name, value] : names) {
    // The search goes on behind the text just put in, so a name can occur several times in one
    // text, and a value that happened to contain the same name could not keep the loop going for
    // ever.
    for (std::size_t at = text.find(name); at != std::string::npos;
         at = text.find(name, at + value.size())) {
      text.replace(at, std::string(name).size(), value);
    }
  }
  return text;
}
};

class TextAnswer final : public TextInput {
 public:
  // The answer is fixed when the object is made and is given whatever the box asks.
  explicit TextAnswer(std::string text) : m_text(std::move(text)) {}
  std::string AskText(const std::string&) override { return m_text; }

 private:
  std::string m_text;
};

// Acts in the Controllers dialog as a user would: sets the boxes and presses Convert.
class BoxesRunner final : public ControllersDialogRunner {
 public:
  explicit BoxesRunner(PlayerSet players) : m_players(players) {}
  void Run(ControllersTool& tool) override {
    // Sets the box of each player, the clear ones too, so the outcome does not depend on which
    // boxes the dialog had checked for the movie's own players.
    for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
      tool.SetChecked(player, m_players[static_cast<std::size_t>(player - 1)]);
    }
    // A refused conversion shows here, before the test looks for the copy.
    EXPECT_TRUE(tool.ClickConvert());
  }

 private:
  PlayerSet m_players;
};

// Looks at the Compare Movies dialog's summary and closes it; with no summary, the dialog must
// not show.
class SummaryRunner final : public CompareDialogRunner {
 public:
  // Pass std::nullopt when the comparison is expected to end in a message before the dialog opens.
  explicit SummaryRunner(std::optional<std::string> summary) : m_summary(std::move(summary)) {}
  ~SummaryRunner() override {
    // Counting in the destructor also catches the dialog that never opened, since Run is not
    // called then and could not complain.
    EXPECT_EQ(m_runs, m_summary ? 1 : 0) << "the dialog showed as often as expected";
  }
  void Run(CompareTool& tool) override {
    ++m_runs;
    EXPECT_EQ(tool.Summary(), m_summary.value_or(""));
    // The list of header differences must be empty, so this runner suits comparisons of movies
    // with equal headers, as in the row that compares a movie with itself.
    EXPECT_TRUE(tool.HeaderRows().empty());
  }

 private:
  std::optional<std::string> m_summary;
  int m_runs = 0;
};

// The main window's state over the window side's files, its boxes scripted.
struct Window : RealFiles, WindowCore<ScriptedPrompts> {
  // The files come from the RealFiles base. It stands first in the list of bases and is therefore
  // built before WindowCore is handed them; swapping the bases would pass on something not yet
  // built.
  explicit Window(const Side& files_of) : WindowCore(files), side(files_of) {}

  // Open, answering No to the option question when `question`.
  void Open(bool question = false) {
    // The expected question is queued before the click that raises it. The answer No leaves the
    // movie's option off, which is what the command line's edits do as well.
    if (question) {
      prompts.ExpectAsk(texts::kAllowTitle, texts::kAllowText, false);
    }
    chooser.Then(side.movie);
    commands.ClickOpen(chooser);
    // An ASSERT leaves just this function. The row's lambda goes on after a failed Open, so
    // further failures of the same row can be mere consequences.
    ASSERT_TRUE(movie.open());
  }
  // Takes any path, so a row can also load a file that is no pattern and expect the refusal.
  void Load(const std::string& pattern) {
    chooser.Then(pattern);
    patterns.ClickLoad(chooser);
  }
  // Types `text` into Text's box with the glyph files in the current folder, as the window has
  // them.
  void Text(const std::string& text) {
    // The current folder belongs to the whole process. It is put back after the click, or later
    // rows would run with a current folder that belongs to an earlier row's temporary files.
    const fs::path previous = fs::current_path();
    fs::current_path(side.glyphs);
    TextAnswer answer(text);
    composer.ClickText(answer);
    fs::current_path(previous);
  }
  // Types the texts as given, valid or not, and presses Insert. On a refusal the fields are
  // corrected, and a row can read them back through frames afterwards.
  void Insert(const std::string& start, const std::string& duration) {
    frames.SetStart(start);
    frames.SetDuration(duration);
    insertion.ClickInsert();
  }
  // Movie > Compare With... choosing `other`; the dialog, when it shows, is looked at by
  // `runner`.
  void Compare(const std::string& other, CompareDialogRunner& runner) {
    // The choice is queued first, because ClickCompare asks the chooser for the second movie at
    // once.
    chooser.Then(other);
    ClickCompare(commands, prompts, chooser, runner, frames);
  }
  // Movie > Properties: types the fields given and presses Apply.
  void Properties(const std::optional<std::string>& author,
                  const std::optional<std::string>& rerecords) {
    // Load has to come first, since it fills the fields from the open movie. A field that is not
    // given then keeps the movie's value when Apply is pressed, which is how the window matches a
    // command line with one of the two options.
    PropertiesTool tool(commands, prompts);
    ASSERT_TRUE(tool.Load());
    if (author) {
      tool.SetAuthor(*author);
    }
    if (rerecords) {
      tool.SetRerecords(*rerecords);
    }
    tool.ClickApply();
  }
  // Movie > Splice... from the side's other movie, by the core's rules the dialog calls.
  void Splice(const FrameRange& from, std::int64_t at, bool insert = false) {
    // The second movie gets a channel of its own, so that it can be open beside the window's
    // movie.
    Movie other_movie(channels, io::kSpliceChannel);
    ASSERT_FALSE(OpenToCompare(other_movie, side.other).has_value());
    // The namespace is spelled out because inside this method the plain name means the method
    // itself.
    const SpliceResult result = padloom::Splice(movie, other_movie, from, at, insert);
    // The two refusals are told in different ways: frames missing from the source name the source
    // file and its last frame, while a refused write to the target goes through the message shared
    // by the frame edits. A splice that succeeds tells nothing.
    if (result.kind == SpliceResult::Kind::kSourceBeyondMovie) {
      prompts.Tell(frame_edit_texts::kPastEndTitle,
                   frame_edit_texts::SourcePastEndText(side.other, from.first, from.last,
                                                       result.source_frame_count));
    } else if (result.kind == SpliceResult::Kind::kTargetRefused) {
      TellFrameEditResult(result.write, FrameEditKind::kFrames, movie.path(), "Splice", prompts);
    }
    // Closing returns 0 on success. The source is closed before the test lists and compares the
    // files.
    EXPECT_EQ(other_movie.Close(), 0);
  }
  // The name new_name is the one the window is expected to choose by its own rule; it appears in
  // the question whether to open the new file. The answer No keeps the original movie open.
  void Convert(PlayerSet players, const std::string& new_name) {
    BoxesRunner runner(players);
    prompts.ExpectAsk(conversion_texts::kOpenNewFileTitle,
                      conversion_texts::OpenNewFile(side.File(new_name)), false);
    ClickControllers(commands, prompts, runner);
  }

  // Held by reference, so the side has to outlive the window; the test declares it first and
  // outside the window's block.
  const Side& side;
  FakeChooser chooser{channels};
  PatternCommands patterns{grid, channels, prompts};
  TextComposer composer{grid, channels, prompts, ""};  // no installed glyph set
};

// The rows fill these fields by position, so a new field belongs at the end with a default value,
// or the existing rows would shift. Most rows stop after err or unchanged and take the defaults
// for the rest.
struct Row {
  const char* name;
  std::function<Bytes()> movie;
  // May contain the names in braces; the test fills in the command line's side before it starts
  // the program.
  std::vector<std::string> args;
  std::function<void(Window&)> window;  // the same edit through the window's commands
  // The rows expect 0 for success and 1 for an edit or a file that was refused; 2 stands for a
  // wrong command line and for a diff with an unusable movie.
  int status;
  std::string out;
  std::string err;
  bool unchanged = false;        // the movie keeps every byte
  std::string new_file = {};     // a file the command writes in the folder, compared too
  std::string window_file = {};  // the window's name for it, when the command line chose another
  // Why the row cannot hold for padloom-cli.exe under Wine, which then skips it and says so.
  const char* not_on_windows = nullptr;
};

// The start of a note that the range rows complete with the corrected numbers, for example "15790
// --duration 11 (ending frame 15800)".
const std::string kRangeNote = "padloom-cli: {movie}: corrected: --start ";
const std::string kResetsRefused =
    "padloom-cli: {movie}: answered No, nothing was written; --overwrite-resets answers Yes\n";

// An error as padloom-cli tells it: the file it concerns, then the window's text without its
// title, in lines, with single blanks where the window's number form has two.
std::string Error(const std::string& file, const std::string& text) {
  // The prefix ends with a blank, so blanks at the start of the text are dropped as well as the
  // second of two in a row. Carriage returns go and line feeds stay, so a message of several lines
  // keeps its lines.
  std::string message = "padloom-cli: " + file + ": ";
  for (char c : text) {
    if (c != '\r' && !(c == ' ' && message.back() == ' ')) {
      message += c;
    }
  }
  return message + "\n";
}

// Players from 1 to entries from 0, as the dialog's runner reads them back.
PlayerSet Set(std::initializer_list<int> players) {
  PlayerSet set{};
  for (int player : players) {
    set[static_cast<std::size_t>(player - 1)] = true;
  }
  return set;
}

// The line that the version 5 movie holds has 44 characters, so these 50 are six too many for its
// place and force the movie to be written anew.
constexpr const char* kFiftyCharacters = "Marvelous Tool-Assisted Walkthrough by gocha, v2.0";

// Frames count from 0 and the frame count names the last one, so 30 means the frames 0 to 30. The
// resets lie at 4 and 7, and the option is set so that the movie opens without a question.
const SmvBuilder kResetMovie =
    SmvBuilder().FrameCount(30).Mask(0x03).Option(0x04).Reset(4).Reset(7);

// The texts are the program's exact output, with names in braces for the paths. A row must
// describe the same edit twice, once as arguments and once through the window, because the files
// of the two are compared afterwards.
std::vector<Row> Rows() {
  return {
      {"a pattern into a range",
       Real(kTwoPadsOptionOn),
       {"insert", "{movie}", "--pattern", "{pattern}", "--start", "100", "--duration", "20"},
       [](Window& w) {
         // The order is that of a user: the movie, then the pattern, then the range. Frame 100
         // with 20 frames ends at 119, since the start counts as one of them.
         w.Open();
         w.Load(w.side.pattern);
         w.Insert("100", "20");
       },
       0,
       "inserted frames 100-119 for players 1, 2\n",
       ""},
      {"a range by its end, for one of the pattern's players",
       Real(kTwoPadsOptionOff),
       {"insert", "{movie}", "--pattern", "{pattern}", "--start", "5000", "--end", "5099",
        "--players", "2"},
       [](Window& w) {
         w.Open(true);
         w.Load(w.side.pattern);
         // The pattern draws players 1 and 2. Clearing the first box is the window's way to say
         // --players 2, and the frames 5000 to 5099 are a duration of 100.
         w.grid.SetChecked(1, false);
         w.Insert("5000", "100");
       },
       0,
       "inserted frames 5000-5099 for players 2\n",
       ""},
      {"a listed player the pattern does not draw gets no button",
       Real(kTwoPadsOptionOn),
       {"insert", "{movie}", "--pattern", "{pattern1}", "--start", "0", "--duration", "50",
        "--players", "1,2"},
       [](Window& w) {
         w.Open();
         w.Load(w.side.pattern1);
         // Checks a box that the pattern left clear. Player 2 is then part of the edit with no
         // button held, so the old input of that player in frames 0 to 49 is replaced by nothing,
         // and both programs must do so.
         w.grid.SetChecked(2, true);
         w.Insert("0", "50");
       },
       0,
       "inserted frames 0-49 for players 1, 2\n",
       ""},
      {"a text from a glyph folder into a version 5 movie",
       Real(kVersion5OnePad),
       {"insert", "{movie}", "--text", "ab", "--glyphs", "{glyphs}", "--start", "0", "--duration",
        "3"},
       [](Window& w) {
         w.Open(true);
         // The small letters find A.pat and B.pat, the only glyphs in the folder, and so no
         // warning is expected. The movie holds a single controller, which is why the report names
         // player 1 alone.
         w.Text("ab");
         w.Insert("0", "3");
       },
       0,
       "inserted frames 0-2 for players 1\n",
       ""},
      {"a glyph the folder lacks is made empty there, with a warning",
       Real(kVersion5OnePad),
       {"insert", "{movie}", "--text", "A?", "--glyphs", "{glyphs}", "--start", "7", "--duration",
        "1"},
       [](Window& w) {
         w.Open(true);
         // Both sides create the missing glyph file, each in its own glyph folder; the comparison
         // of file names at the end of the test would notice if one of them did not.
         w.Text("A?");
         w.Insert("7", "1");
       },
       0,
       "inserted frames 7-7 for players 1\n",
       "padloom-cli: warning: no glyph file {glyphs}{sep}Question Mark.pat; it is created empty "
       "and "
       "draws nothing\n"},
      {"a range past the end is refused with the corrected numbers",
       Real(kVersion5OnePad),
       {"insert", "{movie}", "--pattern", "{pattern}", "--start", "15790", "--duration", "50"},
       [](Window& w) {
         w.Open(true);
         w.Load(w.side.pattern);
         // From 15790, 50 frames would end at 15839, beyond the last frame 15800. The edit is
         // refused and not cut short: the field is corrected to 15800 - 15790 + 1 = 11 and the
         // movie stays as it was.
         w.prompts.ExpectTell(texts::kInvalidRangeTitle, texts::RangeText(15800));
         w.Insert("15790", "50");
         EXPECT_EQ(w.frames.duration(), "11");
       },
       1,
       "",
       Error("{movie}", texts::RangeText(15800)) + kRangeNote +
           "15790 --duration 11 (ending frame 15800)\n",
       true},
      {"a start past the end moves to the last frame",
       Real(kTwoPadsOptionOn),
       {"insert", "{movie}", "--pattern", "{pattern}", "--start", "20000", "--duration", "5"},
       [](Window& w) {
         w.Open();
         w.Load(w.side.pattern);
         // A start of 20000 is itself past the end, so it is the start that moves, to the last
         // frame 10774, and one frame is left for the duration.
         w.prompts.ExpectTell(texts::kInvalidRangeTitle, texts::RangeText(10774));
         w.Insert("20000", "5");
         EXPECT_EQ(w.frames.start(), "10774");
       },
       1,
       "",
       Error("{movie}", texts::RangeText(10774)) + kRangeNote +
           "10774 --duration 1 (ending frame 10774)\n",
       true},
      {"a start that is not a frame number",
       Real(kTwoPadsOptionOn),
       {"insert", "{movie}", "--pattern", "{pattern}", "--start", "007", "--duration", "5"},
       [](Window& w) {
         w.Open();
         w.Load(w.side.pattern);
         // The leading zeros make "007" unusable for the frame fields. The parser lets it through
         // as text, so the status is 1 like other refused edits and not 2.
         w.prompts.ExpectTell(texts::kInvalidEntryTitle, texts::kInvalidEntryText);
         w.Insert("007", "5");
       },
       1,
       "",
       Error("{movie}", texts::kInvalidEntryText),
       true},
      {"an end before the start is an unusable duration",
       Real(kTwoPadsOptionOn),
       {"insert", "{movie}", "--pattern", "{pattern}", "--start", "10", "--end", "5"},
       [](Window& w) {
         w.Open();
         w.Load(w.side.pattern);
         w.prompts.ExpectTell(texts::kInvalidEntryTitle, texts::kInvalidEntryText);
         // The window has a field for the duration, and frames 10 to 5 give none that could be
         // typed. An empty field leads to the same refusal, which is what the row compares.
         w.Insert("10", "");
       },
       1,
       "",
       Error("{movie}", texts::kInvalidEntryText),
       true},
      {"console resets are kept unless asked",
       Built(kResetMovie),
       {"insert", "{movie}", "--pattern", "{pattern}", "--start", "0", "--duration", "10"},
       [](Window& w) {
         w.Open();
         w.Load(w.side.pattern);
         // The range 0 to 9 covers the resets at 4 and 7, so the question speaks of 2 resets with
         // the first at frame 4. With the answer No not even the frames without a reset are
         // written.
         w.prompts.ExpectAsk(texts::kOverwriteResetTitle, texts::OverwriteResetText(2, 4), false);
         w.Insert("0", "10");
       },
       1,
       "",
       Error("{movie}", texts::OverwriteResetText(2, 4)) + kResetsRefused,
       true},
      {"console resets overwritten",
       Built(kResetMovie),
       {"insert", "{movie}", "--pattern", "{pattern1}", "--start", "0", "--duration", "10",
        "--overwrite-resets"},
       [](Window& w) {
         w.Open();
         w.Load(w.side.pattern1);
         // The same question as in the row before, answered Yes; --overwrite-resets gives that
         // answer in advance, so the program's output does not mention it.
         w.prompts.ExpectAsk(texts::kOverwriteResetTitle, texts::OverwriteResetText(2, 4), true);
         w.Insert("0", "10");
       },
       0,
       "inserted frames 0-9 for players 1\n",
       ""},
      {"a player the movie does not hold",
       Real(kVersion5OnePad),
       {"insert", "{movie}", "--pattern", "{pattern}", "--start", "0", "--duration", "1",
        "--players", "1,2"},
       [](Window& w) {
         w.Open(true);
         // The window has no message to compare with here, because its box for player 2 is
         // disabled. The command line can name any player and therefore needs an error of its own.
         EXPECT_FALSE(w.grid.IsEnabled(2)) << "the window cannot check the box";
       },
       1,
       "",
       "padloom-cli: {movie}: the movie holds no controller for player 2; it holds 1\n",
       true},
      {"a pattern file that is none",
       Real(kTwoPadsOptionOn),
       {"insert", "{movie}", "--pattern", "{movie}", "--start", "0", "--duration", "1"},
       [](Window& w) {
         w.Open();
         // The movie file serves as the wrong pattern. A refused pattern ends the edit before the
         // movie is written, and the error names the pattern's path, which in this row is the
         // movie's as well.
         w.prompts.ExpectTell(pattern_texts::kInvalidTitle, pattern_texts::kInvalidText);
         w.Load(w.side.movie);
       },
       1,
       "",
       Error("{movie}", pattern_texts::kInvalidText),
       true},
      {"a pattern file that is missing",
       Real(kTwoPadsOptionOn),
       {"insert", "{movie}", "--pattern", "{folder}/none.pat", "--start", "0", "--duration", "1"},
       [](Window& w) { w.Open(); },
       1,
       "",
       Error("{folder}/none.pat", "File not found"),
       true},
      {"option off asks and writes the bit",
       Real(kTwoPadsOptionOn),
       {"option", "{movie}", "off"},
       [](Window& w) {
         w.Open();
         // Switching the option off raises a question in the window. The command line takes the
         // word "off" as the answer Yes, so its output has no trace of a question.
         w.prompts.ExpectAsk(texts::kDisableTitle, texts::kDisableText, true);
         w.commands.ToggleUDLR();
       },
       0,
       "allow left+right/up+down: off (was on)\n",
       ""},
      {"option on: No at open, then the toggle",
       Real(kTwoPadsOptionOff),
       {"option", "{movie}", "on"},
       [](Window& w) {
         // The first question comes from opening and is answered No. The toggle that switches the
         // option on raises no further one, so none is queued.
         w.Open(true);
         w.commands.ToggleUDLR();
       },
       0,
       "allow left+right/up+down: on (was off)\n",
       ""},
      {"option on when it is on",
       Real(kTwoPadsOptionOn),
       {"option", "{movie}", "on"},
       [](Window& w) { w.Open(); },
       0,
       "allow left+right/up+down: on (unchanged)\n",
       "",
       true},
      {"option off when it is off",
       Real(kTwoPadsOptionOff),
       {"option", "{movie}", "off"},
       [](Window& w) { w.Open(true); },
       0,
       "allow left+right/up+down: off (unchanged)\n",
       "",
       true},
      {"convert adding a player",
       Real(kTwoPadsOptionOn),
       {"convert", "{movie}", "--players", "1,2,3"},
       [](Window& w) {
         w.Open();
         // A conversion leaves the movie alone and writes a copy. Its name is the movie's with the
         // players in brackets, and the row names that file so that the two copies are compared.
         w.Convert(Set({1, 2, 3}), "movie(1, 2, 3).smv");
       },
       0,
       "{folder}/movie(1, 2, 3).smv\n",
       "",
       true,
       "movie(1, 2, 3).smv"},
      {"convert a version 4 movie dropping player 1",
       Real(kVersion4TwoPads),
       {"convert", "{movie}", "--players", "2"},
       [](Window& w) {
         w.Open(true);
         // Dropping a player also goes into a new file, so the frames of player 1 are still there
         // in the original.
         w.Convert(Set({2}), "movie(2).smv");
       },
       0,
       "{folder}/movie(2).smv\n",
       "",
       true,
       "movie(2).smv"},
      {"convert with the same players",
       Real(kTwoPadsOptionOn),
       {"convert", "{movie}", "--players", "2,1"},
       [](Window& w) {
         w.Open();
         // The order in the list has no effect: "2,1" gives the name with (1, 2). Asking for the
         // players the movie already has is no error and still makes a copy.
         w.Convert(Set({1, 2}), "movie(1, 2).smv");
       },
       0,
       "{folder}/movie(1, 2).smv\n",
       "",
       true,
       "movie(1, 2).smv"},
      {"convert to a path of its own",
       Real(kVersion5OnePad),
       {"convert", "{movie}", "--players", "1,2", "--output", "{folder}/copy.smv"},
       [](Window& w) {
         w.Open(true);
         // The window cannot be given an output path, so it writes under its own name. The row
         // gives both names, and the test compares the contents of copy.smv with those of the
         // window's file.
         w.Convert(Set({1, 2}), "movie(1, 2).smv");
       },
       0,
       "{folder}/copy.smv\n",
       "",
       true,
       "copy.smv",
       "movie(1, 2).smv"},
      {"convert onto the movie itself",
       Real(kTwoPadsOptionOn),
       {"convert", "{movie}", "--players", "1", "--output", "{glyphs}/../movie.smv"},
       [](Window& w) { w.Open(); },
       1,
       "",
       "padloom-cli: {movie}: --output names the movie itself; the copy must be another file\n",
       true},
      {"info of a version 1 movie",
       Real(kTwoPadsOptionOn),
       {"info", "{movie}"},
       [](Window& w) { w.Open(); },
       0,
       "movie: {movie}\nversion: 1\nframe count: 10774\ncontrollers: 1, 2\n"
       "allow left+right/up+down: on\ncontroller data offset: 320\n"
       "author: gocha / special thanks: zggzdydp & LuckyStar\nrecorded: 2008-09-06T23:21:32Z\n"
       "rerecord count: 18624\nstart: power-on\nregion: NTSC\nsync flags: 0x77\n"
       "savestate offset: 150\nrom crc32: ca4c0219\nrom name: GANBARE GOEMON 2\n",
       "",
       true},
      {"info of a version 5 movie as JSON",
       Real(kVersion5OnePad),
       {"info", "{movie}", "--json"},
       [](Window& w) { w.Open(true); },
       0,
       "{\n  \"movie\": \"{movie}\",\n  \"version\": 5,\n  \"frame_count\": 15800,\n"
       "  \"controllers\": [\n    1\n  ],\n  \"allow_udlr\": false,\n"
       "  \"controller_data_offset\": 352,\n  \"ports\": [\n    \"joypad\",\n    \"joypad\"\n"
       "  ],\n  \"sample_count\": 15800,\n"
       "  \"author\": \"Marvelous Tool-Assisted Walkthrough by gocha\",\n"
       "  \"recorded\": \"2012-08-25T05:48:32Z\",\n  \"rerecord_count\": 1770,\n"
       "  \"start\": \"power-on\",\n  \"region\": \"NTSC\",\n  \"sync_flags\": 65,\n"
       "  \"savestate_offset\": 182,\n  \"rom_crc32\": \"999e5c2a\",\n"
       // The ROM's own name, Marvelous in half-width katakana.
       "  \"rom_name\": \"\uFF8F\uFF70\uFF73\uFF9E\uFF6A\uFF97\uFF7D\"\n}\n",
       "",
       true},
      {"info of a file that is no movie",
       [] { return Bytes(100, 0); },
       {"info", "{movie}"},
       [](Window& w) {
         // Open cannot be used for a file that must be refused, because it asserts that the movie
         // is open. The row queues the message and the choice itself.
         w.prompts.ExpectTell(texts::kInvalidFileTitle, texts::kNotSmvText);
         w.chooser.Then(w.side.movie);
         w.commands.ClickOpen(w.chooser);
       },
       1,
       "",
       Error("{movie}", texts::kNotSmvText),
       true},
      {"info of a movie played with a mouse",
       Built(SmvBuilder().Version(5).Ports(2, 1)),  // a mouse on port 1
       {"info", "{movie}", "--json"},
       [](Window& w) {
         // With --json the refusal goes to standard output as an object and standard error stays
         // empty, but the status is still 1.
         w.prompts.ExpectTell(texts::kInvalidFileTitle, texts::kOtherDeviceText);
         w.chooser.Then(w.side.movie);
         w.commands.ClickOpen(w.chooser);
       },
       1,
       "{\n  \"errors\": [\n    {\n      \"file\": \"{movie}\",\n      \"title\": \"Invalid "
       "File\",\n"
       "      \"message\": \"" +
           std::string(texts::kOtherDeviceText) +
           "\"\n    }\n  ],\n"
           "  \"notes\": [],\n  \"warnings\": []\n}\n",
       "",
       true},
      {"info of a header that claims more frames than the file holds",
       Built(SmvBuilder().FrameCount(1000).StoredFrames(10)),
       {"info", "{movie}"},
       [](Window& w) {
         // The numbers follow from the builder: 1001 frames of 2 bytes from offset 48 end at 48 +
         // 2002 = 2050, while 10 stored frames give a file of 48 + 20 = 68 bytes.
         w.prompts.ExpectTell(texts::kInvalidFileTitle,
                              "The header claims 1001 frames of 1 controllers from offset 48, "
                              "ending at offset 2050, but the file holds only 68 bytes.");
         w.chooser.Then(w.side.movie);
         w.commands.ClickOpen(w.chooser);
       },
       1,
       "",
       "padloom-cli: {movie}: The header claims 1001 frames of 1 controllers from offset 48, "
       "ending at "
       "offset 2050, but the file holds only 68 bytes.\n",
       true},
      {"diff of a movie with itself",
       Real(kTwoPadsOptionOn),
       {"diff", "{movie}", "{movie}"},
       [](Window& w) {
         w.Open();
         // The last frame is 10774 and frame 0 counts too, which makes 10775 frames.
         SummaryRunner runner("The input is the same in all 10775 frames.");
         w.Compare(w.side.movie, runner);
       },
       0,
       "input: same (10775 frames)\nheader: same\n",
       "",
       true},
      {"diff with a file that is no movie",
       Real(kVersion5OnePad),
       {"diff", "{movie}", "{pattern}"},
       [](Window& w) {
         w.Open(true);
         // The window's message has to say which of the two movies it means, so AboutMovie puts
         // the path into the text. On the command line the prefix of the error does that, and the
         // text itself is left as it is.
         w.prompts.ExpectTell(texts::kInvalidFileTitle,
                              compare_texts::AboutMovie(w.side.pattern, texts::kNotSmvText));
         SummaryRunner no_dialog(std::nullopt);
         w.Compare(w.side.pattern, no_dialog);
       },
       2,
       "",
       Error("{pattern}", texts::kNotSmvText),
       true},
      {"set an author's line that fits in place",
       Real(kTwoPadsOptionOn),
       {"set", "{movie}", "--author", "gocha"},
       [](Window& w) {
         w.Open();
         // Five characters fit where 44 were, so the line is replaced in place and the output has
         // no note about a movie written anew.
         w.Properties("gocha", std::nullopt);
       },
       0,
       "author: gocha (was gocha / special thanks: zggzdydp & LuckyStar)\n",
       ""},
      {"set a longer line: the movie is written anew",
       Real(kVersion5OnePad),
       {"set", "{movie}", "--author", kFiftyCharacters},
       [](Window& w) {
         w.Open(true);
         // Six more characters take 12 more bytes, two for each. Whatever follows the author's
         // line has to move by that much, which is why the whole file is compared afterwards.
         w.Properties(kFiftyCharacters, std::nullopt);
       },
       0,
       std::string("author: ") + kFiftyCharacters +
           " (was Marvelous Tool-Assisted Walkthrough by gocha)\n"
           "the movie was written anew with 12 more bytes of room for the author's line\n",
       ""},
      {"set the rerecord count of a version 4 movie",
       Real(kVersion4TwoPads),
       {"set", "{movie}", "--rerecords", "1000"},
       [](Window& w) {
         w.Open(true);
         // The author is not given, so the program must not print a line about it, and the window
         // applies the text it had loaded.
         w.Properties(std::nullopt, "1000");
       },
       0,
       "rerecord count: 1000 (was 754)\n",
       ""},
      {"set both, a non-ASCII line",
       Built(SmvBuilder().Version(4).SampleCount(20).Ports(1, 1)),
       {"set", "{movie}", "--rerecords", "0", "--author", "M\xC3\xBCller \xF0\x9F\x98\x80"},
       [](Window& w) {
         w.Open();
         // The line leaves ASCII with a letter of two UTF-8 bytes and an emoji of four. The
         // options come in the other order than the fields are reported: the author is always
         // first in the output.
         w.Properties("M\xC3\xBCller \xF0\x9F\x98\x80", "0");
       },
       0,
       "author: M\xC3\xBCller \xF0\x9F\x98\x80 (was xxxxxxxx)\n"
       "the movie was written anew with 48 more bytes of room for the author's line\n"
       "rerecord count: 0 (was 4321)\n",
       ""},
      {"set what the movie holds already",
       Real(kTwoPadsOptionOn),
       {"set", "{movie}", "--author", "gocha / special thanks: zggzdydp & LuckyStar   ",
        "--rerecords", "18624"},
       [](Window& w) { w.Open(); },
       0,
       "author: gocha / special thanks: zggzdydp & LuckyStar (unchanged)\n"
       "rerecord count: 18624 (unchanged)\n",
       "",
       true},
      {"a rerecord count past 32 bits",
       Real(kTwoPadsOptionOn),
       {"set", "{movie}", "--author", "me", "--rerecords", "4294967296"},
       [](Window& w) {
         w.Open();
         // 4294967296 is 2^32, one more than 32 bits can hold. The author's line beside it is
         // valid and is not written either: the two fields are changed together or not at all.
         w.prompts.ExpectTell(texts::kInvalidEntryTitle, header_texts::kRerecordText);
         w.Properties("me", "4294967296");
       },
       1,
       "",
       Error("{movie}", header_texts::kRerecordText),
       true},
      {"an author's line with a tab",
       Real(kTwoPadsOptionOn),
       {"set", "{movie}", "--author", "a\tb"},
       [](Window& w) {
         w.Open();
         w.prompts.ExpectTell(texts::kInvalidEntryTitle,
                              header_texts::ControlCharacterText(0x09, 2));
         w.Properties("a\tb", std::nullopt);
       },
       1,
       "",
       Error("{movie}", header_texts::ControlCharacterText(0x09, 2)),
       true},
      {"an author's line the offsets give no place",
       Built(SmvBuilder().Fill(SmvFill::kNoise).SavestateOffset(20).DataOffset(64)),
       {"set", "{movie}", "--author", "me"},
       [](Window& w) {
         w.Open();
         // No message is queued for the window, while the command line, which has no field to
         // lock, has to report the reason itself.
         w.Properties("me", std::nullopt);  // the window's field cannot be edited
       },
       1,
       "",
       Error("{movie}", header_texts::kAuthorUnreadableText),
       true},
      {"splice frames of another movie over frames and resets",
       Built(kResetMovie),
       {"splice", "{movie}", "--from", "{other}", "--frames", "2-9", "--at", "3"},
       [](Window& w) {
         w.Open();
         // The eight frames 2 to 9 land on 3 to 10. The target's resets at 4 and 7 are replaced
         // without a question, unlike in insert, and the source's reset at frame 4 arrives at
         // frame 5. Of the source's four players the report names the two that the target has.
         w.Splice({2, 9}, 3);
       },
       0,
       "spliced frames 2-9 of {other} into frames 3-10 for players 1, 2\n",
       ""},
      {"splice --insert: the frames go in before frame 5, the movie written anew",
       Built(kResetMovie),
       {"splice", "{movie}", "--from", "{other}", "--frames", "2-9", "--at", "5", "--insert"},
       [](Window& w) {
         w.Open();
         // With insertion the eight frames take the places 5 to 12, and the old frame 5 moves
         // behind them. The resets at 4 and 7 lie on either side of the gap, so one stays and one
         // moves.
         w.Splice({2, 9}, 5, true);
       },
       0,
       "inserted frames 2-9 of {other} before frame 5, now frames 5-12, for players 1, 2\n",
       ""},
      {"splice with --json, into a version 4 movie",
       Real(kVersion4TwoPads),
       {"splice", "{movie}", "--from", "{other}", "--frames", "0-60", "--at", "9000", "--json"},
       [](Window& w) {
         w.Open(true);
         // The frames 0 to 60 are the whole source movie, 61 frames, and end at 9060 in the
         // target, which is still within its 9807.
         w.Splice({0, 60}, 9000);
       },
       0,
       "{\n  \"movie\": \"{movie}\",\n  \"from\": \"{other}\",\n  \"frames_first\": 0,\n"
       "  \"frames_last\": 60,\n  \"first\": 9000,\n  \"last\": 9060,\n"
       "  \"players\": [\n    1,\n    2\n  ],\n  \"inserted\": false\n}\n",
       ""},
      {"splice frames past the other movie's end",
       Built(kResetMovie),
       {"splice", "{movie}", "--from", "{other}", "--frames", "55-70", "--at", "0"},
       [](Window& w) {
         w.Open();
         // The source ends at frame 60. The window's text names the source file, while the command
         // line puts that file in front of the general text; the numbers 55, 70 and 60 must be the
         // same in both.
         w.prompts.ExpectTell(frame_edit_texts::kPastEndTitle,
                              frame_edit_texts::SourcePastEndText(w.side.other, 55, 70, 60));
         w.Splice({55, 70}, 0);
       },
       1,
       "",
       Error("{other}", frame_edit_texts::PastEndText(55, 70, 60)),
       true},
      {"splice frames past the movie's end",
       Built(kResetMovie),
       {"splice", "{movie}", "--from", "{other}", "--frames", "0-9", "--at", "25"},
       [](Window& w) {
         w.Open();
         // Ten frames from 25 would end at 34, past the last frame 30. The error is about the
         // target this time, so it names the movie and not the source.
         w.prompts.ExpectTell(frame_edit_texts::kPastEndTitle,
                              frame_edit_texts::PastEndText(25, 34, 30));
         w.Splice({0, 9}, 25);
       },
       1,
       "",
       Error("{movie}", frame_edit_texts::PastEndText(25, 34, 30)),
       true},
      {"splice frames that end before they begin",
       Built(kResetMovie),
       {"splice", "{movie}", "--from", "{other}", "--frames", "9-2", "--at", "0"},
       [](Window& w) { w.Open(); },
       2,
       "",
       "padloom-cli: --frames 9-2: must be A-B, the first frame and the last, A at most B\n",
       true},
      {"splice at a negative frame",
       Built(kResetMovie),
       {"splice", "{movie}", "--from", "{other}", "--frames", "2-9", "--at", "-1"},
       [](Window& w) { w.Open(); },
       2,
       "",
       "padloom-cli: --at -1: must be 0 or more\n",
       true},
      {"a movie that is missing",
       Real(kTwoPadsOptionOn),
       {"dump", "{folder}/none.smv"},
       [](Window&) {},
       1,
       "",
       Error("{folder}/none.smv", "File not found"),
       true},
      {"a duration of 0 is a wrong command line, named by its option",
       Real(kTwoPadsOptionOn),
       {"insert", "{movie}", "--pattern", "{pattern}", "--start", "10", "--duration", "0"},
       [](Window&) {},
       2,
       "",
       "padloom-cli: --duration 0: must be 1 or more\n",
       true},
      {"a negative start is a wrong command line, named by its option",
       Real(kTwoPadsOptionOn),
       {"insert", "{movie}", "--pattern", "{pattern}", "--start", "-5", "--end", "3"},
       [](Window&) {},
       2,
       "",
       "padloom-cli: --start -5: must be 0 or more\n",
       true},
      {"a range error with --json: one JSON object on standard output",
       Real(kTwoPadsOptionOn),
       {"insert", "{movie}", "--pattern", "{pattern}", "--start", "10", "--duration", "0",
        "--json"},
       [](Window&) {},
       2,
       "{\n  \"errors\": [\n    {\n      \"file\": \"\",\n      \"title\": \"usage\",\n"
       "      \"message\": \"padloom-cli: --duration 0: must be 1 or more\"\n    }\n  ],\n"
       "  \"notes\": [],\n  \"warnings\": []\n}\n",
       "",
       true},
      {"a range past the end with --json, with the corrected numbers and a single blank",
       Real(kVersion5OnePad),
       {"insert", "{movie}", "--pattern", "{pattern}", "--start", "15790", "--duration", "50",
        "--json"},
       [](Window& w) {
         w.Open(true);
         w.Load(w.side.pattern);
         // The same refusal as in the row without --json, with the correction now among the notes.
         // The blank doubled in the window's number form must be single in the JSON text too.
         w.prompts.ExpectTell(texts::kInvalidRangeTitle, texts::RangeText(15800));
         w.Insert("15790", "50");
       },
       1,
       "{\n  \"errors\": [\n    {\n      \"file\": \"{movie}\",\n"
       "      \"title\": \"Invalid frame range\",\n"
       "      \"message\": \"This movie is only 15800 frames - input cannot be inserted beyond "
       "that frame\"\n    }\n  ],\n"
       "  \"notes\": [\n    \"corrected: --start 15790 --duration 11 (ending frame 15800)\"\n"
       "  ],\n  \"warnings\": []\n}\n",
       "",
       true},
      {"insert with --json answers what it wrote",
       Real(kTwoPadsOptionOn),
       {"insert", "{movie}", "--pattern", "{pattern}", "--start", "100", "--duration", "20",
        "--json"},
       [](Window& w) {
         w.Open();
         w.Load(w.side.pattern);
         // Repeats the first row's edit, so the difference lies in the form of the report: the
         // frames as first and last, and the warnings as a list even when it is empty.
         w.Insert("100", "20");
       },
       0,
       "{\n  \"movie\": \"{movie}\",\n  \"first\": 100,\n  \"last\": 119,\n"
       "  \"players\": [\n    1,\n    2\n  ],\n  \"warnings\": []\n}\n",
       ""},
      {"option with --json",
       Real(kTwoPadsOptionOff),
       {"option", "{movie}", "on", "--json"},
       [](Window& w) {
         w.Open(true);
         // The file must come out the same as without --json, and the old state is reported as the
         // value of "was".
         w.commands.ToggleUDLR();
       },
       0,
       "{\n  \"movie\": \"{movie}\",\n  \"allow_udlr\": true,\n  \"was\": false\n}\n",
       ""},
      {"convert with --json",
       Real(kTwoPadsOptionOn),
       {"convert", "{movie}", "--players", "1", "--json"},
       [](Window& w) {
         w.Open();
         // Player 2 is dropped here, and the path of the copy is reported as "output".
         w.Convert(Set({1}), "movie(1).smv");
       },
       0,
       "{\n  \"movie\": \"{movie}\",\n  \"output\": \"{folder}/movie(1).smv\"\n}\n",
       "",
       true,
       "movie(1).smv"},
      {"delete frames of a version 4 movie",
       Real(kVersion4TwoPads),
       {"delete-frames", "{movie}", "--from", "100", "--to", "199"},
       [](Window& w) {
         w.Open(true);
         // The row calls the core's function on the window's open movie. Both ends of the range
         // are deleted, so 100 to 199 are 100 frames and 9807 becomes 9707.
         EXPECT_TRUE(DeleteFrames(w.movie, {100, 199}).ok());
       },
       0,
       "deleted frames 100-199 (100 frames)\nframe count: 9707 (was 9807)\n",
       ""},
      {"delete the last frame of a version 1 movie, with --json",
       Built(kResetMovie),
       {"delete-frames", "{movie}", "--from", "30", "--to", "30", "--json"},
       [](Window& w) {
         w.Open();
         // Frame 30 is the last one, so nothing has to move up and the count falls from 30 to 29.
         EXPECT_TRUE(DeleteFrames(w.movie, {30, 30}).ok());
       },
       0,
       "{\n  \"movie\": \"{movie}\",\n  \"first\": 30,\n  \"last\": 30,\n"
       "  \"frame_count\": 29,\n  \"frame_count_was\": 30\n}\n",
       ""},
      {"a delete past the end names the last frame",
       Built(kResetMovie),
       {"delete-frames", "{movie}", "--from", "20", "--to", "31"},
       [](Window& w) {
         w.Open();
         const FrameLengthResult result = DeleteFrames(w.movie, {20, 31});
         // The result is already there, but the message must be queued before
         // TellFrameLengthResult shows it. Frame 31 is one past the end, and the text names 30,
         // the last frame that can be deleted.
         w.prompts.ExpectTell(frame_length_texts::kInvalidRangeTitle,
                              frame_length_texts::DeleteBeyondText(30));
         TellFrameLengthResult(result, LengthEdit::kDelete, w.side.movie, w.commands, w.prompts);
       },
       1,
       "",
       Error("{movie}", frame_length_texts::DeleteBeyondText(30)),
       true},
      {"insert blank frames into a version 5 movie",
       Real(kVersion5OnePad),
       {"insert-frames", "{movie}", "--at", "0", "--count", "600"},
       [](Window& w) {
         w.Open(true);
         // The frames go in before frame 0, so the movie's former first frame becomes frame 600.
         EXPECT_TRUE(InsertBlankFrames(w.movie, 0, 600).ok());
       },
       0,
       "inserted 600 blank frames at frame 0 (frames 0-599)\nframe count: 16400 (was 15800)\n",
       ""},
      {"append one blank frame, with --json",
       Built(kResetMovie),
       {"insert-frames", "{movie}", "--at", "31", "--count", "1", "--json"},
       [](Window& w) {
         w.Open();
         // Frame 31 is the place right after the last one and the highest that is accepted; 32 is
         // refused in the row that follows. The row on the upper bound adds 2147483618 frames to
         // 30, which makes 2^31, one too many.
         EXPECT_TRUE(InsertBlankFrames(w.movie, 31, 1).ok());
       },
       0,
       "{\n  \"movie\": \"{movie}\",\n  \"first\": 31,\n  \"last\": 31,\n"
       "  \"frame_count\": 31,\n  \"frame_count_was\": 30\n}\n",
       ""},
      {"an insert past the frame after the last names the last frame",
       Built(kResetMovie),
       {"insert-frames", "{movie}", "--at", "32", "--count", "1"},
       [](Window& w) { w.Open(); },
       1,
       "",
       Error("{movie}", frame_length_texts::InsertBeyondText(30)),
       true},
      {"an insert past 2^31 - 1 frames is refused",
       Built(kResetMovie),
       {"insert-frames", "{movie}", "--at", "0", "--count", "2147483618"},
       [](Window& w) { w.Open(); },
       1,
       "",
       Error("{movie}", frame_length_texts::kTooLargeText),
       true},
      {"dump past the end says where the movie ends",
       Built(SmvBuilder().FrameCount(1).Mask(0x01).Word(0, 0, 0x0080).Word(1, 0, 0x0200)),
       {"dump", "{movie}", "--from", "1", "--to", "50"},
       [](Window& w) { w.Open(); },
       0,
       "         1  <\n",
       "padloom-cli: {movie}: the movie ends at frame 1; --to 50 dumps up to it\n",
       true},
      {"dump with --json",
       Built(SmvBuilder().FrameCount(1).Mask(0x01).Word(0, 0, 0x0080).Reset(1)),
       {"dump", "{movie}", "--json", "--to", "5"},
       [](Window& w) { w.Open(); },
       0,
       "{\n  \"movie\": \"{movie}\",\n  \"frames\": [\n"
       "    {\"frame\":0,\"players\":{\"1\":\"    A       \"}},\n"
       "    {\"frame\":1,\"kind\":\"reset\"}\n  ],\n"
       "  \"notes\": [\"the movie ends at frame 1; --to 5 dumps up to it\"]\n}\n",
       "",
       true},
  };
}

// Names are taken relative to the folder, so the lists of two sides can be equal. The walk goes
// into subfolders, which brings in the glyph files and the folder glyphs itself.
std::set<std::string> NamesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    names.insert(fs::relative(entry.path(), folder).string());
  }
  return names;
}

// For each row, builds both sides from the same movie bytes, runs the program on one and the
// window's commands on the other, and compares the results. Expectations that fail let the
// following rows run, while a movie that comes out empty ends the whole test.
TEST(CliCommandLines, DoWhatTheWindowDoesToTheFiles) {
  int run = 0;
  std::vector<std::string> skipped;
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.name);
    if (CliIsWindows() && row.not_on_windows != nullptr) {
      skipped.push_back(std::string(row.name) + ": " + row.not_on_windows);
      continue;
    }
    ++run;
    // A fresh folder for each row, so that no file of an earlier row can satisfy or disturb the
    // comparison of names.
    TempDir root;
    const Side cli(root.path() / "cli");
    const Side window_side(root.path() / "window");
    const Bytes movie = row.movie();
    // Two empty files would compare equal and prove nothing about the edit.
    ASSERT_FALSE(movie.empty());
    WriteFileBytes(cli.movie, movie);
    WriteFileBytes(window_side.movie, movie);

    std::vector<std::string> args;
    for (const std::string& arg : row.args) {
      // Filled with the command line's side only, so the program never gets a path into the
      // window's folder.
      args.push_back(cli.Fill(arg));
    }
    const ProcessResult result = RunCli(args, root);
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.out, cli.Fill(row.out));
    // Standard error is compared even when it should be empty, so an unexpected warning fails the
    // row.
    EXPECT_EQ(result.err, cli.Fill(row.err));

    {
      // The inner block ends the window's life before its movie is read and its copy is renamed
      // below.
      Window window(window_side);
      row.window(window);
    }
    const Bytes cli_movie = ReadFileBytes(cli.movie);
    EXPECT_TRUE(SameImage(ReadFileBytes(window_side.movie), cli_movie))
        << "the movie as the window leaves it";
    // Agreement of the two sides is not enough, since both could have done nothing or both could
    // have written by mistake. Each row therefore states whether the movie may change at all.
    if (row.unchanged) {
      EXPECT_TRUE(SameImage(movie, cli_movie)) << "nothing written to the movie";
    } else {
      EXPECT_FALSE(cli_movie == movie) << "the edit reached the movie";
    }
    if (!row.new_file.empty()) {
      // The window's file has the same name unless the row gives another, which it does when the
      // command line chose the output path.
      const std::string window_file = row.window_file.empty() ? row.new_file : row.window_file;
      const Bytes copy = ReadFileBytes(cli.File(row.new_file));
      // Without this check, two empty results would pass as equal copies.
      EXPECT_FALSE(copy.empty()) << row.new_file << " written";
      EXPECT_TRUE(SameImage(ReadFileBytes(window_side.File(window_file)), copy))
          << "the copy is the window's, byte for byte";
      // Brings the window's copy to the command line's name, so that the lists of names below can
      // match. When the names are equal already, renaming changes nothing.
      fs::rename(window_side.File(window_file), window_side.File(row.new_file));
    }
    // Finds left-over temporary files and copies nobody asked for, and also a file that one side
    // created and the other did not.
    EXPECT_EQ(NamesIn(cli.folder), NamesIn(window_side.folder))
        << "no other file is made or left by either";
  }
  std::cout << "command-line table (" << (CliIsWindows() ? WindowsCli() : PADLOOM_CLI_PROGRAM)
            << "): " << run << " rows run, " << skipped.size() << " skipped\n";
  for (const std::string& skip : skipped) {
    std::cout << "  skipped: " << skip << "\n";
  }
  // Guards against a table whose rows were all skipped, which would otherwise end as a success.
  EXPECT_GT(run, 0) << "a table that runs no row tests nothing";
}

}  // namespace
}  // namespace padloom::testing
