/*
 * Answers the chooser's questions about drives and folders from the real file system. The
 * filesystem queries report through error codes, so a failure comes back as an empty string, a
 * left-out entry or false. Off Windows, choosing a drive combines the current folder, the drive
 * list and the longest-root search.
 */
#include "chooser/FsFolderLister.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "chooser/ChooserPaths.h"
#include "chooser/MountTable.h"

namespace padloom::chooser {
namespace fs = std::filesystem;

std::string FsFolderLister::CurrentFolder() {
  std::error_code error;
  const fs::path current = fs::current_path(error);
  return error ? std::string() : current.string();
}

std::vector<std::string> FsFolderLister::Drives() {
  std::vector<std::string> drives;
#ifdef _WIN32
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string root = std::string(1, letter) + ":\\";
    std::error_code error;
    if (fs::exists(root, error)) {
      drives.push_back(root);
    }
  }
#else
  std::ifstream mounts("/proc/self/mounts");
  const std::string text((std::istreambuf_iterator<char>(mounts)),
                         std::istreambuf_iterator<char>());
  for (const std::string& root : MountRoots(text)) {
    // Single files can be mounted too (a container's /etc/hosts); they are no drive.
    std::error_code error;
    if (fs::is_directory(root, error)) {
      drives.push_back(root);
    }
  }
  // Also covers a mounts file that could not be read: the list then holds just "/".
  if (drives.empty() || drives.front() != "/") {
    drives.insert(drives.begin(), "/");
  }
#endif
  return drives;
}

bool FsFolderLister::DriveFolder(const std::string& drive, std::string* folder) {
  std::error_code error;
#ifdef _WIN32
  // "C:" without a backslash names that drive's current directory.
  const fs::path current = fs::absolute(fs::path(drive.substr(0, 2)), error);
  if (error) {
    return false;
  }
  *folder = current.string();
#else
  // Only the drive that holds the current directory has one of its own; the others show their root.
  const std::string current = CurrentFolder();
  const std::vector<std::string> drives = Drives();
  // With "/" and "/mnt/a" as drives and "/mnt/a/b" as current folder, "/mnt/a" shows "/mnt/a/b"
  // but "/" shows "/". An unknown current folder gives -1, and the drive shows its root.
  const int holder = DriveOf(current, drives);
  *folder = holder >= 0 && drives[static_cast<std::size_t>(holder)] == drive ? current : drive;
#endif
  return fs::is_directory(*folder, error);
}

bool FsFolderLister::List(const std::string& folder, FolderListing* listing) {
  FolderListing found;
  std::error_code error;
  fs::directory_iterator entry(folder, error);
  // A failed step also ends the loop, so `error` has to be looked at again afterwards.
  for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
    std::error_code kind_error;
    const std::string name = entry->path().filename().string();
    // Links are followed: a link to a folder counts as a folder. An entry whose kind cannot be
    // told is skipped through its own error code, without ending the listing.
    if (entry->is_directory(kind_error)) {
      found.folders.push_back(name);
    } else if (entry->is_regular_file(kind_error)) {
      found.files.push_back(name);
    }
  }
  if (error) {
    return false;
  }
  *listing = std::move(found);
  return true;
}

}  // namespace padloom::chooser
