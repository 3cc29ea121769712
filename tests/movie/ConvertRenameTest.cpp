// The last steps of Convert, on the real files: the rename of the finished copy onto its name,
// and the folder sync that makes the new name durable.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "io/FileError.h"
#include "movie/ConversionFixture.h"
#include "movie/MovieConversion.h"
#include "movie/MovieLayout.h"

namespace padloom::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kFrameCount = 9;

// "run.smv" of players 1 and 2 open on channel 1, and the copy of it that keeps player 1.
struct DropPlayer2 {
  DropPlayer2() : path(place.OpenSource("run.smv", source)) {}

  ConversionOutcome WriteCopy(const std::string& target) {
    MovieConversion conversion(*place.channels, 1, LayoutFor(65, kFrameCount, Set({1, 2})),
                               Set({1}));
    return conversion.WriteCopy(target);
  }
  // The copy's whole image: the source's header with the new mask, player 1's words alone.
  static Bytes ExpectedCopy() {
    Bytes copy = ConversionSource(kFrameCount, 0x01).Build();
    copy[smv_at::kMask] = 0x01;
    return copy;
  }

  ConversionPlace place;
  const Bytes source = ConversionSource(kFrameCount, 0x03).Build();
  std::string path;
};

// A name that the real system refuses to rename a file onto, though a file can be created beside
// it: the copy is whole and closed when the rename fails.
struct TakenNameCase {
  const char* name;
  bool with_file;  // the folder of the copy's name holds a file
};

void PrintTo(const TakenNameCase& row, std::ostream* out) {
  *out << row.name;
}

class ConvertOntoAFolder : public ::testing::TestWithParam<TakenNameCase> {};

TEST_P(ConvertOntoAFolder, GivesTheRenamesNumberAndLeavesEveryFileAsItWas) {
  DropPlayer2 run;
  const std::string target = run.place.dir.File("run(1).smv");
  // A folder that is there from the start is refused before anything is written; this one comes
  // from another program right after the copy's last look at the name (Convert looks, the new file
  // looks as it begins and again before its rename), so that the rename meets it.
  run.place.files.After(FsOp::kKind, 3, [&] {
    fs::create_directory(target);
    if (GetParam().with_file) {
      WriteFileBytes((fs::path(target) / "kept.smv").string(), run.source);
    }
  });
  std::map<std::string, Bytes> before = TreeOf(run.place.dir.path());
  before["run(1).smv/"] = {};
  if (GetParam().with_file) {
    before["run(1).smv/kept.smv"] = run.source;
  }

  const ConversionOutcome outcome = run.WriteCopy(target);
  EXPECT_EQ(outcome.kind, ConversionOutcome::Kind::kFileError);
  EXPECT_EQ(outcome.error, io::kPathFileAccess) << "EISDIR from the rename itself";
  EXPECT_EQ(run.place.files.Count(FsOp::kRename), 1) << "the copy was finished and renamed";
  EXPECT_FALSE(run.place.channels->IsOpen(kCopyChannel));
  EXPECT_EQ(TreeOf(run.place.dir.path()), before)
      << "no temporary file is left, and the folder under the name keeps what it held";
  EXPECT_EQ(run.place.files.Count(FsOp::kSyncFolder), 0) << "no new name to make durable";
}

INSTANTIATE_TEST_SUITE_P(Convert, ConvertOntoAFolder,
                         ::testing::Values(TakenNameCase{"HoldingAFile", true},
                                           TakenNameCase{"Empty", false}),
                         [](const ::testing::TestParamInfo<TakenNameCase>& info) {
                           return info.param.name;
                         });

TEST(ConvertFolderSync, TheTargetsFolderIsSyncedOnceTheCopyHasItsName) {
  DropPlayer2 run;
  fs::create_directory(run.place.dir.path() / "out");
  const std::string target = (run.place.dir.path() / "out" / "copy.smv").string();
  ASSERT_EQ(run.place.files.Count(FsOp::kSyncFolder), 0);

  ASSERT_TRUE(run.WriteCopy(target).ok());
  EXPECT_EQ(run.place.files.Count(FsOp::kSyncFolder), 1);
  EXPECT_EQ(run.place.files.last_synced_folder(),
            std::optional<std::string>((run.place.dir.path() / "out").string()))
      << "the folder that holds the new name, not the movie's nor the copy itself";
  EXPECT_EQ(ReadFileBytes(target), DropPlayer2::ExpectedCopy());
  EXPECT_EQ(NamesIn(run.place.dir.path() / "out"), std::set<std::string>{"copy.smv"});
  EXPECT_EQ(ReadFileBytes(run.path), run.source);
}

TEST(ConvertFolderSync, AFolderThatCannotSyncItsNamesStillHasTheCopy) {
  DropPlayer2 run;
  const std::string target = run.place.dir.File("run(1).smv");
  run.place.files.FailNth(FsOp::kSyncFolder, 1, EIO);

  EXPECT_TRUE(run.WriteCopy(target).ok()) << "the rename has happened";
  EXPECT_EQ(run.place.files.Count(FsOp::kSyncFolder), 1);
  EXPECT_EQ(ReadFileBytes(target), DropPlayer2::ExpectedCopy());
  EXPECT_EQ(NamesIn(run.place.dir.path()), (std::set<std::string>{"run.smv", "run(1).smv"}));
  EXPECT_EQ(ReadFileBytes(run.path), run.source);
}

}  // namespace
}  // namespace padloom::testing
