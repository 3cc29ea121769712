#pragma once

#include "grid/PatternGrid.h"
#include "io/FileChannels.h"
#include "io/FileSystem.h"
#include "io/OsFileSystem.h"
#include "movie/FrameFields.h"
#include "movie/FrameInsertion.h"
#include "movie/MovieCommands.h"
#include "movie/MovieSession.h"

namespace padloom::testing {

// The core objects the main window holds around its movie, over a file system that outlives
// them; every box goes to an `Answers`, the Prompts that the test or benchmark scripts.
template <typename Answers>
struct WindowCore {
  explicit WindowCore(io::FileSystem& files) : channels(files) {}

  io::FileChannels channels;
  PatternGrid grid;
  FrameFields frames;
  MovieSession session;
  Answers prompts;
  MovieCommands commands{grid, frames, session, channels, prompts};
  FrameInsertion insertion{grid, frames, session, commands, channels, prompts};
};

// The real file system, as a base listed before a WindowCore over it, so that it is made first
// and goes last.
struct RealFiles {
  io::OsFileSystem files;
};

}  // namespace padloom::testing
