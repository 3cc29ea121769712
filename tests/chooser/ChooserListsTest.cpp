/*
 * Tests the model behind the file chooser: its file, directory and drive lists, and what happens
 * to them when a folder or drive cannot be read. The folders are real temporary ones, while a
 * TestLister supplies the current directory and the drives and can be told to refuse some. The
 * model sees changes made to the lister after it was built, so a test arranges the lister first,
 * then calls Load, then acts and reads the lists back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "chooser/ChooserModel.h"
#include "chooser/ChooserPaths.h"
#include "chooser/TestLister.h"
#include "io/OsFileSystem.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

namespace padloom::chooser {
namespace {

using testing::ScriptedPrompts;
using testing::TempDir;
using testing::TestLister;
using testing::WriteFileBytes;

// The labels from index `from` to the end. Given the index after the listed folder, this is the
// names of its subfolders; an index at or past the end gives an empty list.
std::vector<std::string> Labels(const std::vector<DirectoryEntry>& entries, std::size_t from) {
  std::vector<std::string> labels;
  for (std::size_t i = from; i < entries.size(); ++i) {
    labels.push_back(entries[i].label);
  }
  return labels;
}

class ChooserListsTest : public ::testing::Test {
 protected:
  ChooserListsTest() { lister.current = dir.path().string(); }

  TempDir dir;
  TestLister lister;
  io::OsFileSystem posix;
  io::FileChannels channels{posix};
  ScriptedPrompts prompts;
  // Declared last because it is built from the members above; it is therefore also destroyed
  // before them.
  ChooserModel model{lister, channels, prompts};
};

TEST_F(ChooserListsTest, FileListShowsTheFilesMatchingThePatternWithoutRegardToCase) {
  // Three of the six match: "e.smv.bak" has the extension in the middle and "smv" has no dot. In
  // the order expected below case is ignored too, as plain byte order would put "B.SMV" before
  // "a.smv".
  for (const char* name : {"c.Smv", "a.smv", "B.SMV", "d.pat", "e.smv.bak", "smv"}) {
    WriteFileBytes(dir.File(name), {0});
  }
  std::filesystem::create_directory(dir.path() / "folder.smv");
  model.Load();

  EXPECT_EQ(model.Folder(), dir.path().string()) << "the lists start at the current directory";
  EXPECT_EQ(model.Pattern(), "*.smv");
  EXPECT_EQ(model.Files(), (std::vector<std::string>{"a.smv", "B.SMV", "c.Smv"}))
      << "a folder is never in the file list, whatever its name";
  // The pattern is in capitals and the file in small letters, so case is ignored on both sides.
  // The list follows the new pattern without another Load.
  model.SetPattern("*.PAT");
  EXPECT_EQ(model.Files(), (std::vector<std::string>{"d.pat"}));

  model.ClickFile(0);
  EXPECT_EQ(model.NameText(), "d.pat") << "a click puts the name, without its path, in the box";
}

TEST_F(ChooserListsTest, DirectoryListGoesIntoSubfoldersAndBackUp) {
  std::filesystem::create_directory(dir.path() / "beta");
  std::filesystem::create_directory(dir.path() / "Alpha");
  WriteFileBytes(dir.File("top.smv"), {0});
  WriteFileBytes(dir.File("Alpha/inner.smv"), {0});
  const std::filesystem::path cwd_before = std::filesystem::current_path();
  model.Load();

  const std::vector<DirectoryEntry>& entries = model.DirectoryEntries();
  // The entries run from the root down to the current folder and go on with its subfolders.
  // ListedEntry is the index of the current folder, so everything after it is a subfolder.
  const auto listed = static_cast<std::size_t>(model.ListedEntry());
  ASSERT_LT(listed, entries.size());
  EXPECT_EQ(entries.front().label, "/");
  EXPECT_EQ(entries[listed].path, dir.path().string());
  EXPECT_EQ(entries[listed].label, dir.path().filename().string());
  EXPECT_TRUE(entries[listed].open);
  // Each step down from the root takes one entry, so depth and index agree up to the listed
  // folder. For a folder /x/y that is "/" at 0, "x" at 1 and "y" at 2, with the first subfolder at
  // index 3 and depth 3.
  EXPECT_EQ(static_cast<std::size_t>(entries[listed].depth), listed);
  EXPECT_EQ(Labels(entries, listed + 1), (std::vector<std::string>{"Alpha", "beta"}));
  EXPECT_FALSE(entries[listed + 1].open);
  EXPECT_EQ(static_cast<std::size_t>(entries[listed + 1].depth), listed + 1);

  model.ChangeDirectory(entries[listed + 1].path);
  EXPECT_EQ(model.Folder(), dir.File("Alpha"));
  EXPECT_EQ(model.Files(), (std::vector<std::string>{"inner.smv"}));
  EXPECT_TRUE(Labels(model.DirectoryEntries(), model.ListedEntry() + 1u).empty());

  // The entry before the listed one is its parent. It is copied, so that it does not depend on a
  // list that the next call replaces.
  const DirectoryEntry up = model.DirectoryEntries()[model.ListedEntry() - 1u];
  model.ChangeDirectory(up.path);
  EXPECT_EQ(model.Folder(), dir.path().string());
  EXPECT_EQ(model.Files(), (std::vector<std::string>{"top.smv"}));
  EXPECT_EQ(std::filesystem::current_path(), cwd_before)
      << "browsing must never move the process's current directory";
}

TEST_F(ChooserListsTest, ChoosingADriveListsThatDrive) {
  TempDir other;
  WriteFileBytes(other.File("there.smv"), {0});
  // Two plain folders play the drives. The current directory is the first of them, hence index 0
  // after Load.
  lister.drives = {dir.path().string(), other.path().string()};
  model.Load();
  EXPECT_EQ(model.DriveIndex(), 0) << "the drive list starts at the current drive";

  model.ChangeDrive(1);
  EXPECT_EQ(model.DriveIndex(), 1);
  EXPECT_EQ(model.Folder(), other.path().string());
  EXPECT_EQ(model.Files(), (std::vector<std::string>{"there.smv"}));
}

// One way for a list to fail. `break_it` sets up the lister before the model exists, `act` then
// asks the loaded model for the failing place, and `text` is the message expected. `bad` is the
// path of a real folder that also serves as the second drive.
struct ListFailureRow {
  const char* label;
  std::function<void(TestLister&, const std::string& bad)> break_it;
  std::function<void(ChooserModel&, const std::string& bad)> act;
  const char* text;
  int drive_after;  // the drive list keeps showing a drive just chosen
};

TEST_F(ChooserListsTest, ListFailuresShowTheirMessageAndLeaveTheListsWhereTheyWere) {
  // The missing folder needs nothing broken, as "/gone" is never created below `bad`. A drive that
  // is not ready and one whose folder cannot be read give the same message.
  const ListFailureRow rows[] = {
      {"unreadable folder",
       [](TestLister& l, const std::string& bad) { l.unreadable_folders = {bad}; },
       [](ChooserModel& m, const std::string& bad) { m.ChangeDirectory(bad); },
       "Error accessing path", 0},
      {"missing folder", [](TestLister&, const std::string&) {},
       [](ChooserModel& m, const std::string& bad) { m.ChangeDirectory(bad + "/gone"); },
       "Error accessing path", 0},
      {"drive not ready", [](TestLister& l, const std::string& bad) { l.unready_drives = {bad}; },
       [](ChooserModel& m, const std::string&) { m.ChangeDrive(1); }, "Error accessing drive", 1},
      {"drive unreadable",
       [](TestLister& l, const std::string& bad) { l.unreadable_folders = {bad}; },
       [](ChooserModel& m, const std::string&) { m.ChangeDrive(1); }, "Error accessing drive", 1},
  };
  WriteFileBytes(dir.File("here.smv"), {0});
  for (const ListFailureRow& row : rows) {
    SCOPED_TRACE(row.label);
    // Folder, lister, prompts and model are made anew for each row, so a refusal set by one row
    // cannot affect the next.
    TempDir bad;
    WriteFileBytes(bad.File("there.smv"), {0});
    TestLister failing;
    failing.current = dir.path().string();
    failing.drives = {dir.path().string(), bad.path().string()};
    row.break_it(failing, bad.path().string());
    ScriptedPrompts boxes;
    boxes.ExpectTell("Error", row.text);
    ChooserModel chooser(failing, channels, boxes);
    // Loads without trouble, since only `bad` is refused. That gives the lists a state which the
    // failing step then has to leave alone.
    chooser.Load();

    row.act(chooser, bad.path().string());
    EXPECT_TRUE(boxes.AllShown());
    EXPECT_EQ(chooser.Folder(), dir.path().string());
    EXPECT_EQ(chooser.Files(), (std::vector<std::string>{"here.smv"}));
    EXPECT_EQ(chooser.DirectoryEntries()[chooser.ListedEntry()].path, dir.path().string());
    // After a failed change of drive this is 1 although the folder is still that of drive 0, so
    // the index alone does not tell which folder is listed.
    EXPECT_EQ(chooser.DriveIndex(), row.drive_after);
  }
}

TEST_F(ChooserListsTest, AnUnreadableCurrentFolderSaysSoAndListsNothing) {
  lister.unreadable_folders = {dir.path().string()};
  // This file matches the pattern, so an empty list can only come from the refusal and not from a
  // folder without movies.
  WriteFileBytes(dir.File("hidden.smv"), {0});
  prompts.ExpectTell("Error", "Error accessing path");
  model.Load();
  EXPECT_TRUE(model.Files().empty());
  // Not even the folders above the current one are listed.
  EXPECT_TRUE(model.DirectoryEntries().empty());
  EXPECT_EQ(model.Folder(), dir.path().string()) << "Open still joins names to that folder";
}

}  // namespace
}  // namespace padloom::chooser
