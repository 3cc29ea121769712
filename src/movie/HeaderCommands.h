#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/Prompts.h"
#include "movie/HeaderEdit.h"
#include "movie/MovieCommands.h"

namespace padloom {

// The fields of the header that can be edited, as typed and read by their rules.
struct HeaderEntries {
  std::optional<std::u16string> author;    // the author's line, as ParseAuthorLine gives it
  std::optional<std::uint32_t> rerecords;  // the rerecord count
};

// Reads the typed texts of the fields given (none: the field is not edited). False when one of them
// cannot be written, which is told under "Invalid entry"; nothing is read from or written to the
// movie.
bool ReadHeaderEntries(Prompts& prompts, const std::optional<std::string>& author,
                       const std::optional<std::string>& rerecords, HeaderEntries* entries);

// What writing the entries did to each field.
struct HeaderApplied {
  std::optional<HeaderEditResult> author;     // when it was written, or found unchanged
  std::optional<HeaderEditResult> rerecords;  // likewise
  bool ok = true;  // false when one of them was refused or failed, which was told
};

// Writes `entries` into the open movie of `commands`, the author's line first, each as a command
// of its own that begins with the movie's check (MovieCommands::Recheck) and is one step of the
// history. Stops at the first refusal or failure and tells it in the window's words; a movie that
// is gone, or written anew but not opened again, is closed as Recheck closes it.
HeaderApplied ApplyHeaderEntries(MovieCommands& commands, Prompts& prompts,
                                 const HeaderEntries& entries);

}  // namespace padloom
