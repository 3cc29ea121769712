/*
 * Copies a range of frames from one movie into another, either over frames already there or as new
 * ones. The checks that need only headers and layouts come first, and each ends the call with its
 * own result kind before any frame is read. The words then go into memory in one read, and only if
 * that succeeds does InsertFrameWords or OverwriteFrames get them, whose own result travels back
 * inside this one.
 */
#include "movie/Splice.h"

#include <algorithm>
#include <limits>

#include "movie/FrameEditTexts.h"
#include "movie/FrameOverwrite.h"
#include "movie/FrameWordsRead.h"

namespace padloom {

SpliceResult Splice(Movie& target, const Movie& other, const FrameRange& from, std::int64_t at,
                    bool insert) {
  SpliceResult result;
  result.insert = insert;
  result.source_frame_count = other.header().FrameCount;
  result.write.frame_count = target.header().FrameCount;
  if (from.first < 0 || from.last < from.first || at < 0) {
    result.kind = SpliceResult::Kind::kInvalidRange;
    return result;
  }
  // Ranges include their last frame and the count is itself the number of the last frame, so a
  // range that ends on it still fits.
  if (from.last > result.source_frame_count) {
    result.kind = SpliceResult::Kind::kSourceBeyondMovie;
    return result;
  }
  for (std::size_t player = 0; player < result.players.size(); ++player) {
    result.players[player] = target.layout().players[player] && other.layout().players[player];
  }
  if (CountOf(result.players) == 0) {
    result.kind = SpliceResult::Kind::kNoCommonPlayer;
    return result;
  }
  // Refused before the other movie is read, which may be long.
  const std::int64_t frame_count = target.header().FrameCount;
  // Inserted frames go before `at`, which may be one past the last frame, appending; a movie that
  // stores no frames (its count below 0) takes them at frame 0, as InsertFrameWords does.
  if (insert && at > target.layout().Frames()) {
    result.kind = SpliceResult::Kind::kTargetRefused;
    result.inserted.kind = FrameLengthResult::Kind::kBeyondMovie;
    result.inserted.frame_count = frame_count;
    result.inserted.frames = {at, at};
    return result;
  }
  // With a count of 100 and `at` 98, three frames fit (2 > 2 is false) and four do not. Comparing
  // differences keeps `at` plus a huge length from overflowing.
  if (!insert && (at > frame_count || from.Count() - 1 > frame_count - at)) {
    // The range is only reported, but its end must still be cut to the largest 64-bit value, as
    // signed overflow is undefined.
    const std::int64_t room = std::numeric_limits<std::int64_t>::max() - at;
    result.kind = SpliceResult::Kind::kTargetRefused;
    result.write.kind = InsertResult::Kind::kBeyondMovie;
    result.write.range = {at, at + std::min(from.Count() - 1, room)};
    return result;
  }
  FrameWords words;
  if (const int error = ReadFrameWords(other, from, &words); error != 0) {
    result.kind = SpliceResult::Kind::kSourceReadFailed;
    result.error = error;
    return result;
  }
  // The step's text names both ends, so three frames at 10 give 10 and 12.
  const std::int64_t last = at + words.frames - 1;
  const std::string step = frame_edit_texts::SpliceStep(at, last);
  if (insert) {
    result.inserted = InsertFrameWords(target, at, words, step);
    if (!result.inserted.ok()) {
      result.kind = SpliceResult::Kind::kTargetRefused;
    }
    return result;
  }
  result.write = OverwriteFrames(target, at, words, step);
  if (!result.write.ok()) {
    result.kind = SpliceResult::Kind::kTargetRefused;
  }
  return result;
}

}  // namespace padloom
