#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "chooser/ChooserModel.h"
#include "chooser/TestLister.h"
#include "io/OsFileSystem.h"
#include "pattern/GridPicture.h"
#include "pattern/PatFormat.h"
#include "pattern/PatternCommands.h"
#include "pattern/PatternReader.h"
#include "pattern/PatternTexts.h"
#include "support/FakeChooser.h"
#include "support/FaultyFileSystem.h"
#include "support/FolderImage.h"
#include "support/ReadOnlyPath.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

namespace padloom {
namespace {

using testing::BoxesOf;
using testing::Bytes;
using testing::Draw;
using testing::FsOp;
using testing::kBlank;
using testing::kFull;
using testing::Picture;
using testing::PictureOf;
using testing::ReadFileBytes;
using testing::SetBoxes;
using testing::WriteFileBytes;

const Bytes kMagic{0x56, 0x4F, 0x50, 0x21};  // "VOP!"

// A pattern file: the magic, then `rest` (mask and grid bytes, as many as the case needs).
Bytes Pat(const Bytes& rest) {
  Bytes bytes = kMagic;
  bytes.insert(bytes.end(), rest.begin(), rest.end());
  return bytes;
}

// Everything a pattern command touches, over real files in a fresh folder.
struct Rig {
  testing::TempDir dir;
  io::OsFileSystem posix;
  testing::FaultyFileSystem files{posix};
  io::FileChannels channels{files};
  PatternGrid grid;
  testing::ScriptedPrompts prompts;
  testing::FakeChooser chooser{channels};
  PatternCommands commands{grid, channels, prompts};

  std::string path = dir.File("picture.pat");

  void Load(const Bytes& file) {
    WriteFileBytes(path, file);
    chooser.Then(path);
    commands.ClickLoad(chooser);
  }
  void ExpectNothingOpen() const {
    EXPECT_FALSE(channels.IsOpen(PatternCommands::kLoadChannel)) << "channel 2 must be closed";
    EXPECT_FALSE(channels.IsOpen(PatternCommands::kSaveChannel)) << "channel 3 must be closed";
  }
};

TEST(PatternCommands, WorkedExampleSavesItsFifteenBytesAndLoadsBack) {
  Rig rig;
  SetBoxes(rig.grid, "11000");
  Draw(rig.grid, {"...............", "...............", "...............",
                  "#..............",    // player 2: column 1
                  "#.............#"});  // player 1: columns 1 and 15
  const Picture saved = PictureOf(rig.grid);
  rig.chooser.Then(rig.path);
  rig.commands.ClickSave(rig.chooser);

  const Bytes expected{
      0x56, 0x4F, 0x50, 0x21,  // magic "VOP!"
      0x03,                    // players 1 and 2
      0x01,                    // cells 1-8: cell 1 = player 1, column 1
      0xC0,                    // cells 9-16: cell 15 = player 1, column 15; 16 = player 2, column 1
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // cells 17-75 off
  };
  EXPECT_EQ(ReadFileBytes(rig.path), expected);
  ASSERT_EQ(rig.chooser.requests().size(), 1u);
  const ChooserRequest& save = rig.chooser.requests()[0];
  EXPECT_EQ(save.file_number, 3);
  EXPECT_EQ(save.caption, "Save PAT file");
  EXPECT_EQ(save.pattern, "*.pat");
  EXPECT_EQ(save.mode, ChooserMode::kSave);
  EXPECT_EQ(save.default_extension, ".pat");
  rig.ExpectNothingOpen();

  SetBoxes(rig.grid, "11111");
  Draw(rig.grid, kFull);
  rig.chooser.Then(rig.path);
  rig.commands.ClickLoad(rig.chooser);
  EXPECT_EQ(PictureOf(rig.grid), saved);
  EXPECT_EQ(BoxesOf(rig.grid), "11000");
  const ChooserRequest& load = rig.chooser.requests().at(1);
  EXPECT_EQ(load.file_number, 2);
  EXPECT_EQ(load.caption, "Open PAT file");
  EXPECT_EQ(load.pattern, "*.pat");
  EXPECT_EQ(load.mode, ChooserMode::kOpen);
  EXPECT_EQ(load.access, ChooserAccess::kReadOnly) << "loading never needs write access";
  EXPECT_EQ(ReadFileBytes(rig.path), expected) << "loading must not change the file";
  rig.ExpectNothingOpen();
}

TEST(PatternCommands, SavesAndLoadsBackEachPicture) {
  struct Case {
    const char* what;
    std::string boxes;
    Picture picture;
    Bytes file;
  };
  const std::vector<Case> cases{
      {"no player checked", "00000", kBlank, Pat({0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"only cell 75 of player 5",
       "00001",
       {"..............#", "...............", "...............", "...............",
        "..............."},
       Pat({0x10,                       // player 5
            0, 0, 0, 0, 0, 0, 0, 0, 0,  // cells 1-72 off
            0x04})},                    // cell 75 is bit 2 of the last byte
      {"every cell on", "11111", kFull,
       Pat({0x1F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
            0x07})},  // cells 73-75; bits 3 to 7 stay 0
      {"players 1, 3 and 5, two of them absent from the movie",
       "1-1-1",
       {"#.#.#.#.#.#.#.#", "...............", "#..............", "...............",
        "..............#"},
       Pat({0x15,        // players 1, 3 and 5
            0x00,        // cells 1-8
            0x40,        // cells 9-16: cell 15 = player 1, column 15
            0x00,        // cells 17-24
            0x40,        // cells 25-32: cell 31 = player 3, column 1
            0x00, 0x00,  // cells 33-48
            0x00,        // cells 49-56
            0x50,        // cells 57-64: cells 61 and 63 = player 5, columns 1 and 3
            0x55,        // cells 65-72: columns 5, 7, 9 and 11 of player 5
            0x05})},     // cells 73-75: columns 13 and 15 of player 5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    SetBoxes(rig.grid, c.boxes);
    Draw(rig.grid, c.picture);
    rig.chooser.Then(rig.path);
    rig.commands.ClickSave(rig.chooser);
    EXPECT_EQ(ReadFileBytes(rig.path), c.file);

    std::string start = c.boxes;
    for (char& box : start) {
      box = box == '-' ? '-' : '1';
    }
    SetBoxes(rig.grid, start);
    rig.grid.Invert();  // the saved picture's opposite in every row that the load may write
    rig.chooser.Then(rig.path);
    rig.commands.ClickLoad(rig.chooser);
    EXPECT_EQ(PictureOf(rig.grid), c.picture);
    EXPECT_EQ(BoxesOf(rig.grid), c.boxes);
    rig.ExpectNothingOpen();
  }
}

// A picture that no load in these tests produces, to show what a load left alone.
const Picture kBefore{"#.#.#.#.#.#.#.#", "...............", ".#.#.#.#.#.#.#.", "##..##..##..##.",
                      "..##..##..##..#"};

TEST(PatternCommands, LoadRefusesAFileWithoutTheMagic) {
  const Bytes valid_rest{0x1F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x07};
  auto with_magic = [&](Bytes magic) {
    magic.insert(magic.end(), valid_rest.begin(), valid_rest.end());
    return magic;
  };
  const std::vector<std::pair<const char*, Bytes>> cases{
      {"an empty file", {}},
      {"three bytes of the magic", {0x56, 0x4F, 0x50}},
      {"a lower-case v", with_magic({0x76, 0x4F, 0x50, 0x21})},
      {"a lower-case o", with_magic({0x56, 0x6F, 0x50, 0x21})},
      {"a lower-case p", with_magic({0x56, 0x4F, 0x70, 0x21})},
      {"'?' for '!'", with_magic({0x56, 0x4F, 0x50, 0x3F})},
      {"the magic one byte late", with_magic({0x00, 0x56, 0x4F, 0x50})},
  };
  for (const auto& [what, file] : cases) {
    SCOPED_TRACE(what);
    Rig rig;
    Draw(rig.grid, kBefore);
    SetBoxes(rig.grid, "11011");
    const Picture before = PictureOf(rig.grid);
    rig.prompts.ExpectTell("Invalid File", "File is not a valid PAT file");
    rig.Load(file);
    EXPECT_EQ(PictureOf(rig.grid), before);
    EXPECT_EQ(BoxesOf(rig.grid), "11011");
    EXPECT_EQ(ReadFileBytes(rig.path), file) << "a refused file must stay as it was";
    rig.ExpectNothingOpen();
  }
}

TEST(PatternCommands, LoadReadsMissingBytesOfAShortFileAsZero) {
  struct Case {
    const char* what;
    Bytes file;
    std::string boxes;
    Picture picture;
  };
  const std::vector<Case> cases{
      {"4 bytes: no mask, so every player is unchecked", Pat({}), "00000", kBlank},
      {"5 bytes: all players, no grid bytes", Pat({0x1F}), "11111", kBlank},
      {"14 bytes: the last grid byte is missing",
       Pat({0x1F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
       "11111",
       {"############...", "###############", "###############", "###############",
        "###############"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    Draw(rig.grid, kFull);
    rig.Load(c.file);
    EXPECT_EQ(BoxesOf(rig.grid), c.boxes);
    EXPECT_EQ(PictureOf(rig.grid), c.picture);
    EXPECT_TRUE(rig.prompts.shown().empty()) << "a short file is no read error";
    rig.ExpectNothingOpen();
  }
}

TEST(PatternCommands, LoadSetsTheEnabledBoxesFromTheMask) {
  // Every grid bit of the file is set, so a loaded row is a full row.
  const Bytes all_cells{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x07};
  auto file = [&](std::uint8_t mask) {
    Bytes bytes = Pat({mask});
    bytes.insert(bytes.end(), all_cells.begin(), all_cells.end());
    return bytes;
  };
  const std::string row(15, '#');
  const std::string blank(15, '.');
  struct Case {
    const char* what;
    std::uint8_t mask;
    std::string boxes_before;
    std::string boxes_after;
    Picture picture;
  };
  const std::vector<Case> cases{
      {"bits 5 to 7 are no players", 0xE2, "11111", "01000", {blank, blank, blank, row, blank}},
      {"a mask without player 2 clears its drawn row",
       0x1D,
       "11111",
       "10111",
       {row, row, row, blank, row}},
      {"a box checked again by the mask gets the file's row",
       0x04,
       "00000",
       "00100",
       {blank, blank, row, blank, blank}},
      {"mask 1F with a movie of players 1 and 2",
       0x1F,
       "11---",
       "11---",
       {blank, blank, blank, row, row}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    Draw(rig.grid, kFull);
    SetBoxes(rig.grid, c.boxes_before);
    rig.Load(file(c.mask));
    EXPECT_EQ(BoxesOf(rig.grid), c.boxes_after);
    EXPECT_EQ(PictureOf(rig.grid), c.picture);
    rig.ExpectNothingOpen();
  }
}

TEST(PatternCommands, LoadPatternColumnsThreeRewritesOnlyColumnsOneToThree) {
  Rig rig;
  // The file's picture; its columns 4 to 15 are on so that a leak beyond column 3 shows.
  pat::Cells cells{};
  const Picture in_file{"##.############", ".#.############", "##.############", "..#############",
                        "#..############"};
  for (int cell = 1; cell <= PatternGrid::kCells; ++cell) {
    const int player = PatternGrid::RowOf(cell);
    const int column = PatternGrid::ColumnOf(cell);
    cells[static_cast<std::size_t>(cell - 1)] =
        in_file[static_cast<std::size_t>(5 - player)][static_cast<std::size_t>(column - 1)] == '#';
  }
  const pat::Bytes bytes = pat::Encode(0x1F, cells);
  WriteFileBytes(rig.path, Bytes(bytes.begin(), bytes.end()));
  ASSERT_EQ(rig.channels.Open(PatternCommands::kLoadChannel, rig.path), 0);

  Draw(rig.grid, kBefore);
  SetBoxes(rig.grid, "11101");  // unchecking player 4 clears its row
  PatternReader(rig.channels, PatternCommands::kLoadChannel, rig.prompts)
      .LoadPatternColumns(rig.grid, 3);

  EXPECT_EQ(PictureOf(rig.grid), (Picture{"##..#.#.#.#.#.#",    // player 5
                                          "...............",    // player 4, unchecked
                                          "##.#.#.#.#.#.#.",    // player 3
                                          "..#.##..##..##.",    // player 2
                                          "#..#..##..##..#"}))  // player 1
      << "columns 4 to 15 keep the grid's cells, 1 to 3 take the file's";
  EXPECT_TRUE(rig.channels.IsOpen(PatternCommands::kLoadChannel)) << "the caller closes channel 2";
  rig.channels.Close(PatternCommands::kLoadChannel);
}

TEST(PatternCommands, LoadPatternColumnsStopsAtAFailedRead) {
  Rig rig;
  WriteFileBytes(rig.path, Pat({0x1F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x07}));
  ASSERT_EQ(rig.channels.Open(PatternCommands::kLoadChannel, rig.path), 0);
  Draw(rig.grid, kBefore);
  const Picture before = PictureOf(rig.grid);
  // The grid bytes come in one read of the system: when it fails, no cell has been set yet.
  rig.files.FailNth(FsOp::kRead, 1, EIO);
  rig.prompts.ExpectTell("File I/O Error", "Error reading from file");
  PatternReader(rig.channels, PatternCommands::kLoadChannel, rig.prompts)
      .LoadPatternColumns(rig.grid, 15);
  EXPECT_EQ(PictureOf(rig.grid), before) << "the cells are untouched";
  rig.channels.Close(PatternCommands::kLoadChannel);
}

TEST(PatternCommands, LoadStopsAtAFailedReadOfMagicOrMask) {
  for (const int nth : {1, 2}) {
    SCOPED_TRACE(nth == 1 ? "the magic" : "the mask");
    Rig rig;
    Draw(rig.grid, kBefore);
    SetBoxes(rig.grid, "11011");
    const Picture before = PictureOf(rig.grid);
    rig.files.FailNth(FsOp::kRead, nth, EIO);
    rig.prompts.ExpectTell("File I/O Error", "Error reading from file");
    rig.Load(Pat({0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(PictureOf(rig.grid), before);
    EXPECT_EQ(BoxesOf(rig.grid), "11011");
    rig.ExpectNothingOpen();
  }
}

TEST(PatternCommands, CancelChangesNothing) {
  Rig rig;
  Draw(rig.grid, kBefore);
  SetBoxes(rig.grid, "10111");
  const Picture before = PictureOf(rig.grid);
  rig.chooser.Then("").Then("");
  rig.commands.ClickSave(rig.chooser);
  rig.commands.ClickLoad(rig.chooser);
  EXPECT_EQ(rig.chooser.requests().size(), 2u);
  EXPECT_EQ(PictureOf(rig.grid), before);
  EXPECT_EQ(BoxesOf(rig.grid), "10111");
  EXPECT_TRUE(std::filesystem::is_empty(rig.dir.path())) << "no file may be created";
  EXPECT_EQ(rig.files.Count(FsOp::kAny), 0) << "nothing may be read or written";
}

TEST(PatternCommands, SaveReportsAFailedWriteAndKeepsWhatWasWritten) {
  struct Case {
    const char* what;
    std::size_t bytes_written;  // how far the disk took the 15 bytes before it was full
  };
  const std::vector<Case> cases{
      {"not even the magic", 0},
      {"the magic only: the mask byte cannot be written", 4},
      {"all but the last grid byte", 14},
  };
  // The whole pattern as a save without failure writes it.
  Bytes whole;
  {
    Rig rig;
    Draw(rig.grid, kFull);
    rig.chooser.Then(rig.path);
    rig.commands.ClickSave(rig.chooser);
    whole = ReadFileBytes(rig.path);
    ASSERT_EQ(whole.size(), 15u);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    Draw(rig.grid, kFull);
    rig.files.ShortenNthWrite(1, c.bytes_written, ENOSPC);
    rig.prompts.ExpectTell("File I/O Error", "Error writing to file");
    rig.chooser.Then(rig.path);
    rig.commands.ClickSave(rig.chooser);
    EXPECT_EQ(ReadFileBytes(rig.path),
              Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.bytes_written)))
        << "the bytes before the failure stay in the file, and no others";
    rig.ExpectNothingOpen();
  }
}

// The chooser's own Open algorithm without its window: the user types `name` and presses Open.
class ModelChooser final : public FileChooser {
 public:
  ModelChooser(io::FileChannels& channels, Prompts& prompts, std::string folder, std::string name)
      : m_channels(channels), m_prompts(prompts), m_name(std::move(name)) {
    m_lister.current = std::move(folder);
  }
  io::FileLease Choose(const ChooserRequest& request) override {
    chooser::ChooserModel model(m_lister, m_channels, m_prompts);
    model.Load();
    model.Configure(request);
    model.SetNameText(m_name);
    model.Open();
    return model.TakeFile();
  }

 private:
  io::FileChannels& m_channels;
  Prompts& m_prompts;
  testing::TestLister m_lister;
  std::string m_name;
};

class LoadReadOnlyTest : public ::testing::TestWithParam<testing::NoWrite> {};

TEST_P(LoadReadOnlyTest, APatternThatCannotBeWrittenLoads) {
  Rig rig;
  const Bytes file = Pat({0x03, 0x01, 0xC0, 0, 0, 0, 0, 0, 0, 0, 0});  // the worked example
  WriteFileBytes(rig.path, file);
  testing::NoWriteAccess no_write(GetParam(), rig.files, {rig.path});
  if (!no_write.Binds()) {
    GTEST_SKIP() << testing::kPermissionsDoNotBind;
  }
  ModelChooser chooser(rig.channels, rig.prompts, rig.dir.path().string(), "picture.pat");
  Draw(rig.grid, kFull);
  rig.commands.ClickLoad(chooser);
  EXPECT_TRUE(rig.prompts.shown().empty()) << "no access error";
  EXPECT_EQ(BoxesOf(rig.grid), "11000");
  EXPECT_EQ(PictureOf(rig.grid), (Picture{"...............", "...............", "...............",
                                          "#..............", "#.............#"}));
  rig.ExpectNothingOpen();
  no_write.Give();
  EXPECT_EQ(ReadFileBytes(rig.path), file);
}

INSTANTIATE_TEST_SUITE_P(Ways, LoadReadOnlyTest, testing::kNoWriteWays, testing::NoWriteName);

// The worked example's picture and the fifteen bytes that Save Pattern writes for it.
void DrawWorkedExample(PatternGrid& grid) {
  SetBoxes(grid, "11000");
  Draw(grid, {"...............", "...............", "...............", "#..............",
              "#.............#"});
}
const Bytes kWorkedExample{0x56, 0x4F, 0x50, 0x21, 0x03, 0x01, 0xC0, 0x00,
                           0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
// A movie that a name of the pattern may lead to, and an earlier pattern of that name.
const Bytes kMovie(3000, 0x5A);
const Bytes kEarlierPattern =
    Pat({0x1F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});

std::string OverwriteQuestion(const std::string& path) {
  return "Warning - the file " + path + " already exists.\r\nDo you want to overwrite?";
}

// How the new pattern file waits for its name while it is written.
enum class Waiting { kUnnamed, kHidden };

const char* WaitingName(Waiting waiting) {
  return waiting == Waiting::kUnnamed ? "Unnamed" : "Hidden";
}

// What the existing name "picture.pat" is before Save Pattern replaces it.
enum class Existing { kPattern, kLinkToAMovie, kHardLinkOfAMovie };

struct SaveOverRow {
  const char* name;
  Existing existing;
  Waiting waiting;
};

void PrintTo(const SaveOverRow& row, std::ostream* out) {
  *out << row.name << ", " << WaitingName(row.waiting);
}

// Makes the name `rig.path` what `existing` says; the movie, if any, is movie.smv beside it.
void MakeExisting(Rig& rig, Existing existing) {
  const std::string movie = rig.dir.File("movie.smv");
  switch (existing) {
    case Existing::kPattern:
      WriteFileBytes(rig.path, kEarlierPattern);
      break;
    case Existing::kLinkToAMovie:
      WriteFileBytes(movie, kMovie);
      std::filesystem::create_symlink(movie, rig.path);
      break;
    case Existing::kHardLinkOfAMovie:
      WriteFileBytes(movie, kMovie);
      std::filesystem::create_hard_link(movie, rig.path);
      break;
  }
}

// Sets `rig` up to save as `waiting` says; false when this folder cannot.
bool Wait(Rig& rig, Waiting waiting) {
  if (waiting == Waiting::kHidden) {
    rig.files.RefuseUnnamedFiles(EOPNOTSUPP);
    return true;
  }
  return testing::HasUnnamedFiles(rig.dir.path());
}

class SaveOverTest : public ::testing::TestWithParam<SaveOverRow> {};

// Yes to the question replaces the name itself with the whole new pattern: a link is replaced, not
// followed, and a movie that the name led to keeps every byte.
TEST_P(SaveOverTest, YesReplacesTheNameWithTheWholePattern) {
  const SaveOverRow& row = GetParam();
  Rig rig;
  if (!Wait(rig, row.waiting)) {
    GTEST_SKIP() << "this folder's file system has no unnamed files";
  }
  MakeExisting(rig, row.existing);
  const testing::FolderImage before = testing::ImageOf(rig.dir.path());
  DrawWorkedExample(rig.grid);
  ModelChooser chooser(rig.channels, rig.prompts, rig.dir.path().string(), "picture");
  rig.prompts.ExpectAsk("Overwrite file?", OverwriteQuestion(rig.path), true);

  rig.commands.ClickSave(chooser);

  testing::FolderImage expected = before;
  expected["picture.pat"] = testing::FolderEntry{"file", kWorkedExample, ""};
  EXPECT_EQ(testing::ImageOf(rig.dir.path()), expected);
  rig.ExpectNothingOpen();
}

INSTANTIATE_TEST_SUITE_P(
    Names, SaveOverTest,
    ::testing::Values(
        SaveOverRow{"APattern", Existing::kPattern, Waiting::kUnnamed},
        SaveOverRow{"APattern", Existing::kPattern, Waiting::kHidden},
        SaveOverRow{"ALinkToAMovie", Existing::kLinkToAMovie, Waiting::kUnnamed},
        SaveOverRow{"ALinkToAMovie", Existing::kLinkToAMovie, Waiting::kHidden},
        SaveOverRow{"AHardLinkOfAMovie", Existing::kHardLinkOfAMovie, Waiting::kUnnamed},
        SaveOverRow{"AHardLinkOfAMovie", Existing::kHardLinkOfAMovie, Waiting::kHidden}),
    [](const ::testing::TestParamInfo<SaveOverRow>& info) {
      return std::string(info.param.name) + WaitingName(info.param.waiting);
    });

// A failure at one system call of Save Pattern over an existing name, counted from the click:
// the message, and the earlier file whole with nothing new beside it.
struct SaveFaultRow {
  const char* name;
  Waiting waiting;
  FsOp op;
  int nth;
  std::size_t short_write;  // when not 0: the disk takes this many bytes of the write, then is full
  const char* title;
  const char* text;
};

void PrintTo(const SaveFaultRow& row, std::ostream* out) {
  *out << row.name << ", " << WaitingName(row.waiting);
}

class SaveFaultTest : public ::testing::TestWithParam<SaveFaultRow> {};

TEST_P(SaveFaultTest, TheEarlierFileStaysWholeAndNothingIsLeftBesideIt) {
  const SaveFaultRow& row = GetParam();
  for (const Existing existing : {Existing::kPattern, Existing::kLinkToAMovie}) {
    SCOPED_TRACE(existing == Existing::kPattern ? "over a pattern" : "over a link to a movie");
    Rig rig;
    if (!Wait(rig, row.waiting)) {
      GTEST_SKIP() << "this folder's file system has no unnamed files";
    }
    MakeExisting(rig, existing);
    const testing::FolderImage before = testing::ImageOf(rig.dir.path());
    DrawWorkedExample(rig.grid);
    ModelChooser chooser(rig.channels, rig.prompts, rig.dir.path().string(), "picture.pat");
    rig.prompts.ExpectAsk("Overwrite file?", OverwriteQuestion(rig.path), true);
    rig.prompts.ExpectTell(row.title, row.text);
    if (row.short_write != 0) {
      rig.files.ShortenNthWrite(row.nth, row.short_write, ENOSPC);
    } else {
      rig.files.FailNth(row.op, row.nth, EIO);
    }

    rig.commands.ClickSave(chooser);

    rig.files.Heal();
    EXPECT_EQ(testing::ImageOf(rig.dir.path()), before);
    rig.ExpectNothingOpen();
  }
}

// The calls of a save over an existing name: the chooser's existence test (open 1, close 1), the
// look at the name (kind 1), the search for left-overs (list 1), the new file (open 2, or 3 after
// the refused unnamed one), the pattern's write, the sync, the unnamed file's link, the close
// (close 2), the second look at the name (kind 2) and the rename.
INSTANTIATE_TEST_SUITE_P(
    Calls, SaveFaultTest,
    ::testing::Values(
        SaveFaultRow{"Write", Waiting::kUnnamed, FsOp::kWrite, 1, 0, "File I/O Error",
                     "Error writing to file"},
        SaveFaultRow{"Write", Waiting::kHidden, FsOp::kWrite, 1, 0, "File I/O Error",
                     "Error writing to file"},
        SaveFaultRow{"ShortWrite", Waiting::kUnnamed, FsOp::kWrite, 1, 6, "File I/O Error",
                     "Error writing to file"},
        SaveFaultRow{"ShortWrite", Waiting::kHidden, FsOp::kWrite, 1, 6, "File I/O Error",
                     "Error writing to file"},
        SaveFaultRow{"Sync", Waiting::kUnnamed, FsOp::kSync, 1, 0, "File I/O Error",
                     "Error writing to file"},
        SaveFaultRow{"Sync", Waiting::kHidden, FsOp::kSync, 1, 0, "File I/O Error",
                     "Error writing to file"},
        SaveFaultRow{"Link", Waiting::kUnnamed, FsOp::kLink, 1, 0, "File I/O Error",
                     "Error writing to file"},
        SaveFaultRow{"Close", Waiting::kUnnamed, FsOp::kClose, 2, 0, "File I/O Error",
                     "Error writing to file"},
        SaveFaultRow{"Close", Waiting::kHidden, FsOp::kClose, 2, 0, "File I/O Error",
                     "Error writing to file"},
        SaveFaultRow{"LookBeforeRename", Waiting::kUnnamed, FsOp::kKind, 2, 0, "File I/O Error",
                     "Error writing to file"},
        SaveFaultRow{"Rename", Waiting::kUnnamed, FsOp::kRename, 1, 0, "File I/O Error",
                     "Error writing to file"},
        SaveFaultRow{"Rename", Waiting::kHidden, FsOp::kRename, 1, 0, "File I/O Error",
                     "Error writing to file"},
        // The chooser cannot create the new file: its own message, and no save is tried.
        SaveFaultRow{"Create", Waiting::kUnnamed, FsOp::kOpen, 2, 0, "File I/O Error",
                     "Error # 57 when opening the file"},
        SaveFaultRow{"Create", Waiting::kHidden, FsOp::kOpen, 3, 0, "File I/O Error",
                     "Error # 57 when opening the file"}),
    [](const ::testing::TestParamInfo<SaveFaultRow>& info) {
      return std::string(info.param.name) + WaitingName(info.param.waiting);
    });

// A new name is created at once, without a question, as it always was: a write that fails keeps
// what reached the file.
TEST(PatternCommands, SaveToANewNameCreatesItAsBefore) {
  for (const std::size_t short_write : {std::size_t{0}, std::size_t{4}}) {
    SCOPED_TRACE(short_write == 0 ? "whole" : "the disk fills after the magic");
    Rig rig;
    DrawWorkedExample(rig.grid);
    ModelChooser chooser(rig.channels, rig.prompts, rig.dir.path().string(), "picture");
    if (short_write != 0) {
      rig.files.ShortenNthWrite(1, short_write, ENOSPC);
      rig.prompts.ExpectTell("File I/O Error", "Error writing to file");
    }
    rig.commands.ClickSave(chooser);
    testing::FolderImage expected;
    expected["picture.pat"] = testing::FolderEntry{
        "file",
        short_write == 0 ? kWorkedExample
                         : Bytes(kWorkedExample.begin(),
                                 kWorkedExample.begin() + static_cast<std::ptrdiff_t>(short_write)),
        ""};
    EXPECT_EQ(testing::ImageOf(rig.dir.path()), expected);
    rig.ExpectNothingOpen();
  }
}

}  // namespace
}  // namespace padloom
