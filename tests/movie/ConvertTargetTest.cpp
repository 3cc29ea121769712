// Where Convert may put its copy: a free name or a regular file is replaced whole; a folder, a
// device, a pipe or a socket (or a link to one) is refused with its own message, and the folder is
// left exactly as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "movie/ControllersTool.h"
#include "movie/ConversionFixture.h"
#include "movie/ConversionTexts.h"
#include "movie/MovieConversion.h"
#include "support/FolderImage.h"

namespace padloom {
namespace {

namespace fs = std::filesystem;
namespace smv_at = testing::smv_at;
using testing::Bytes;
using testing::ConversionPlace;
using testing::ConversionSource;
using testing::FolderEntry;
using testing::FolderImage;
using testing::ImageOf;
using testing::Set;

// A movie of players 1 and 3, open on channel 1 in the place's folder as "run.smv", with the
// Controllers tool loaded for it and player 2 checked, so that Convert is enabled.
struct Conversion {
  Conversion() : source(ConversionSource(300, 0x05).Build()) {
    path = place.OpenSource("run.smv", source);
    tool.Load(PlayersOf(source[smv_at::kMask]), path, 300, 65);
    tool.SetChecked(2, true);
  }
  ConversionPlace place;
  Bytes source;
  std::string path;
  ControllersTool tool{*place.channels, place.prompts};
};

struct NotAFileRow {
  const char* name;
  // Makes it at `path`, with anything it needs in `folder`; false when this user cannot.
  testing::NameMaker make;
};

void PrintTo(const NotAFileRow& row, std::ostream* out) {
  *out << row.name;
}

const NotAFileRow kNotAFile[] = {
    {"AFolder",
     [](const fs::path&, const std::string& path) { return testing::MakeFolderWithAFile(path); }},
    {"ANamedPipe",
     [](const fs::path&, const std::string& path) { return testing::MakePipe(path); }},
    {"ASocket", [](const fs::path&, const std::string& path) { return testing::MakeSocket(path); }},
    {"ADevice",
     [](const fs::path&, const std::string& path) { return testing::MakeNullDevice(path); }},
    {"ALinkToANamedPipe", testing::LinkTo(testing::MakePipe)},
    {"ALinkToAFolder", testing::LinkTo(testing::MakeFolderWithAFile)},
    {"ALinkToADevice", testing::LinkTo(testing::MakeNullDevice)},
};

class ConvertOntoNotAFileTest : public ::testing::TestWithParam<NotAFileRow> {};

// In the window: the message under the program's title, Convert can be pressed again, and nothing
// in the folder changes: the thing of that name, what it holds or leads to, and the movie.
TEST_P(ConvertOntoNotAFileTest, IsRefusedAndNothingIsReplaced) {
  Conversion run;
  const std::string target = run.place.dir.File("copy.smv");
  if (!GetParam().make(run.place.dir.path(), target)) {
    GTEST_SKIP() << "this user cannot make " << GetParam().name;
  }
  const FolderImage before = ImageOf(run.place.dir.path());
  run.tool.SetOutputPath(target);
  run.place.prompts.ExpectTell("", conversion_texts::TargetNotFile(target));

  EXPECT_FALSE(run.tool.ClickConvert());

  EXPECT_FALSE(run.tool.Success());
  EXPECT_TRUE(run.tool.ConvertEnabled());
  EXPECT_FALSE(run.place.channels->IsOpen(kCopyChannel));
  EXPECT_EQ(ImageOf(run.place.dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ConvertOntoNotAFileTest, ::testing::ValuesIn(kNotAFile),
                         [](const ::testing::TestParamInfo<NotAFileRow>& info) {
                           return std::string(info.param.name);
                         });

// A name that is a link to a movie, or another name of one, is itself given the copy: the movie it
// led to keeps every byte.
TEST(ConvertTarget, ALinkOrAHardLinkIsReplacedAndWhatItLedToKept) {
  for (const bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "a hard link" : "a symbolic link");
    Conversion run;
    const std::string other = run.place.dir.File("other.smv");
    const Bytes other_bytes(4000, 0x77);
    testing::WriteFileBytes(other, other_bytes);
    const std::string target = run.place.dir.File("copy.smv");
    if (hard) {
      fs::create_hard_link(other, target);
    } else {
      fs::create_symlink(other, target);
    }
    FolderImage expected = ImageOf(run.place.dir.path());
    run.tool.SetOutputPath(target);

    ASSERT_TRUE(run.tool.ClickConvert());

    const Bytes copy = testing::ReadFileBytes(target);
    ASSERT_EQ(copy.size(), 64u + 2 * 3 * 301) << "the whole copy, of players 1 to 3";
    EXPECT_EQ(copy[smv_at::kMask], MaskOf(Set({1, 2, 3})));
    expected["copy.smv"] = FolderEntry{"file", copy, ""};
    EXPECT_EQ(ImageOf(run.place.dir.path()), expected)
        << "other.smv, which the name led to, keeps its bytes";
    EXPECT_EQ(testing::ReadFileBytes(other), other_bytes);
  }
}

}  // namespace
}  // namespace padloom
