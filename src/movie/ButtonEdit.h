#pragma once

#include <cstdint>

#include "movie/FrameRange.h"
#include "movie/Insert.h"
#include "movie/Movie.h"

namespace padloom {

// Edits of one button of one player, as a click and a drag over the input view's cells make
// them. `button` is 0 to kButtons - 1 in the grid's column order (grid/ControllerWord.h). Each
// is one step of the history on Insert's road, changing that bit alone: every other bit of the
// word, and every other word, stays as the file holds it when the bit is stored.
//
// Refused before anything is written: a button out of range or a player the movie does not hold
// (kNothingToWrite), frames past the movie's last frame (kBeyondMovie), and frames that hold a
// console reset (kResetsKept, `first_reset` the first of them), whose buttons cannot be edited.

// Toggles `button` of `player` in `frame`: "Toggle button A of player 1 at frame 5".
InsertResult ToggleButton(Movie& movie, std::int64_t frame, int player, int button);

// Presses (`pressed`) or releases `button` of `player` in every frame of `range`, as a drag sets
// every cell passed to the state the first took: "Set button A of player 1 to pressed at frames
// 5-9".
InsertResult SetButton(Movie& movie, const FrameRange& range, int player, int button, bool pressed);

}  // namespace padloom
