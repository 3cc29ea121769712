#pragma once

#include <string>

namespace padloom::chooser {

// The chooser's window and button captions as designed.
inline constexpr const char* kDefaultCaption = "Open File";
inline constexpr const char* kOpenLabel = "Open File";
inline constexpr const char* kOpenCaption = "&Open";
inline constexpr const char* kSaveCaption = "&Save";
inline constexpr const char* kCancelCaption = "&Cancel";
inline constexpr const char* kDefaultPattern = "*.smv";

// The messages of the drive and directory lists.
inline constexpr const char* kListErrorTitle = "Error";
inline constexpr const char* kErrorAccessingDrive = "Error accessing drive";
inline constexpr const char* kErrorAccessingPath = "Error accessing path";

// The overwrite question of save mode.
inline constexpr const char* kOverwriteTitle = "Overwrite file?";

// The error report of Open.
inline constexpr const char* kFileIoErrorTitle = "File I/O Error";

// "Warning - the file <path> already exists." CR LF "Do you want to overwrite?"
std::string OverwriteQuestion(const std::string& path);

// The error report's text for file error number `error`.
std::string OpenErrorText(int error);

}  // namespace padloom::chooser
