/*
 * Works on folder paths as text, without asking the disk. A path is cut into cumulative steps from
 * its root, or matched against drive roots by whole folder names, so that the longest matching
 * root wins.
 */
#include "chooser/ChooserPaths.h"

#include <filesystem>

namespace padloom::chooser {
namespace {

bool EndsWithSeparator(const std::string& path) {
  return !path.empty() && path.back() == kPathSeparator;
}

bool LiesUnder(const std::string& folder, const std::string& drive) {
  // The size test must come before the indexing: with equal sizes there is no character after the
  // drive to look at. A drive such as "/" ends in the separator itself, so nothing more is asked
  // of the next character.
  if (drive.empty() || folder.compare(0, drive.size(), drive) != 0) {
    return false;
  }
  // "/mnt/a" holds "/mnt/a/b" but not "/mnt/ab".
  return folder.size() == drive.size() || EndsWithSeparator(drive) ||
         folder[drive.size()] == kPathSeparator;
}

}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
  return EndsWithSeparator(folder) ? folder + name : folder + kPathSeparator + name;
}

std::vector<FolderStep> FolderSteps(const std::string& folder) {
  const std::filesystem::path path(folder);
  const std::filesystem::path root = path.root_path();
  if (root.empty()) {
    return {FolderStep{folder, folder}};
  }
  std::vector<FolderStep> steps{FolderStep{root.string(), root.string()}};
  std::filesystem::path at = root;
  for (const std::filesystem::path& part : path.relative_path()) {
    // A trailing separator shows up as an empty last part.
    if (part.empty()) {
      continue;
    }
    // `at` grows part by part, so "/mnt/a" gives the paths "/", "/mnt" and "/mnt/a".
    at /= part;
    steps.push_back(FolderStep{part.string(), at.string()});
  }
  return steps;
}

int DriveOf(const std::string& folder, const std::vector<std::string>& drives) {
  int best = -1;
  for (std::size_t i = 0; i < drives.size(); ++i) {
    // For "/mnt/a/b" both "/" and "/mnt/a" match, and the longer one replaces the shorter. Of
    // equal roots the first stays.
    if (LiesUnder(folder, drives[i]) &&
        (best < 0 || drives[i].size() > drives[static_cast<std::size_t>(best)].size())) {
      best = static_cast<int>(i);
    }
  }
  return best;
}

}  // namespace padloom::chooser
