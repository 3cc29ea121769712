#pragma once

#include <cstdint>

#include "grid/PlayerSet.h"
#include "movie/FrameLengthEdit.h"
#include "movie/FrameRange.h"
#include "movie/Insert.h"
#include "movie/Movie.h"

namespace padloom {

// What a splice did.
struct SpliceResult {
  enum class Kind {
    kWritten,            // the frames went in; `write` says where
    kInvalidRange,       // `from` is no range of frames (a negative start, or an end before it)
    kSourceBeyondMovie,  // `from` reaches past the other movie's last frame, `source_frame_count`
    kSourceReadFailed,   // reading the other movie failed with `error`; nothing was written
    kNoCommonPlayer,     // the movies share no controller; nothing was read or written
    kTargetRefused,      // writing into the movie was refused or failed: `write` (or, when
                         // inserting, `inserted`) says how
  };
  Kind kind = Kind::kWritten;
  int error = 0;
  std::int64_t source_frame_count = 0;
  PlayerSet players{};  // the players both movies hold, whose words go in
  InsertResult write;   // the write over the movie's frames, once there was one to make
  bool insert = false;  // the frames were to be inserted: `inserted` says how that went
  FrameLengthResult inserted;
  bool ok() const { return kind == Kind::kWritten; }
};

// Writes frames `from` of `other` over the frames of `target` from `at` on, as one step of the
// history named "Splice frames F-G", by OverwriteFrames' rules: the players both movies hold get
// `other`'s words, the others keep theirs, `other`'s resets go in as whole resets and `target`'s
// resets written over go whole. With `insert` the frames are inserted before frame `at` instead
// (InsertFrameWords: the movie written anew, its other players' words 0 in the new frames).
// `from` past `other`'s last frame, and frames past `target`'s, are refused before anything is
// written. Reads `other` as its last check read it; writes nothing to it.
SpliceResult Splice(Movie& target, const Movie& other, const FrameRange& from, std::int64_t at,
                    bool insert = false);

}  // namespace padloom
