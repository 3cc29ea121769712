#pragma once

#include <cstdint>
#include <string>

#include "common/Prompts.h"
#include "movie/FrameLengthTexts.h"
#include "movie/FrameRange.h"
#include "movie/FrameWords.h"
#include "movie/Movie.h"
#include "movie/MovieCommands.h"

namespace padloom {

// What an edit that changes the movie's length did.
struct FrameLengthResult {
  enum class Kind {
    kWritten,         // the movie is the new file, with the frames inserted or deleted
    kInvalidRange,    // a negative frame or count, an end before the start; nothing was written
    kBeyondMovie,     // the frames lie past the movie's last frame, `frame_count`; nothing written
    kNothingToWrite,  // no frames to insert (a count of 0); nothing was read or written
    kLocked,          // another Padloom went on writing the movie; nothing was written
    kReadFailed,      // reading the movie failed with `error`; nothing changed
    kWriteFailed,     // writing the new file or giving it the name failed with `error`; nothing
                      // changed
    kChanged,         // another program changed the movie before or while it was written anew;
                      // nothing changed
    kTooLarge,        // the frame count would pass 2^31 - 1, or the sample count leave 32 bits;
                      // nothing changed
    kReplaced,        // the path names another file than the open movie; nothing changed
    kReopenFailed,    // the new file has the name but could not be opened (`reopen` says why);
                      // the movie is closed
  };
  Kind kind = Kind::kWritten;
  int error = 0;
  std::int64_t frame_count = 0;  // the movie's last frame (before the edit)
  FrameRange frames;             // the frames inserted (as numbered after the edit) or deleted
  MovieCheck reopen;             // for kReopenFailed
  bool ok() const { return kind == Kind::kWritten; }
};

// Deletes frames range.first..range.last (whole samples); later frames move down; FrameCount
// (and the v4/v5 sample count) go down by the count. One writer command "Delete frames A-B",
// written anew by MovieRewriter; works on the movie as its last check found it.
FrameLengthResult DeleteFrames(Movie& movie, const FrameRange& range);

// Inserts `count` frames with every word 0 before frame `at` (at == FrameCount + 1 appends); the
// frame count (and the v4/v5 sample count) go up by `count`. One command "Insert N blank frames
// at F", the zeros streamed, never held in memory.
FrameLengthResult InsertBlankFrames(Movie& movie, std::int64_t at, std::int64_t count);

// Inserts `words` before frame `at`: for each frame, the words of the players both `words` and
// the movie hold, 0 for the movie's other players; a reset frame of `words` becomes a whole reset
// sample (every byte 0xFF). One command named `step_name` (the caller's: "Paste frames", "Splice").
FrameLengthResult InsertFrameWords(Movie& movie, std::int64_t at, const FrameWords& words,
                                   const std::string& step_name);

// Which of the edits a result is of, for its messages.
enum class LengthEdit { kDelete, kInsert };

// Tells a refusal or a failure of `result` (of `edit`) on the movie at `path` (as it was named
// before the edit) in the window's words, and closes the movie through `commands` when the edit
// found it gone or could not open it again; true when something was told.
bool TellFrameLengthResult(const FrameLengthResult& result, LengthEdit edit,
                           const std::string& path, MovieCommands& commands, Prompts& prompts);

}  // namespace padloom
