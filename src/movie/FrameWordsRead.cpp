/*
 * Loads the input of a frame range from the movie file into one flat array of words, chunk by
 * chunk, and notes which frames are resets. The words' own memory serves as the read buffer, so no
 * second copy is made. The frame count is set only after the last chunk, and a failure drops
 * whatever was read before it.
 */
#include "movie/FrameWordsRead.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <span>

#include "io/FileError.h"
#include "movie/Insert.h"
#include "movie/ResetScan.h"

namespace padloom {

int ReadFrameWords(const Movie& movie, const FrameRange& range, FrameWords* words) {
  const MovieLayout& layout = movie.layout();
  *words = FrameWords{};
  words->players = layout.players;
  // `FrameCount` is itself the last frame's number, so a range may end on it. A movie without
  // controllers is turned away here, before the sample size divides below.
  if (range.first < 0 || range.last < range.first || range.last > layout.FrameCount ||
      layout.ControllerCount == 0) {
    return io::kInputPastEnd;
  }
  const auto count = static_cast<std::size_t>(layout.ControllerCount);
  const auto sample = static_cast<std::size_t>(layout.SampleSize());
  // At least one frame, so that the loop moves on even when a single sample is larger than a
  // chunk.
  const std::size_t chunk_frames = std::max<std::size_t>(1, kInsertChunkBytes / sample);
  std::vector<std::uint16_t>& all = words->words;
  all.resize(static_cast<std::size_t>(range.Count()) * count);
  // A sample's words lie in the file as the run holds them, slot after slot: each chunk is read
  // straight into the words' memory, and put into the machine's order where that is not the
  // file's.
  for (std::int64_t first = range.first; first <= range.last;
       first += static_cast<std::int64_t>(chunk_frames)) {
    const auto frames = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(chunk_frames), range.last - first + 1));
    // With 2 controllers and a range from frame 10, frame 13 starts at word (13 - 10) * 2 = 6.
    const std::size_t offset = static_cast<std::size_t>(first - range.first) * count;
    const std::span<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(all.data() + offset),
                                        frames * sample);
    std::size_t got = 0;
    int error = movie.ReadSpan(layout.SamplePosition(first), bytes, &got);
    if (error == 0 && got < bytes.size()) {
      error = io::kInputPastEnd;
    }
    if (error != 0) {
      *words = FrameWords{};
      words->players = layout.players;
      return error;
    }
    if (MayHoldReset(bytes)) {
      for (std::size_t frame = 0; frame < frames; ++frame) {
        if (IsResetSample(bytes.subspan(frame * sample, sample))) {
          words->resets.push_back(first - range.first + static_cast<std::int64_t>(frame));
        }
      }
    }
    // Each word is rebuilt in its own place: both bytes are read before the result is stored over
    // them.
    if constexpr (std::endian::native != std::endian::little) {
      for (std::size_t at = 0; at < frames * count; ++at) {
        const std::uint8_t* word = bytes.data() + 2 * at;
        all[offset + at] = static_cast<std::uint16_t>(word[0] | word[1] << 8);
      }
    }
  }
  words->frames = range.Count();
  return 0;
}

}  // namespace padloom
