#pragma once

#include <string>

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

// What became of a glyph file that Text found in no folder, said after its path: created empty,
// or not created, with the text of the file error that kept it from being created.
inline constexpr const char* kGlyphCreatedEmpty = "it is created empty and draws nothing";
// The same for a scrolling message, which creates none.
inline constexpr const char* kGlyphDrawsNothing = "it draws nothing";
inline std::string GlyphNotCreated(const std::string& error_text) {
  return "it could not be created there (" + error_text + ") and draws nothing";
}

// What the Text dialog says of its limits: how many characters it takes, and which players'
// glyph rows it leaves out because the open movie lacks them (`absent`, a player list).
inline std::string TextLimits(int max_length, const std::string& absent, bool one_absent) {
  std::string note = "Up to " + std::to_string(max_length) + " characters.";
  if (!absent.empty()) {
    note += one_absent
                ? " Player " + absent + " is not in this movie: its glyph rows are left out."
                : " Players " + absent + " are not in this movie: their glyph rows are left out.";
  }
  return note;
}

}  // namespace padloom::pattern_texts
