#pragma once

#include <string>
#include <vector>

namespace padloom::chooser {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// `folder`, then the separator unless `folder` already ends with one (as a root does), then `name`.
std::string JoinPath(const std::string& folder, const std::string& name);

// One folder on the way from a root down to a listed folder.
struct FolderStep {
  std::string label;  // what the directory list shows: the root, or the folder's own name
  std::string path;   // the folder's full path
};

// The folders from `folder`'s root down to `folder` itself; a relative path is one step.
std::vector<FolderStep> FolderSteps(const std::string& folder);

// The index in `drives` of the drive that holds `folder` (the longest root it lies under), or -1.
int DriveOf(const std::string& folder, const std::vector<std::string>& drives);

}  // namespace padloom::chooser
