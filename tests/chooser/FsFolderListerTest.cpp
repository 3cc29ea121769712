/*
 * Runs the folder lister on the real file system: first on a temporary folder filled with known
 * entries, then on the machine's own drives. What the drives are depends on the machine, so that
 * test checks properties they must have instead of a fixed list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "chooser/ChooserPaths.h"
#include "chooser/FsFolderLister.h"
#include "support/TempDir.h"

namespace padloom::chooser {
namespace {

using testing::TempDir;

TEST(FsFolderListerTest, ListsSubfoldersAndRegularFilesApart) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "sub");
  testing::WriteFileBytes(dir.File("run.smv"), {1, 2, 3});
  // A link to a folder counts as a folder, so it must show up beside its target.
  std::filesystem::create_directory_symlink(dir.path() / "sub", dir.path() / "link-to-sub");
  std::filesystem::create_symlink(dir.path() / "gone", dir.path() / "dangling");

  FsFolderLister lister;
  FolderListing listing;
  ASSERT_TRUE(lister.List(dir.path().string(), &listing));
  // Sorting keeps the comparison independent of the order in which List hands the folders over.
  std::sort(listing.folders.begin(), listing.folders.end());
  EXPECT_EQ(listing.folders, (std::vector<std::string>{"link-to-sub", "sub"}));
  EXPECT_EQ(listing.files, (std::vector<std::string>{"run.smv"}))
      << "a link to nothing is neither a folder nor a file";

  EXPECT_FALSE(lister.List(dir.File("missing"), &listing));
  EXPECT_FALSE(lister.List(dir.File("run.smv"), &listing)) << "a file is no folder";
}

#ifndef _WIN32
TEST(FsFolderListerTest, DrivesStartAtTheRootAndTheCurrentDriveShowsTheCurrentFolder) {
  FsFolderLister lister;
  const std::vector<std::string> drives = lister.Drives();
  ASSERT_FALSE(drives.empty());
  EXPECT_EQ(drives.front(), "/");
  for (const std::string& drive : drives) {
    EXPECT_TRUE(std::filesystem::is_directory(drive)) << drive;
    // rfind from position 0 can match at the start only, so a result of 0 means the drive begins
    // with that prefix.
    EXPECT_NE(drive.rfind("/proc", 0), 0u) << drive;
    EXPECT_NE(drive.rfind("/sys", 0), 0u) << drive;
  }

  const std::string current = std::filesystem::current_path().string();
  EXPECT_EQ(lister.CurrentFolder(), current);
  const int holder = DriveOf(current, drives);
  ASSERT_GE(holder, 0);
  for (std::size_t i = 0; i < drives.size(); ++i) {
    std::string folder;
    ASSERT_TRUE(lister.DriveFolder(drives[i], &folder)) << drives[i];
    // Just the drive that holds the current folder opens there; the others open at their own root.
    EXPECT_EQ(folder, static_cast<int>(i) == holder ? current : drives[i]) << drives[i];
  }
}
#endif

}  // namespace
}  // namespace padloom::chooser
