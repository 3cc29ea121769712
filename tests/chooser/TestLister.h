#pragma once

#include <set>
#include <string>
#include <vector>

#include "chooser/FolderLister.h"
#include "chooser/FsFolderLister.h"

namespace padloom::testing {

// Lists real folders, but with a chosen current folder and drives, and with folders and drives
// that fail to be read, as an unreadable folder or a drive that is not ready does.
class TestLister final : public chooser::FolderLister {
 public:
  std::string current;
  // Each drive shows itself when chosen.
  std::vector<std::string> drives{"/"};
  std::set<std::string> unreadable_folders;
  std::set<std::string> unready_drives;

  std::string CurrentFolder() override { return current; }
  std::vector<std::string> Drives() override { return drives; }
  bool DriveFolder(const std::string& drive, std::string* folder) override {
    if (unready_drives.count(drive) != 0) {
      return false;
    }
    *folder = drive;
    return true;
  }
  bool List(const std::string& folder, chooser::FolderListing* listing) override {
    return unreadable_folders.count(folder) == 0 && m_real.List(folder, listing);
  }

 private:
  chooser::FsFolderLister m_real;
};

}  // namespace padloom::testing
