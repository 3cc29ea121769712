#pragma once

#include <cstdint>
#include <string>

#include "movie/FrameWords.h"
#include "movie/Insert.h"
#include "movie/Movie.h"

namespace padloom {

// Writes the run `words` over frames `at` to `at + words.frames - 1` of `movie`, as one step of
// the history named `step_name` ("Paste frames F-G", "Splice frames F-G") on Insert's road: the
// players that both the run and the movie hold get the run's words, the others keep theirs; a
// reset frame of the run becomes a whole reset sample (every byte 0xFF); a reset sample of the
// movie that gets words goes whole (the words of the players not written become 0). A run that
// reaches past the movie's last frame is refused (kBeyondMovie, `frame_count` its last frame)
// before anything is read or written, an empty run (or one whose words or resets do not fit its
// frames) or a negative `at` is kInvalidRange, and a run
// of no player the movie holds kNothingToWrite.
InsertResult OverwriteFrames(Movie& movie, std::int64_t at, const FrameWords& words,
                             const std::string& step_name);

}  // namespace padloom
