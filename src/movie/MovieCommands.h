#pragma once

#include <cstdint>

#include "chooser/FileChooser.h"
#include "common/Prompts.h"
#include "grid/PatternGrid.h"
#include "io/ChannelNumbers.h"
#include "io/FileChannels.h"
#include "movie/FrameFields.h"
#include "movie/MovieSession.h"

namespace padloom {

using io::kMovieChannel;

// Opening and closing the movie on channel 1, and its Left+Right/Up+Down option.
class MovieCommands {
 public:
  // Every reference must outlive the commands.
  MovieCommands(PatternGrid& grid, FrameFields& frames, MovieSession& session,
                io::FileChannels& channels, Prompts& prompts);

  // The Click of the Open/Close button: chooses and opens a movie, or closes the open one.
  void ClickOpen(FileChooser& chooser);
  // With false puts the window into the no-movie state. With true reads the header of the movie
  // open on channel 1 and puts the window into the movie-open state; false when that failed or the
  // movie's devices are refused, which was reported, closed channel 1, emptied the file text and
  // left the window in the no-movie state.
  bool SetMovieOpen(bool open);
  // The Click of "Toggle U+D/L+R".
  void ToggleUDLR();

 private:
  bool OpenMovie();
  void CloseMovie();
  // Reports a failed header read or option write and returns to the no-movie state; false.
  bool AbandonOpen(int error);
  // Tells `text` titled "Invalid File" and returns to the no-movie state; false.
  bool RefuseOpen(const char* text);
  bool EnableOption(std::uint8_t option);
  // Writes `option` as the movie's option byte and flushes it; 0 or the first file error.
  int WriteOption(std::uint8_t option);

  PatternGrid& m_grid;
  FrameFields& m_frames;
  MovieSession& m_session;
  io::FileChannels& m_channels;
  Prompts& m_prompts;
};

}  // namespace padloom
