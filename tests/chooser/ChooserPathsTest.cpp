/*
 * Checks the chooser's path helpers with tables of folders and expected answers, and names the
 * failing row's folder in each message. The joining test has one table per platform, because the
 * separator and the form of a root differ. The tests of folder steps and drives use slash paths
 * and are built outside Windows only.
 */
#include <gtest/gtest.h>

#include "chooser/ChooserPaths.h"

namespace padloom::chooser {
namespace {

struct JoinRow {
  const char* folder;
  const char* name;
  const char* path;
};

TEST(ChooserPathsTest, JoinAddsOneSeparatorUnlessTheFolderEndsWithOne) {
#ifdef _WIN32
  const JoinRow rows[] = {
      {"C:\\", "a.smv", "C:\\a.smv"},
      {"C:\\Movies", "a.smv", "C:\\Movies\\a.smv"},
      {"C:\\Movies\\", "a.smv", "C:\\Movies\\a.smv"},
      {"C:\\Movies", "", "C:\\Movies\\"},
  };
#else
  const JoinRow rows[] = {
      {"/", "a.smv", "/a.smv"},  // a root ends with the separator already
      {"/home/me", "a.smv", "/home/me/a.smv"},
      {"/home/me/", "a.smv", "/home/me/a.smv"},
      {"/home/me", "", "/home/me/"},  // an empty name box still gets the separator
      {"/home/me", "two words.pat", "/home/me/two words.pat"},
  };
#endif
  for (const JoinRow& row : rows) {
    EXPECT_EQ(JoinPath(row.folder, row.name), row.path) << row.folder << " + " << row.name;
  }
}

#ifndef _WIN32
// A closing separator adds no step, so "/home/me/" gives the same three steps as "/home/me" would.
// A relative folder has no root to start from and comes back as one step.
TEST(ChooserPathsTest, StepsRunFromTheRootDownToTheFolder) {
  struct StepsRow {
    const char* folder;
    std::vector<FolderStep> steps;
  };
  const StepsRow rows[] = {
      {"/", {{"/", "/"}}},
      {"/home/me/movies",
       {{"/", "/"}, {"home", "/home"}, {"me", "/home/me"}, {"movies", "/home/me/movies"}}},
      {"/home/me/", {{"/", "/"}, {"home", "/home"}, {"me", "/home/me"}}},
      {"relative", {{"relative", "relative"}}},
  };
  for (const StepsRow& row : rows) {
    const std::vector<FolderStep> steps = FolderSteps(row.folder);
    // The sizes must agree first, since the loop indexes the expected steps by the actual count.
    ASSERT_EQ(steps.size(), row.steps.size()) << row.folder;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      EXPECT_EQ(steps[i].label, row.steps[i].label) << row.folder << " step " << i;
      EXPECT_EQ(steps[i].path, row.steps[i].path) << row.folder << " step " << i;
    }
  }
}

TEST(ChooserPathsTest, TheDriveOfAFolderIsTheLongestRootItLiesUnder) {
  const std::vector<std::string> drives = {"/", "/mnt/a", "/mnt/a/b"};
  struct DriveRow {
    const char* folder;
    // Index into drives, or -1 when no root holds the folder. "/mnt/a/b/c" lies under all three
    // roots and gets 2, the longest.
    int drive;
  };
  const DriveRow rows[] = {
      {"/", 0},          {"/home/me", 0}, {"/mnt/a", 1}, {"/mnt/a/x", 1},
      {"/mnt/a/b/c", 2}, {"/mnt/ab", 0},  // a root holds its subfolders, not its name-mates
      {"relative", -1},
  };
  for (const DriveRow& row : rows) {
    EXPECT_EQ(DriveOf(row.folder, drives), row.drive) << row.folder;
  }
}
#endif

}  // namespace
}  // namespace padloom::chooser
