// The folder and the name of a path taken from its bytes, and a name joined to a folder, as the
// file layer's rewrites and hidden files use them.
#include <gtest/gtest.h>

#include <string>

#include "io/PathNames.h"

namespace padloom::io {
namespace {

TEST(PathNamesTest, FolderAndNameAreThePathsPartsAsTheSystemReadsThem) {
  struct Row {
    const char* path;
    const char* folder;
    const char* name;
  };
  const Row rows[] = {
      {"/movies/run.smv", "/movies", "run.smv"},
      {"/run.smv", "/", "run.smv"},
      {"run.smv", "", "run.smv"},
      {"/movies//run.smv", "/movies", "run.smv"},
      {"/movies/", "/movies", ""},
      // A colon is a letter of a name like any other outside Windows: no drive's root.
      {"/tmp/take:/run.smv", "/tmp/take:", "run.smv"},
      {"/a/M\xC3\xB6lkky \xE2\x98\x83.smv", "/a", "M\xC3\xB6lkky \xE2\x98\x83.smv"},
#ifdef _WIN32
      {"C:\\movies\\run.smv", "C:\\movies", "run.smv"},
      {"C:\\run.smv", "C:\\", "run.smv"},
#else
      {"/a/back\\slash.smv", "/a", "back\\slash.smv"},
#endif
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FolderOf(row.path), row.folder) << row.path;
    EXPECT_EQ(NameOf(row.path), row.name) << row.path;
  }
}

TEST(PathNamesTest, ANameJoinsAFolderWithOneSeparator) {
  EXPECT_EQ(JoinPath("/movies", "run.smv"), "/movies/run.smv");
  EXPECT_EQ(JoinPath("/", "run.smv"), "/run.smv");
  EXPECT_EQ(JoinPath("", "run.smv"), "run.smv");
  EXPECT_EQ(JoinPath(FolderOf("/tmp/take:/run.smv"), ".run.smv.padloom-1"),
            "/tmp/take:/.run.smv.padloom-1");
}

}  // namespace
}  // namespace padloom::io
