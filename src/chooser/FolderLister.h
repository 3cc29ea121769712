#pragma once

#include <string>
#include <vector>

namespace padloom::chooser {

// What one folder holds, names only, in no particular order.
struct FolderListing {
  std::vector<std::string> folders;
  std::vector<std::string> files;
};

// The file system as the chooser's lists see it.
class FolderLister {
 public:
  virtual ~FolderLister() = default;
  // The process's current directory; empty when it cannot be told.
  virtual std::string CurrentFolder() = 0;
  // The drives: drive roots on Windows ("C:\"), elsewhere the mounted file systems' roots, "/"
  // first.
  virtual std::vector<std::string> Drives() = 0;
  // Stores in `*folder` the folder that choosing `drive` shows (its current directory); false when
  // the drive cannot be reached.
  virtual bool DriveFolder(const std::string& drive, std::string* folder) = 0;
  // Stores in `*listing` the subfolders and the files of `folder`; false when it cannot be read.
  virtual bool List(const std::string& folder, FolderListing* listing) = 0;
};

}  // namespace padloom::chooser
