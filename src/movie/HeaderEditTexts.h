#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "movie/Movie.h"
#include "movie/MovieTexts.h"

// The texts of the edits of a movie's header (its author's line and rerecord count), letter for
// letter.
namespace padloom::header_texts {

// The steps of the history that write them, and the commands as messages name them.
inline constexpr const char* kAuthorStep = "Edit Author";
inline constexpr const char* kRerecordStep = "Edit Rerecord Count";

// An author's line that cannot be written.
inline constexpr const char* kNotUtf8Text =
    "The author's line is not UTF-8 text; nothing was written.";
inline std::string ControlCharacterText(char32_t code_point, std::size_t position) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "U+%04X", static_cast<unsigned>(code_point));
  return std::string("The author's line holds the control character ") + digits +
         " as its character " + std::to_string(position) +
         "; it may hold only printable characters on one line. Nothing was written.";
}
inline std::string TooLongText(std::size_t characters, std::size_t most) {
  return "The author's line has " + std::to_string(characters) + " characters; it may have at " +
         "most " + std::to_string(most) + ". Nothing was written.";
}
// The header's offsets give the metadata no place in the file.
inline constexpr const char* kAuthorUnreadableText =
    "The movie's savestate offset leaves its author's line no place in the file (it lies inside "
    "the header, past the controller data or past the end of the file), so the line cannot be "
    "edited. Nothing was written.";
// A rewrite whose offsets would no longer fit their 32-bit fields.
inline constexpr const char* kTooLargeText =
    "The movie is too large to make room for a longer author's line: its offsets would pass "
    "4 GiB. Nothing was written.";

// A rerecord count that is no count.
inline constexpr const char* kRerecordText =
    "Please enter a rerecord count: a whole number from 0 to 4294967295.";

// What `command` found when the file was cut shorter than the header field it writes.
inline std::string CutHeaderText(const std::string& path, const std::string& command) {
  return "The movie " + path + " was cut short by another program during " + command +
         ": it no longer holds the bytes the command writes, and the file was not made longer.";
}
// The movie changed while it was written anew beside its name.
inline std::string ChangedDuringRewriteText(const std::string& path) {
  return "The movie " + path +
         " was changed by another program while Padloom wrote it anew with room for the author's "
         "line. Nothing was written; try again.";
}
// The movie took its new file's name but could not be opened again, as `check` found.
inline std::string ReopenFailedText(const std::string& path, const MovieCheck& check) {
  std::string why;
  switch (check.kind) {
    case MovieCheck::Kind::kReadError:
      why = movie_texts::ReadErrorText(check.error) + ".";
      break;
    case MovieCheck::Kind::kReplaced:
      why = "another program replaced, moved or deleted it at once.";
      break;
    default:
      why = check.why;
      break;
  }
  return "The movie " + path + " was written anew, but it could not be opened again: " + why +
         " The movie has been closed.";
}

}  // namespace padloom::header_texts
