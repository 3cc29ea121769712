#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "grid/PlayerSet.h"
#include "grid/WordSource.h"
#include "movie/FrameRange.h"
#include "movie/InsertMode.h"
#include "movie/Movie.h"

namespace padloom {

// How Insert treats what the range holds.
struct InsertPolicy {
  // Asked, before anything is written, when the range holds console resets: how many, and the
  // frame of the first. True overwrites them (each reset sample then goes whole: the words of the
  // players not written become 0). Unset, the resets are kept and nothing is written.
  std::function<bool(std::int64_t resets, std::int64_t first)> overwrite_resets;
  InsertMode mode = InsertMode::kReplace;
  // On released frames Replace writes the word 0, and Add and Remove leave the word as it is.
  std::optional<Autofire> autofire;
  // The name of the step the history keeps; "Insert frames A-B" when empty.
  std::string step_name;
};

// What an Insert did.
struct InsertResult {
  enum class Kind {
    kWritten,         // every frame of the range holds the source's words
    kInvalidRange,    // the range is no range of frames (a negative start, or an end before it)
    kBeyondMovie,     // the range ends past the movie's last frame, `frame_count`
    kNothingToWrite,  // the source gives no player the movie holds; nothing was read or written
    kResetsKept,      // the range holds resets and the policy kept them; nothing was written
    kLocked,          // another Padloom went on writing the movie; nothing was written
    kReadFailed,      // reading the range failed with `error`; nothing was written
    kWriteFailed,     // a write or the final sync failed with `error`; the frames before
                      // `written_to` hold their new words
    kCut,             // another program cut the file during the Insert: the frames before
                      // `written_to` hold their new words, none after it do, and the file was not
                      // made longer
    kReplaced,        // the path names another file, or none, since the Insert wrote the movie:
                      // what it wrote is not at the movie's name
  };
  Kind kind = Kind::kWritten;
  int error = 0;
  FrameRange range;              // the range asked for
  PlayerSet players{};           // the players written: the source's that the movie holds
  std::int64_t frame_count = 0;  // the movie's last frame
  std::int64_t resets = 0;       // the console resets found in the range
  std::int64_t first_reset = 0;  // the frame of the first of them
  std::int64_t written_to = 0;   // the first frame not (or not known to be) written
  bool ok() const { return kind == Kind::kWritten; }
};

// The bytes of movie data that one read or write of Insert moves at most.
inline constexpr std::size_t kInsertChunkBytes = 1 << 20;

// Writes `source`'s words into every frame of `range` of `movie`, for the players of the source
// that the movie holds, and makes the source's reset frames whole resets, as one command of the
// movie's writer named by the policy (or "Insert frames A-B"): it holds
// the writer's lock, changes no byte but those words (and the other words of a reset it
// overwrites), and ends with its writes durable. Works on the movie as its last check read it,
// and notices a file cut or replaced meanwhile. Frames are written in ascending order, so after
// a failure the words before it hold their new values and none after it do.
InsertResult Insert(Movie& movie, const FrameRange& range, const WordSource& source,
                    const InsertPolicy& policy = {});

// The range Insert can write instead of one starting at `first` that ends beyond the movie's last
// frame `frame_count`: from `first` to the last frame, or the last frame alone when `first` lies
// beyond it too.
FrameRange CorrectedRange(std::int64_t first, std::int64_t frame_count);

}  // namespace padloom
