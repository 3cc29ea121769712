#pragma once

#include <string>

namespace padloom::io {

// The folder and name parts of a path, taken from its bytes as the system reads them. Unlike
// std::filesystem::path, which converts a narrow path through the ANSI code page on Windows, they
// keep a UTF-8 name in any script as it is.

// True for a byte that separates the parts of a path: / everywhere, and \ on Windows.
inline bool IsSeparator(char c) {
#ifdef _WIN32
  return c == '/' || c == '\\';
#else
  return c == '/';
#endif
}

// The path of the folder `path` names a file of, as parent_path gives it: "" for a bare name, the
// root for a name at the root, "C:\" for one at the root of a drive.
inline std::string FolderOf(const std::string& path) {
  std::size_t end = path.size();
  while (end > 0 && !IsSeparator(path[end - 1])) {
    --end;
  }
  if (end == 0) {
    return {};
  }
  std::size_t kept = end;
  while (kept > 1 && IsSeparator(path[kept - 2])) {
    --kept;
  }
  // The separators of the root stay: "/" alone, or on Windows the one after a drive's letter (a
  // colon is a letter of a name like any other elsewhere).
  bool root = kept == 1;
#ifdef _WIN32
  root = root || (kept >= 2 && path[kept - 2] == ':');
#endif
  if (root) {
    return path.substr(0, kept);
  }
  return path.substr(0, kept - 1);
}

// The last part of `path`: the file's own name.
inline std::string NameOf(const std::string& path) {
  std::size_t start = path.size();
  while (start > 0 && !IsSeparator(path[start - 1])) {
    --start;
  }
  return path.substr(start);
}

// `name` in `folder` ("" for the current folder), joined with the system's separator.
inline std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) {
    return name;
  }
#ifdef _WIN32
  constexpr char kSeparator = '\\';
#else
  constexpr char kSeparator = '/';
#endif
  return IsSeparator(folder.back()) ? folder + name : folder + kSeparator + name;
}

}  // namespace padloom::io
