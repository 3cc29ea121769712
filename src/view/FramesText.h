#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "grid/PlayerSet.h"
#include "movie/FrameWords.h"

namespace padloom {

// Frames as text, for the clipboard: the lines that padloom-cli dump prints, so that copied frames
// can go through a text editor and back.
//
// The text holds no player numbers: the k-th column of a line is the k-th player of the run's
// players, in ascending order. A paste reads the k-th column as the word of the k-th player of
// the movie it goes into, so that a copy and a paste within one movie give back the very words,
// and frames copied from one movie go into the first controllers of another.

// The lines of `words`, one per frame, numbered from `first` on: each exactly the line that
// padloom-cli dump prints for that frame of a movie holding the run's players, and each ending
// with a newline.
std::string FramesText(const FrameWords& words, std::int64_t first);

// What ParseFramesText read.
struct FramesTextReading {
  FrameWords words;       // the frames, when every line is one
  std::int64_t line = 0;  // the first line (1-based) that is not a frame; 0 when there is none
  std::string why;        // what is wrong with that line
  int columns = 0;        // the most player columns a line holds (those past the players too)
  bool empty = false;     // the text holds no line of a frame
  bool ok() const { return line == 0 && !empty; }
};

// Reads lines of `text` as FramesText writes them into a run of frames for `players`, each line a
// frame in order; the frame numbers must be there but are not used, so lines may be taken out or
// repeated in an editor. A line may end with CR (CRLF), blanks at the ends of lines are ignored,
// and so are blank lines after the last frame and a final newline; "reset" makes a reset frame.
// A column the line does not reach is a word of no buttons, and columns past the last of
// `players` are read but dropped. Any other line is refused with its number and why.
FramesTextReading ParseFramesText(std::string_view text, const PlayerSet& players);

}  // namespace padloom
