// padloom-cli as a process, where what a command would write to is not what it seems: convert
// --output naming a folder, a device or a pipe is refused on standard error with status 1 and
// nothing in the folder changes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "cli/CliProcess.h"
#include "cli/CliPrompts.h"
#include "movie/ConversionTexts.h"
#include "support/FolderImage.h"
#include "support/SmvBuilder.h"
#include "support/TempDir.h"

namespace padloom::testing {
namespace {

namespace fs = std::filesystem;

struct TargetRow {
  const char* name;
  // Makes it at `path`, with anything it needs in `folder`; false when this user cannot.
  std::function<bool(const fs::path& folder, const std::string& path)> make;
};

void PrintTo(const TargetRow& row, std::ostream* out) {
  *out << row.name;
}

bool MakeFolderWithAFile(const std::string& path) {
  fs::create_directory(path);
  WriteFileBytes((fs::path(path) / "kept.smv").string(), Bytes(300, 0x22));
  return true;
}

std::function<bool(const fs::path&, const std::string&)> LinkTo(
    std::function<bool(const std::string&)> make) {
  return [make](const fs::path& folder, const std::string& path) {
    const std::string aim = (folder / "aim").string();
    if (!make(aim)) {
      return false;
    }
    fs::create_symlink(aim, path);
    return true;
  };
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
  EXPECT_EQ(result.err, cli::MessageText("", conversion_texts::TargetNotFile(output)));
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

}  // namespace
}  // namespace padloom::testing
