#pragma once

// The texts that the pattern commands show, letter for letter.
namespace padloom::pattern_texts {

inline constexpr const char* kSaveCaption = "Save PAT file";
inline constexpr const char* kLoadCaption = "Open PAT file";
inline constexpr const char* kFilePattern = "*.pat";

inline constexpr const char* kInvalidTitle = "Invalid File";
inline constexpr const char* kInvalidText = "File is not a valid PAT file";
inline constexpr const char* kIoTitle = "File I/O Error";
inline constexpr const char* kWriteErrorText = "Error writing to file";
inline constexpr const char* kReadErrorText = "Error reading from file";

}  // namespace padloom::pattern_texts
