// Renames that the real system refuses: the errno of OsFileSystem, the file error number of the
// channels, and both files as they were.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include "io/FileChannels.h"
#include "io/FileError.h"
#include "io/OsFileSystem.h"
#include "support/TempDir.h"

namespace padloom::testing {
namespace {

namespace fs = std::filesystem;

struct RenameCase {
  const char* name;
  const char* from;  // in the temporary folder
  const char* to;
  int os_error;    // what the system says
  int file_error;  // what the channels make of it
};

void PrintTo(const RenameCase& row, std::ostream* out) {
  *out << row.name;
}

// The folder holds "movie.smv", "plain.bin", an empty folder "empty" and "full" holding "kept.smv".
const RenameCase kRenameCases[] = {
    {"IntoAMissingFolder", "movie.smv", "none/movie.smv", ENOENT, io::kPathNotFound},
    {"ThroughAFile", "movie.smv", "plain.bin/movie.smv", ENOTDIR, io::kPathNotFound},
    {"OntoAFolderWithFiles", "movie.smv", "full", EISDIR, io::kPathFileAccess},
    {"OntoAnEmptyFolder", "movie.smv", "empty", EISDIR, io::kPathFileAccess},
    {"FromAMissingFile", "missing.smv", "moved.smv", ENOENT, io::kFileNotFound},
};

class RenameFailureTest : public ::testing::TestWithParam<RenameCase> {
 protected:
  void SetUp() override {
    WriteFileBytes(m_dir.File("movie.smv"), {0x53, 0x4D, 0x56, 0x1A, 0x05});
    WriteFileBytes(m_dir.File("plain.bin"), {0x01, 0x02});
    fs::create_directory(m_dir.File("empty"));
    fs::create_directory(m_dir.File("full"));
    WriteFileBytes(m_dir.File("full/kept.smv"), {0x53, 0x4D, 0x56, 0x1A, 0x04});
    m_before = TreeOf(m_dir.path());
  }
  std::string From() const { return m_dir.File(GetParam().from); }
  std::string To() const { return m_dir.File(GetParam().to); }

  TempDir m_dir;
  io::OsFileSystem m_posix;
  std::map<std::string, Bytes> m_before;
};

TEST_P(RenameFailureTest, TheSystemsErrorComesBackAndNothingMoves) {
  EXPECT_EQ(m_posix.Rename(From(), To()), GetParam().os_error);
  EXPECT_EQ(TreeOf(m_dir.path()), m_before);
}

TEST_P(RenameFailureTest, TheChannelsGiveItsFileErrorNumberAndNothingMoves) {
  io::FileChannels channels(m_posix);
  EXPECT_EQ(channels.Rename(From(), To()), GetParam().file_error);
  EXPECT_EQ(TreeOf(m_dir.path()), m_before);
}

INSTANTIATE_TEST_SUITE_P(Rename, RenameFailureTest, ::testing::ValuesIn(kRenameCases),
                         [](const ::testing::TestParamInfo<RenameCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace padloom::testing
