// padloom-cli as a process, where what a command would write to is not what it seems: convert
// --output naming a folder, a device or a pipe is refused on standard error with status 1 and
// nothing in the folder changes; insert --text says truly what became of each glyph file it found
// nowhere.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CliProcess.h"
#include "cli/CliPrompts.h"
#include "movie/ConversionTexts.h"
#include "support/FolderImage.h"
#include "support/ReadOnlyPath.h"
#include "support/SmvBuilder.h"
#include "support/TempDir.h"

namespace padloom::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kGlyphs = fs::path(PADLOOM_SOURCE_DIR) / "data" / "glyphs";

struct TargetRow {
  const char* name;
  // Makes it at `path`, with anything it needs in `folder`; false when this user cannot.
  NameMaker make;
};

void PrintTo(const TargetRow& row, std::ostream* out) {
  *out << row.name;
}

class CliConvertTargetTest : public ::testing::TestWithParam<TargetRow> {};

TEST_P(CliConvertTargetTest, OutputThatIsNotAFileIsRefusedAndLeftAsItIs) {
  TempDir root;
  const fs::path folder = root.path() / "work";
  fs::create_directory(folder);
  const std::string movie = (folder / "movie.smv").string();
  WriteFileBytes(movie, SmvBuilder().FrameCount(500).Mask(0x03).Build());
  const std::string output = (folder / "copy.smv").string();
  if (!GetParam().make(folder, output)) {
    GTEST_SKIP() << "this user cannot make " << GetParam().name;
  }
  const FolderImage before = ImageOf(folder);

  const ProcessResult result =
      RunCli({"convert", movie, "--players", "1,2,3", "--output", output}, root);

  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, cli::ErrorLine(output, conversion_texts::TargetNotFile(output)));
  EXPECT_EQ(ImageOf(folder), before);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CliConvertTargetTest,
    ::testing::Values(
        TargetRow{"AFolder", [](const fs::path&,
                                const std::string& path) { return MakeFolderWithAFile(path); }},
        TargetRow{"ANamedPipe",
                  [](const fs::path&, const std::string& path) { return MakePipe(path); }},
        TargetRow{"ADevice",
                  [](const fs::path&, const std::string& path) { return MakeNullDevice(path); }},
        TargetRow{"ALinkToANamedPipe", LinkTo(MakePipe)},
        TargetRow{"ALinkToADevice", LinkTo(MakeNullDevice)}),
    [](const ::testing::TestParamInfo<TargetRow>& info) { return std::string(info.param.name); });

// Where insert --text looks for its glyphs, and the warning it gives for the glyph it lacks.
enum class GlyphFolder {
  kWritable,
  kReadOnly,
  kDanglingLink,  // the glyph's name is a link to nothing: no glyph, and no room to create one
};

struct GlyphRow {
  const char* name;
  GlyphFolder folder;
  const char* what;  // what the warning says after the glyph file's path
};

void PrintTo(const GlyphRow& row, std::ostream* out) {
  *out << row.name;
}

class CliGlyphWarningTest : public ::testing::TestWithParam<GlyphRow> {};

TEST_P(CliGlyphWarningTest, SaysWhatBecameOfTheMissingGlyph) {
  const GlyphRow& row = GetParam();
  TempDir root;
  const fs::path work = root.path() / "work";
  const fs::path glyphs = work / "glyphs";
  fs::create_directories(glyphs);
  fs::copy_file(kGlyphs / "A.pat", glyphs / "A.pat");
  const std::string movie = (work / "movie.smv").string();
  WriteFileBytes(movie, SmvBuilder().FrameCount(40).Mask(0x01).Build());
  if (row.folder == GlyphFolder::kDanglingLink) {
    fs::create_symlink(work / "nowhere" / "Question Mark.pat", glyphs / "Question Mark.pat");
  }
  std::optional<ReadOnlyPath> read_only;
  if (row.folder == GlyphFolder::kReadOnly) {
    read_only.emplace(glyphs.string());
    if (!read_only->Denied()) {
      GTEST_SKIP() << "this user may write without write permission (root)";
    }
  }
  const FolderImage before = ImageOf(glyphs);

  const ProcessResult result = RunCli({"insert", movie, "--text", "A?", "--glyphs", glyphs.string(),
                                       "--start", "3", "--duration", "2"},
                                      root);

  read_only.reset();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "inserted frames 3-4 for players 1\n");
  EXPECT_EQ(result.err, "padloom-cli: warning: no glyph file " +
                            (glyphs / "Question Mark.pat").string() + "; " + row.what + "\n");
  FolderImage after = before;
  if (row.folder == GlyphFolder::kWritable) {
    after["Question Mark.pat"] = FolderEntry{"file", {}, ""};
  }
  EXPECT_EQ(ImageOf(glyphs), after);
  EXPECT_FALSE(fs::exists(work / "nowhere"));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, CliGlyphWarningTest,
    ::testing::Values(
        GlyphRow{"Writable", GlyphFolder::kWritable, "it is created empty and draws nothing"},
        GlyphRow{"ReadOnly", GlyphFolder::kReadOnly,
                 "it could not be created there (Path/File access error) and draws nothing"},
        GlyphRow{"DanglingLink", GlyphFolder::kDanglingLink,
                 "it could not be created there (Error # 58 when opening the file) and draws "
                 "nothing"}),
    [](const ::testing::TestParamInfo<GlyphRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace padloom::testing
