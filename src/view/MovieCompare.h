#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "grid/PlayerSet.h"
#include "movie/FrameRange.h"
#include "movie/HeaderComparison.h"
#include "movie/Movie.h"
#include "view/InputLayout.h"
#include "view/InputReader.h"

namespace padloom {

// A run of consecutive frames whose input differs between two movies, and how it differs.
struct DifferingStretch {
  FrameRange frames;
  PlayerSet players{};       // players whose words differ where both movies hold input
  bool resets = false;       // a frame is a console reset in one movie and input in the other
  bool only_first = false;   // a frame is held by the first movie only
  bool only_second = false;  // a frame is held by the second movie only
  bool operator==(const DifferingStretch&) const = default;
};

// How the input of two movies compares, frame by frame over the frames of the longer one.
struct InputComparison {
  std::int64_t frames = 0;                       // the frames looked at
  std::optional<std::int64_t> first_difference;  // the first frame whose input differs
  std::int64_t differing_frames = 0;
  std::int64_t stretch_count = 0;           // every stretch, also those not kept
  std::vector<DifferingStretch> stretches;  // the first ones, in frame order, up to the cap
  bool same() const { return differing_frames == 0; }
  // True when more stretches differ than were kept.
  bool truncated() const { return stretch_count > static_cast<std::int64_t>(stretches.size()); }
};

// How a comparison reads and what it keeps.
struct CompareOptions {
  // The most bytes of each movie read at once; a read takes at least one sample of each.
  std::size_t chunk_bytes = std::size_t{1} << 20;
  // The most stretches kept; every one is counted all the same.
  std::size_t max_stretches = 10'000;
};

// A movie's input as a comparison reads it: where its samples lie and how to read them.
struct InputSource {
  InputLayout layout;
  SpanRead read;
};

// Which movie a failed read was of (1 or 2, 0 when none failed) and its file error.
struct CompareReadError {
  int movie = 0;
  int error = 0;
  bool failed() const { return movie != 0; }
};

// Compares the input of `first` and `second` frame by frame. A frame differs when, for any player
// either movie holds, the words differ (a player a movie lacks has the word 0 there), when it is
// a console reset in one movie only, or when one movie holds it and the other does not (past its
// frame count, or past the end of its file); a frame neither holds does not differ. Each movie is
// read in spans of options.chunk_bytes and nothing else is kept but the stretches. A failed read
// stops the comparison with `*error` set; the result then holds the frames before that read.
InputComparison CompareInput(const InputSource& first, const InputSource& second,
                             const CompareOptions& options, CompareReadError* error);

// What comparing two movies found: their header fields that differ, their input, and the read
// that stopped it, if one did.
struct MovieComparison {
  std::vector<HeaderDifference> header;
  InputComparison input;
  CompareReadError error;
};

// Compares the open movies `first` and `second`, reading each through its own layout. Writes
// nothing.
MovieComparison CompareMovies(const Movie& first, const Movie& second,
                              const CompareOptions& options = {});

}  // namespace padloom
