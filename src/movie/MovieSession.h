#pragma once

#include <cstdint>
#include <string>

namespace padloom {

// The open movie as the main window holds it: the header values read at opening, and the parts of
// the window's state that belong to the movie. Which players the movie holds is kept by the grid's
// enabled player boxes.
struct MovieSession {
  std::int32_t FrameCount = 0;        // the header's frame count, a signed 32-bit value
  std::int16_t ControllerCount = 0;   // the players of the mask: the words in each sample
  std::int64_t ControllerOffset = 0;  // 1-based position of the first controller word
  bool AllowUDLR = false;             // bit 2 of the option byte; the check mark of its menu item

  bool open = false;      // the movie-open state; the caption of cmdOpen follows it
  std::string file_text;  // the text of the movie file box
  std::string length_caption = "Movie Length:";  // the movie length label

  // The caption of the Open/Close button.
  std::string OpenCaption() const { return open ? "Cl&ose" : "&Open"; }
};

}  // namespace padloom
