#include "movie/FrameOverwrite.h"

#include <algorithm>
#include <limits>

#include "movie/FrameWordsSource.h"

namespace padloom {

InsertResult OverwriteFrames(Movie& movie, std::int64_t at, const FrameWords& words,
                             const std::string& step_name) {
  const std::int64_t frame_count = movie.header().FrameCount;
  const auto given = static_cast<std::size_t>(CountOf(words.players));
  const bool whole =
      words.frames > 0 && words.words.size() == static_cast<std::size_t>(words.frames) * given &&
      std::all_of(words.resets.begin(), words.resets.end(),
                  [&](std::int64_t frame) { return frame >= 0 && frame < words.frames; });
  if (!whole || at < 0) {
    InsertResult result;
    result.kind = InsertResult::Kind::kInvalidRange;
    result.frame_count = frame_count;
    return result;
  }
  // Compared before the last frame is worked out, so that no frame number overflows.
  if (at > frame_count || words.frames - 1 > frame_count - at) {
    InsertResult result;
    result.kind = InsertResult::Kind::kBeyondMovie;
    // The last frame asked for, held at the largest number where it would pass 64 bits.
    const std::int64_t room = std::numeric_limits<std::int64_t>::max() - at;
    result.range = {at, at + std::min(words.frames - 1, room)};
    result.frame_count = frame_count;
    return result;
  }
  const FrameWordsSource source(words, at);
  InsertPolicy policy;
  // The movie's resets under the run are written over, whole, as the run's input takes their
  // place.
  policy.overwrite_resets = [](std::int64_t, std::int64_t) { return true; };
  policy.step_name = step_name;
  return Insert(movie, {at, at + words.frames - 1}, source, policy);
}

}  // namespace padloom
