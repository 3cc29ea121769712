/*
 * Checks how TextComposer turns a text into glyph pictures, both on the pattern grid (Compose,
 * ClickText) and as a free-standing strip (Strip). The fixture moves into a temporary directory,
 * the tests put .pat files there or in other folders, and the composer reads them through file
 * channels laid over a file system that can be told to fail. Compose works from the last character
 * to the first, so the leftmost glyph has the last word on the players' boxes, and injected
 * failures are counted in that order. Results are read back as text pictures, box strings,
 * directory listings and lists of missing glyphs.
 */
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "io/ChannelNumbers.h"
#include "io/FileError.h"
#include "io/OsFileSystem.h"
#include "pattern/GridPicture.h"
#include "pattern/PatFormat.h"
#include "pattern/TextComposer.h"
#include "support/FaultyFileSystem.h"
#include "support/ReadOnlyPath.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

namespace padloom {
namespace {

using testing::BoxesOf;
using testing::Draw;
using testing::FsOp;
using testing::kBlank;
using testing::kFull;
using testing::Picture;
using testing::PictureOf;
using testing::SetBoxes;

// A glyph's picture, player 5 first; asymmetric, so a mirrored or shifted glyph shows.
using GlyphRows = std::array<const char*, 5>;
// All five glyphs' rows read from player 5 down to player 1, so the third string of kA, "###", is
// player 3. Several tests spell out columns of these shapes by hand, so changing one means
// changing the expected pictures too.
constexpr GlyphRows kA{"#..", "##.", "###", ".##", "..#"};
constexpr GlyphRows kB{"..#", ".#.", "#..", ".#.", "..#"};
constexpr GlyphRows kC{"###", "...", "#.#", "...", "##."};
constexpr GlyphRows kD{".#.", "#.#", ".##", "#..", "###"};

// Stands in for the user at the text question: it gives the same answer on each call and records
// what it was shown. ClickText takes an empty answer as a cancel, so FakeTextInput("") asks the
// question without composing anything.
class FakeTextInput final : public TextInput {
 public:
  explicit FakeTextInput(std::string answer) : m_answer(std::move(answer)) {}
  std::string AskText(const std::string& shown) override {
    note = shown;
    ++asked;
    return m_answer;
  }
  // Lets a test tell "asked once, then cancelled" from "not asked at all", which leave the same
  // picture behind.
  int asked = 0;
  std::string note;  // what the last question said of its limits

 private:
  std::string m_answer;
};

// Glyph files are found by bare name, so each test runs in a fresh current directory.
class TextComposerTest : public ::testing::Test {
 protected:
  // The current directory belongs to the whole process, so the old one is kept for TearDown. Tests
  // in this fixture therefore cannot run side by side in threads of one process.
  void SetUp() override {
    m_previous = std::filesystem::current_path();
    std::filesystem::current_path(m_dir.path());
  }
  // GoogleTest calls this before it destroys the fixture, so the process has already left the
  // temporary directory when m_dir goes away.
  void TearDown() override { std::filesystem::current_path(m_previous); }

  // Writes the glyph file `name`.pat. Columns 4 to 15 are on in every row, so a glyph that leaks
  // beyond its three columns shows.
  void WriteGlyph(const std::string& name, const GlyphRows& rows, std::uint8_t mask = 0x1F) {
    // An empty path joined with a name gives just the name, so the file lands in the current
    // directory. The name may also carry a folder, as in "font/A", provided that folder exists.
    WriteGlyphIn(std::filesystem::path(), name, rows, mask);
  }
  // The same in `folder`; an empty folder is the current directory.
  static void WriteGlyphIn(const std::filesystem::path& folder, const std::string& name,
                           const GlyphRows& rows, std::uint8_t mask = 0x1F) {
    // The mask and the cells are independent: with mask 0x1B the cells of player 3 are still
    // handed to the encoder, and it is the mask that says the glyph lacks that player.
    pat::Cells cells{};
    for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
      for (int column = 1; column <= PatternGrid::kColumns; ++column) {
        // CellOf counts from 1 and the array from 0, hence the -1; player 5 maps to rows[0] and
        // player 1 to rows[4]. The column test must come first: the row strings hold three
        // characters, and the short circuit keeps column 15 from indexing position 14 of one.
        cells[static_cast<std::size_t>(PatternGrid::CellOf(player, column) - 1)] =
            column > 3 || rows[static_cast<std::size_t>(5 - player)][column - 1] == '#';
      }
    }
    const pat::Bytes bytes = pat::Encode(mask, cells);
    testing::WriteFileBytes((folder / (name + ".pat")).string(),
                            testing::Bytes(bytes.begin(), bytes.end()));
  }
  void WriteAbcd() {
    WriteGlyph("A", kA);
    WriteGlyph("B", kB);
    WriteGlyph("C", kC);
    WriteGlyph("D", kD);
  }
  // Lists the fixture's own directory by its full path, so the result does not depend on the
  // current directory.
  std::set<std::string> FilesHere() const { return testing::NamesIn(m_dir.path()); }

  // Members are built in this order and destroyed in reverse, and the later ones refer to the
  // earlier: m_files wraps m_posix, m_channels works through m_files, and m_composer uses the
  // grid, the channels and the prompts. Moving one above something it refers to would hand over an
  // object not yet constructed.
  testing::TempDir m_dir;
  std::filesystem::path m_previous;
  io::OsFileSystem m_posix;
  testing::FaultyFileSystem m_files{m_posix};
  io::FileChannels m_channels{m_files};
  PatternGrid m_grid;
  testing::ScriptedPrompts m_prompts;
  // The last argument is the folder of the installed glyph set. Tests that need such a set build
  // their own composer over the same grid, channels and prompts.
  TextComposer m_composer{m_grid, m_channels, m_prompts, std::string()};
};

// Each character takes three columns and a blank one after it, so character n starts at column 4n
// - 3: 1, 5, 9 and 13. Four characters fill the grid exactly, 4 * 3 + 3 gaps = 15 columns.
const Picture kPictureA{"#..............", "##.............", "###............", ".##............",
                        "..#............"};
const Picture kPictureAB{"#.....#........", "##...#.........", "###.#..........", ".##..#.........",
                         "..#...#........"};
// "A B" with no Space glyph: the blank's columns 5 to 7 stay blank.
const Picture kPictureASpaceB{"#.........#....", "##.......#.....", "###.....#......",
                              ".##......#.....", "..#.......#...."};
const Picture kPictureABCD{"#.....#.###..#.", "##...#......#.#", "###.#...#.#..##",
                           ".##..#......#..", "..#...#.##..###"};

TEST_F(TextComposerTest, LowerCaseDrawsTheUpperCaseGlyphAfterAReset) {
  WriteAbcd();
  for (const char* text : {"a", "A"}) {
    SCOPED_TRACE(text);
    // The grid is filled before each pass, so a cell that Compose failed to reset would show up in
    // columns 4 to 15.
    Draw(m_grid, kFull);
    m_composer.Compose(text);
    EXPECT_EQ(PictureOf(m_grid), kPictureA) << "the glyph in columns 1 to 3, the rest blank";
  }
}

TEST_F(TextComposerTest, CharactersLandInTheirColumnsFromTheLeft) {
  WriteAbcd();
  m_composer.Compose("AB");
  EXPECT_EQ(PictureOf(m_grid), kPictureAB);
  // Composed over the picture of "AB" without clearing it first; this also covers the fourth
  // character, which ends at the grid's last column, 15.
  m_composer.Compose("abcd");
  EXPECT_EQ(PictureOf(m_grid), kPictureABCD);
  // A load channel left open would stay taken for the next file to be read, so the tests check
  // that it is closed after good and bad glyphs alike.
  EXPECT_FALSE(m_channels.IsOpen(io::kLoadChannel));
}

TEST_F(TextComposerTest, RollGivesTheSamePicture) {
  WriteAbcd();
  // The expected picture is the one for an ordinary grid, so the roll setting must not move or
  // wrap a glyph, not even D at the right edge.
  m_grid.SetRoll(true);
  m_composer.Compose("ABCD");
  EXPECT_EQ(PictureOf(m_grid), kPictureABCD);
}

TEST_F(TextComposerTest, AMissingGlyphIsCreatedEmptyAndSkipped) {
  WriteGlyph("A", kA);
  WriteGlyph("B", kB);
  m_composer.Compose("A B");
  EXPECT_EQ(PictureOf(m_grid), kPictureASpaceB) << "columns 5 to 7, the blank's, stay blank";
  ASSERT_TRUE(std::filesystem::exists("Space.pat"));
  EXPECT_EQ(std::filesystem::file_size("Space.pat"), 0u);
}

TEST_F(TextComposerTest, AGlyphThatCannotBeUsedIsSkippedWithoutAMessage) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  // Each case spoils only B, the middle character, so the picture shows both that the glyph drawn
  // before it (C) survives and that the one after it (A) is still reached.
  const std::vector<Case> cases{
      {"an empty file", [] { testing::WriteFileBytes("B.pat", {}); }},
      {"a wrong magic",
       [] {
         testing::WriteFileBytes("B.pat", {0x76, 0x6F, 0x70, 0x21, 0x1F, 0xFF, 0xFF});
       }},
      {"a file that cannot be opened",
       [this] {
         WriteGlyph("B", kB);
         m_files.FailNth(FsOp::kOpen, 2, EACCES);  // C.pat is opened first, then B.pat
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A and C are written anew in each pass, while arrange() replaces B.pat or sets up the
    // failure. It has to run before Compose, since the failure counts opens from there: C is the
    // first, B the second.
    WriteGlyph("A", kA);
    WriteGlyph("C", kC);
    // The box string lists player 1 first, the opposite of the pictures. Player 3 starts
    // unchecked, so the final "11111" can only come from a glyph's mask and not from boxes left as
    // they were.
    SetBoxes(m_grid, "11011");
    c.arrange();
    m_composer.Compose("ABC");
    // Lifts the injected failure so that it cannot reach into the checks or the next pass.
    m_files.Heal();
    EXPECT_EQ(PictureOf(m_grid), (Picture{"#.......###....", "##.............", "###.....#.#....",
                                          ".##............", "..#.....##....."}))
        << "A and C drawn, B's columns blank";
    EXPECT_EQ(BoxesOf(m_grid), "11111") << "A's mask checks every enabled box";
    EXPECT_FALSE(m_channels.IsOpen(io::kLoadChannel));
  }
}

TEST_F(TextComposerTest, NoGlyphFilesLeavesABlankGridAndAnEmptyFileForEachCharacter) {
  Draw(m_grid, kFull);
  SetBoxes(m_grid, "10111");
  // Four characters but three files: "a" and "A" share A.pat. The "a" at the right is met first
  // and creates it, and the "A" at the left then finds an empty file, which is no valid glyph
  // either.
  m_composer.Compose("AB!a");
  EXPECT_EQ(PictureOf(m_grid), kBlank);
  EXPECT_EQ(BoxesOf(m_grid), "10111") << "no valid glyph, so no box changes";
  EXPECT_EQ(FilesHere(), (std::set<std::string>{"A.pat", "B.pat", "Exclamation Point.pat"}));
  for (const std::string& name : FilesHere()) {
    EXPECT_EQ(std::filesystem::file_size(name), 0u) << name;
  }
}

TEST_F(TextComposerTest, AGlyphLackingAPlayerClearsThatRowOfTheCharactersToItsRight) {
  WriteGlyph("X", kA);
  // Bit player - 1 of the mask stands for a player: 0x1B is binary 11011, so bit 2, player 3, is
  // off.
  WriteGlyph("Y", kB, 0x1B);  // players 1, 2, 4 and 5
  struct Case {
    const char* text;
    std::string row3;  // what player 3's row shows at the end
    std::string boxes;
  };
  const std::vector<Case> cases{
      // Y, drawn first at the right, unchecks player 3; X checks it again and draws its part.
      {"XY", "###............", "11111"},
      // X's part of row 3 is drawn first and then cleared when Y unchecks player 3.
      {"YX", "...............", "11011"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Boxes carry over from one Compose to the next and the "YX" case ends with player 3
    // unchecked, so each case starts from the same boxes.
    SetBoxes(m_grid, "11111");
    m_composer.Compose(c.text);
    // Pictures start with player 5, so index 2 is player 3's row.
    EXPECT_EQ(PictureOf(m_grid)[2], c.row3);
    EXPECT_EQ(BoxesOf(m_grid), c.boxes);
  }
}

TEST_F(TextComposerTest, DisabledPlayersKeepTheirBoxesAndBlankRows) {
  WriteAbcd();
  // Player 1 comes first, so the two dashes are players 4 and 5, whose rows are the top two of the
  // picture. The glyphs' mask 0x1F names all five players, yet it must not bring the disabled ones
  // back.
  SetBoxes(m_grid, "111--");
  m_composer.Compose("AB");
  EXPECT_EQ(PictureOf(m_grid), (Picture{"...............", "...............", "###.#..........",
                                        ".##..#.........", "..#...#........"}));
  EXPECT_EQ(BoxesOf(m_grid), "111--");
}

TEST_F(TextComposerTest, AReadFailureInAGlyphSkipsItAndTheTextGoesOn) {
  WriteGlyph("A", kA);
  WriteGlyph("B", kB);
  // B is read first, in one read of the system, which fails before its magic is known: B is
  // skipped as a file that cannot be opened is.
  m_files.FailNth(FsOp::kRead, 1, EIO);
  m_composer.Compose("AB");
  EXPECT_EQ(PictureOf(m_grid), kPictureA);
  EXPECT_FALSE(m_channels.IsOpen(io::kLoadChannel));
}

TEST_F(TextComposerTest, ClickTextComposesTheAnswerAndCancelKeepsThePicture) {
  WriteAbcd();
  Draw(m_grid, kFull);
  // The grid is full at this point, so a reset made before the answer was looked at would be
  // visible.
  FakeTextInput cancel("");
  m_composer.ClickText(cancel);
  EXPECT_EQ(cancel.asked, 1);
  EXPECT_EQ(PictureOf(m_grid), kFull) << "an empty answer does not even reset the grid";

  FakeTextInput answer("ab");
  m_composer.ClickText(answer);
  EXPECT_EQ(PictureOf(m_grid), kPictureAB);
}

// The question says how many characters Text takes and which players' glyph rows it leaves out:
// those disabled because the open movie lacks them.
TEST_F(TextComposerTest, TheQuestionSaysTheLimitsAndTheLeftOutPlayers) {
  struct Row {
    std::vector<int> disabled;
    const char* note;
  };
  // The rows cover no player left out, one (singular "is" and "its") and several (plural, joined
  // by commas in rising order).
  const Row rows[] = {
      {{}, "Up to 4 characters."},
      {{5}, "Up to 4 characters. Player 5 is not in this movie: its glyph rows are left out."},
      {{3, 4, 5},
       "Up to 4 characters. Players 3, 4, 5 are not in this movie: their glyph rows are left out."},
      {{1, 3},
       "Up to 4 characters. Players 1, 3 are not in this movie: their glyph rows are left "
       "out."},
  };
  for (const Row& row : rows) {
    // A new grid for each row keeps the players disabled for one row from showing up in the next
    // row's note.
    PatternGrid grid;
    for (int player : row.disabled) {
      grid.SetChecked(player, false);
      grid.SetEnabled(player, false);
    }
    TextComposer composer(grid, m_channels, m_prompts, std::string());
    // The empty answer ends ClickText after the question, so no glyph file is looked for; only the
    // note matters here.
    FakeTextInput input("");
    composer.ClickText(input);
    EXPECT_EQ(input.note, row.note);
  }
}

TEST_F(TextComposerTest, AGlyphFolderIsReadInsteadOfTheCurrentDirectory) {
  // Relative to the current directory, which SetUp has made the temporary one, so this is the same
  // folder as m_dir.path() / "font" below.
  std::filesystem::create_directory("font");
  WriteGlyph("font/A", kA);
  WriteGlyph("font/B", kB);
  WriteGlyph("A", kC);  // the current directory's own A, which the folder must hide
  m_composer.SetGlyphFolder((m_dir.path() / "font").string());
  m_composer.Compose("AB");
  EXPECT_EQ(PictureOf(m_grid), kPictureAB);

  m_composer.Compose("A B");
  EXPECT_TRUE(std::filesystem::exists("font/Space.pat")) << "a missing glyph is created there";
  EXPECT_FALSE(std::filesystem::exists("Space.pat")) << "and not in the current directory";

  // The current directory's A.pat holds kC, so the picture changes shape when the folder is
  // dropped, which proves that the file is looked up again.
  m_composer.SetGlyphFolder("");
  m_composer.Compose("A");
  EXPECT_EQ(PictureOf(m_grid), (Picture{"###............", "...............", "#.#............",
                                        "...............", "##............."}))
      << "an empty folder is the current directory again";
}

TEST_F(TextComposerTest, AGlyphFolderComesBeforeTheInstalledSet) {
  std::filesystem::create_directories("font");
  std::filesystem::create_directories("shipped");
  WriteGlyph("font/A", kA);
  WriteGlyph("shipped/A", kC);  // hidden by the folder's own
  WriteGlyph("shipped/B", kB);
  // Both folders hold an A but only "shipped" holds a B, so one text shows the order of the search
  // and the fallback, glyph by glyph.
  TextComposer composer(m_grid, m_channels, m_prompts, (m_dir.path() / "shipped").string());
  composer.SetGlyphFolder((m_dir.path() / "font").string());
  composer.Compose("AB");
  EXPECT_EQ(PictureOf(m_grid), kPictureAB) << "A from the folder, B from the installed set";
  // D is in neither folder. It is met first, and its empty file has to go to the glyph folder, not
  // to the installed set and not to the current directory.
  composer.Compose("AD");
  EXPECT_TRUE(std::filesystem::exists("font/D.pat")) << "the missing glyph is made in the folder";
  EXPECT_FALSE(std::filesystem::exists("shipped/D.pat"));
  EXPECT_FALSE(std::filesystem::exists("D.pat"));
}

TEST_F(TextComposerTest, CharactersOutsideAsciiDrawTheSpaceGlyph) {
  WriteGlyph("A", kA);
  WriteGlyph("Space", kD);  // a visible stand-in, to see where it is drawn
  // The literal is split because a hex escape takes in as many hex digits as follow, and A is one:
  // written together it would be a single escape, 0xE9A, too large for a char. The byte 0xE9
  // counts as one character, so the Space glyph takes columns 1 to 3 and A starts at column 5.
  m_composer.Compose(
      "\xE9"
      "A");
  EXPECT_EQ(PictureOf(m_grid), (Picture{".#..#..........", "#.#.##.........", ".##.###........",
                                        "#....##........", "###...#........"}));
}

TEST_F(TextComposerTest, AFolderWithoutGlyphFilesDrawsFromTheInstalledSetAndCreatesNothing) {
  testing::TempDir installed;
  WriteGlyphIn(installed.path(), "A", kA);
  WriteGlyphIn(installed.path(), "B", kB);
  TextComposer composer(m_grid, m_channels, m_prompts, installed.path().string());
  // Filled beforehand so that the expected picture also proves the reset when the glyphs come from
  // the installed set.
  Draw(m_grid, kFull);
  composer.Compose("ab");
  EXPECT_EQ(PictureOf(m_grid), kPictureAB);
  EXPECT_TRUE(FilesHere().empty()) << "the current directory gets no file";
  EXPECT_EQ(testing::NamesIn(installed.path()), (std::set<std::string>{"A.pat", "B.pat"}));
  EXPECT_FALSE(m_channels.IsOpen(io::kLoadChannel));
}

TEST_F(TextComposerTest, AFoldersOwnGlyphFileWinsOverTheInstalledOne) {
  testing::TempDir installed;
  WriteGlyphIn(installed.path(), "A", kC);  // a different picture, to see which one is drawn
  WriteGlyphIn(installed.path(), "B", kB);
  WriteGlyph("A", kA);
  TextComposer composer(m_grid, m_channels, m_prompts, installed.path().string());
  composer.Compose("AB");
  EXPECT_EQ(PictureOf(m_grid), kPictureAB) << "A from the current directory, B installed";
  EXPECT_EQ(FilesHere(), (std::set<std::string>{"A.pat"}));
}

TEST_F(TextComposerTest, AGlyphInNeitherPlaceIsCreatedEmptyInTheCurrentDirectoryOnly) {
  struct Row {
    const char* what;
    bool installed_exists;
  };
  // The second row points the composer at a folder that does not exist and composes a single
  // blank, because A and B could not be found there and would be created too.
  for (const Row row : {Row{"the installed set lacks the glyph", true},
                        Row{"the installed folder is gone", false}}) {
    SCOPED_TRACE(row.what);
    testing::TempDir installed;
    WriteGlyphIn(installed.path(), "A", kA);
    WriteGlyphIn(installed.path(), "B", kB);
    const std::filesystem::path folder =
        row.installed_exists ? installed.path() : installed.path() / "missing";
    TextComposer composer(m_grid, m_channels, m_prompts, folder.string());
    composer.Compose(row.installed_exists ? "A B" : " ");
    if (row.installed_exists) {
      EXPECT_EQ(PictureOf(m_grid), kPictureASpaceB);
    } else {
      EXPECT_EQ(PictureOf(m_grid), kBlank);
    }
    EXPECT_EQ(FilesHere(), (std::set<std::string>{"Space.pat"}));
    EXPECT_EQ(std::filesystem::file_size("Space.pat"), 0u);
    EXPECT_EQ(testing::NamesIn(installed.path()), (std::set<std::string>{"A.pat", "B.pat"}))
        << "the installed set is never written";
    // Without this the second pass would find the Space.pat left by the first, and its checks
    // would pass without anything having been created.
    std::filesystem::remove("Space.pat");
  }
}

// Runs the fixture once for each way of withholding write access, since a glyph must be readable
// whichever way writing is refused.
class TextReadOnlyTest : public TextComposerTest,
                         public ::testing::WithParamInterface<testing::NoWrite> {};

TEST_P(TextReadOnlyTest, GlyphsThatCannotBeWrittenAreDrawnAndAMissingOneDrawsNothing) {
  testing::TempDir installed;
  WriteGlyph("A", kA);
  WriteGlyphIn(installed.path(), "B", kB);
  // Taken only after the glyph files are written. It covers the files themselves, so opening them
  // must not ask for write access, and both folders, so that Space.pat cannot be created in
  // either.
  testing::NoWriteAccess no_write(
      GetParam(), m_files,
      {(m_dir.path() / "A.pat").string(), (installed.path() / "B.pat").string(),
       m_dir.path().string(), installed.path().string()});
  // Where the withheld permission has no effect, as for a user who may write regardless, the
  // checks below would fail for the wrong reason, so the test is skipped.
  if (!no_write.Binds()) {
    GTEST_SKIP() << testing::kPermissionsDoNotBind;
  }
  TextComposer composer(m_grid, m_channels, m_prompts, installed.path().string());
  composer.Compose("A B");
  EXPECT_EQ(PictureOf(m_grid), kPictureASpaceB)
      << "A and B are read; the blank's glyph cannot be created, so it draws nothing";
  EXPECT_TRUE(m_prompts.shown().empty());
  no_write.Give();
  EXPECT_EQ(FilesHere(), (std::set<std::string>{"A.pat"})) << "nothing could be created";
}

INSTANTIATE_TEST_SUITE_P(Ways, TextReadOnlyTest, testing::kNoWriteWays, testing::NoWriteName);

// Where a glyph that no folder holds would be created, and what Compose says became of it.
enum class GlyphPlace { kWritable, kRefusedBelow, kReadOnlyFolder, kNoSuchFolder };

// One place to look in and the error expected for each glyph missing there; the error also decides
// whether the test expects new files.
struct MissingGlyphRow {
  const char* name;
  GlyphPlace place;
  int error;  // what Compose reports for each missing glyph: 0 when it was created
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MissingGlyphRow. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const MissingGlyphRow& row, std::ostream* out) {
  *out << row.name;
}

class MissingGlyphTest : public TextComposerTest,
                         public ::testing::WithParamInterface<MissingGlyphRow> {};

// Compose tells each glyph it found nowhere, once and in the order it met them (the text is drawn
// from its last character), and whether it could create its empty file, with the file error.
TEST_P(MissingGlyphTest, ComposeReportsWhatBecameOfEachMissingGlyph) {
  const MissingGlyphRow& row = GetParam();
  const std::filesystem::path glyphs = m_dir.path() / "glyphs";
  std::filesystem::create_directory(glyphs);
  // A.pat has to exist before write access is withheld below. It is the glyph that must not be
  // reported as long as the folder exists.
  WriteGlyphIn(glyphs, "A", kA);
  const std::filesystem::path folder =
      row.place == GlyphPlace::kNoSuchFolder ? m_dir.path() / "missing" : glyphs;
  // Read only for the two places that refuse writing; for the others no_write stays empty and this
  // value goes unused.
  const testing::NoWrite way = row.place == GlyphPlace::kReadOnlyFolder
                                   ? testing::NoWrite::kPermissions
                                   : testing::NoWrite::kRefusedBelow;
  std::optional<testing::NoWriteAccess> no_write;
  if (row.place == GlyphPlace::kRefusedBelow || row.place == GlyphPlace::kReadOnlyFolder) {
    no_write.emplace(way, m_files, std::vector<std::string>{glyphs.string()});
    if (!no_write->Binds()) {
      GTEST_SKIP() << "this user may write without write permission (root)";
    }
  }
  // Taken before Compose, so the final comparison shows exactly which files the call added.
  const std::set<std::string> before = testing::NamesIn(glyphs);
  TextComposer composer(m_grid, m_channels, m_prompts, "");
  composer.SetGlyphFolder(folder.string());

  // Read from the right this is X, Y, A, X. The second X must not be listed again: in a writable
  // folder it finds the empty file just made, and in the others it is missing once more but
  // already reported.
  const std::vector<MissingGlyph> missing = composer.Compose("XAYX");

  if (no_write) {
    // Write access is given back before the folder is inspected; the list in `missing` already
    // holds what happened while it was withheld.
    no_write->Give();
  }
  const std::string x = (folder / "X.pat").string();
  const std::string y = (folder / "Y.pat").string();
  std::vector<std::string> met{x, y};
  // With no folder at all A is missing too, and it comes third because it is met after the last X
  // and Y.
  if (row.place == GlyphPlace::kNoSuchFolder) {
    met.push_back((folder / "A.pat").string());
  }
  std::vector<std::string> paths;
  for (const MissingGlyph& glyph : missing) {
    paths.push_back(glyph.path);
  }
  EXPECT_EQ(paths, met) << "each once, the last X first";
  for (const MissingGlyph& glyph : missing) {
    EXPECT_EQ(glyph.error, row.error) << glyph.path;
    EXPECT_EQ(glyph.created(), row.error == 0) << glyph.path;
  }
  std::set<std::string> expected = before;
  if (row.error == 0) {
    expected.insert({"X.pat", "Y.pat"});
    EXPECT_EQ(std::filesystem::file_size(x), 0u);
    EXPECT_EQ(std::filesystem::file_size(y), 0u);
  }
  EXPECT_EQ(testing::NamesIn(glyphs), expected);
  // Creating an empty glyph must not create the folder for it: a folder that does not exist is
  // reported as an error instead.
  EXPECT_FALSE(std::filesystem::exists(m_dir.path() / "missing"));
  EXPECT_TRUE(m_prompts.shown().empty()) << "the window says nothing";
  // The same composer is used on purpose: the list has to start afresh with each call and not
  // carry over X and Y.
  composer.SetGlyphFolder(glyphs.string());
  EXPECT_TRUE(composer.Compose("A").empty())
      << "a text whose glyphs are all there reports none, whatever came before";
}

// A refused write and a folder that does not exist must be told apart by their error, while both
// ways of refusing give the same one.
INSTANTIATE_TEST_SUITE_P(
    Places, MissingGlyphTest,
    ::testing::Values(
        MissingGlyphRow{"Writable", GlyphPlace::kWritable, io::kNoError},
        MissingGlyphRow{"RefusedBelow", GlyphPlace::kRefusedBelow, io::kPathFileAccess},
        MissingGlyphRow{"ReadOnlyFolder", GlyphPlace::kReadOnlyFolder, io::kPathFileAccess},
        MissingGlyphRow{"NoSuchFolder", GlyphPlace::kNoSuchFolder, io::kPathNotFound}),
    [](const ::testing::TestParamInfo<MissingGlyphRow>& info) {
      // GoogleTest builds the test's name from this string and allows only letters, digits and
      // underscores in it, so the row names have no spaces.
      return std::string(info.param.name);
    });

}  // namespace
}  // namespace padloom

namespace padloom {
namespace {

// Strip column `column` (1-based) as a row of the picture's characters, player 5 first.
std::string StripColumn(const TextStrip& strip, int column) {
  std::string cells;
  // Counts down so that the text lines up with PictureColumn, whose rows start with player 5.
  // Column 1 of kA, for instance, gives "###..": players 5, 4 and 3 on, 2 and 1 off.
  for (int player = 5; player >= 1; --player) {
    cells += HasPlayer(strip.columns[static_cast<std::size_t>(column - 1)], player) ? '#' : '.';
  }
  return cells;
}

// The same column of a picture, player 5 first.
std::string PictureColumn(const Picture& picture, int column) {
  std::string cells;
  for (const std::string& row : picture) {
    cells += row[static_cast<std::size_t>(column - 1)];
  }
  return cells;
}

TEST_F(TextComposerTest, AStripHoldsEachGlyphInItsColumnsAndTouchesNeitherGridNorFolder) {
  WriteAbcd();
  // A partly checked grid with a picture already on it: the strip must neither obey these boxes
  // nor change them.
  SetBoxes(m_grid, "10101");
  Draw(m_grid, kPictureA);
  const Picture before = PictureOf(m_grid);
  const std::set<std::string> files = FilesHere();

  std::vector<MissingGlyph> missing;
  const TextStrip strip = m_composer.Strip("abcd", &missing);

  ASSERT_EQ(strip.characters(), 4);
  // A strip holds four columns per character, the gap after the last one included: 4 * 4 = 16, one
  // more than the grid has. That is why the loop stops at 15 and column 16 is checked separately.
  ASSERT_EQ(strip.columns.size(), 16u);
  // The four-character picture that Text composes holds the same columns, its blank ones included.
  for (int column = 1; column <= 15; ++column) {
    EXPECT_EQ(StripColumn(strip, column), PictureColumn(kPictureABCD, column)) << column;
  }
  EXPECT_EQ(StripColumn(strip, 16), ".....");
  EXPECT_TRUE(missing.empty());
  EXPECT_EQ(PictureOf(m_grid), before);
  EXPECT_EQ(BoxesOf(m_grid), "10101");
  EXPECT_EQ(FilesHere(), files);
  EXPECT_TRUE(m_prompts.shown().empty());
}

TEST_F(TextComposerTest, AStripGlyphDrawsOnlyTheRowsOfItsMaskAndAGlyphFoundNowhereDrawsNothing) {
  WriteGlyph("Y", kB, 0x1B);  // players 1, 2, 4 and 5
  WriteGlyph("X", kA);
  testing::WriteFileBytes("Z.pat", testing::Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'a', 't'});
  const std::set<std::string> files = FilesHere();

  std::vector<MissingGlyph> missing;
  // Five characters, more than the grid takes, starting at columns 1, 5, 9, 13 and 17. In Compose
  // a Y to the left would clear row 3 of the X after it; here each glyph's mask counts for its own
  // columns alone.
  const TextStrip strip = m_composer.Strip("YQXZQ", &missing);

  ASSERT_EQ(strip.characters(), 5);
  // Y leaves row 3 blank and X, after it, draws its own row 3 all the same.
  EXPECT_EQ(StripColumn(strip, 1), ".....");
  // Columns 2 and 3 are those of kB unchanged, as player 3 is off in both. Column 1 of kB has only
  // player 3 on, so without that row it is blank.
  EXPECT_EQ(StripColumn(strip, 2), ".#.#.");
  EXPECT_EQ(StripColumn(strip, 3), "#...#");
  EXPECT_EQ(StripColumn(strip, 9), "###..");
  // Q is found nowhere and Z is no pattern: both draw nothing.
  for (const int column : {5, 6, 7, 13, 14, 15, 17, 18, 19}) {
    EXPECT_EQ(StripColumn(strip, column), ".....") << column;
  }
  // Z is not listed, because its file exists and merely holds no pattern; only a glyph without a
  // file counts as missing.
  ASSERT_EQ(missing.size(), 1u) << "Q is listed once";
  EXPECT_EQ(missing[0].path, "Q.pat");
  // Strip reports the path where the file would belong but, unlike Compose, does not make it.
  EXPECT_FALSE(missing[0].created());
  EXPECT_EQ(FilesHere(), files) << "nothing is created";
}

}  // namespace
}  // namespace padloom
