#pragma once

#include <cstdint>
#include <vector>

#include "grid/PlayerSet.h"

namespace padloom {

// The input of a run of frames, taken from a movie or from text, to be written into a movie: the
// words of some players frame after frame, and which frames are console resets. A reset frame's
// words mean nothing; it is written as a whole reset sample wherever it goes.
struct FrameWords {
  PlayerSet players{};     // whose words `words` holds, in ascending player order
  std::int64_t frames = 0;  // how many frames
  // The words, frame after frame: words[frame * CountOf(players) + k] is the word of the k-th
  // player of `players` in `frame` (0-based in the run).
  std::vector<std::uint16_t> words;
  std::vector<std::int64_t> resets;  // the frames (0-based in the run) that are resets, ascending

  bool operator==(const FrameWords&) const = default;
};

}  // namespace padloom
