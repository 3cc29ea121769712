#pragma once

#include <string>

#include "io/FileSystem.h"
#include "movie/MovieHeader.h"

namespace padloom {

// The open movie as the main window holds it. Which players the movie holds is kept by the grid's
// enabled player boxes.
struct MovieSession {
  MovieHeader header;         // the header as last read; all zero while no movie is open
  bool open = false;          // the movie-open state; the caption of cmdOpen follows it
  bool closed = false;        // a movie was open once and has been closed since
  std::string path;           // the path the open movie was opened by
  io::FileIdentity identity;  // the file that path named when it was opened
  std::string file_text;      // the text of the movie file box
};

}  // namespace padloom
