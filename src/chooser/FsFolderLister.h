#pragma once

#include "chooser/FolderLister.h"

namespace padloom::chooser {

// The real file system through std::filesystem; mounts are read from /proc/self/mounts.
// Only regular files are listed as files (a pipe or a device would block or mislead a reader).
class FsFolderLister final : public FolderLister {
 public:
  std::string CurrentFolder() override;
  std::vector<std::string> Drives() override;
  bool DriveFolder(const std::string& drive, std::string* folder) override;
  bool List(const std::string& folder, FolderListing* listing) override;
};

}  // namespace padloom::chooser
