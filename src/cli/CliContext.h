#pragma once

#include <ostream>
#include <string>

#include "cli/CliPrompts.h"
#include "grid/PatternGrid.h"
#include "io/FileChannels.h"
#include "io/FileSystem.h"
#include "movie/FrameFields.h"
#include "movie/MovieCommands.h"
#include "movie/MovieSession.h"

namespace padloom::cli {

// What the main window holds for its commands, without the window: the channels, the grid with
// its player boxes, the frame fields and the open movie, with prompts that answer for the user.
struct CliContext {
  // `files`, `out` and `err` must outlive the context.
  CliContext(io::FileSystem& files, std::ostream& out, std::ostream& err);
  // Closes the movie if one is open.
  ~CliContext();
  CliContext(const CliContext&) = delete;
  CliContext& operator=(const CliContext&) = delete;

  // Opens `path` by the window's Open road with `access`, answering No to the option question so
  // that opening writes nothing. False when it was refused or failed, which was told.
  bool Open(const std::string& path, MovieCommands::OpenAccess access);
  // The exit status of a command that has run to its end: failed when a message was told.
  int Status() const;

  std::ostream& out;
  std::ostream& err;
  io::FileChannels channels;
  PatternGrid grid;
  FrameFields frames;
  MovieSession session;
  CliPrompts prompts;
  MovieCommands movie;
};

}  // namespace padloom::cli
