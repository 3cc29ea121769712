// Opens the bytes as a movie, then inserts into it and converts it, as a user could.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "grid/PatternGrid.h"
#include "io/OsFileSystem.h"
#include "movie/ControllersTool.h"
#include "movie/FrameFields.h"
#include "movie/FrameInsertion.h"
#include "movie/MovieCommands.h"
#include "movie/MovieSession.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace padloom;
  fuzz::InputFile input(data, size, "in.smv");
  io::OsFileSystem files;
  io::FileChannels channels(files);
  fuzz::QuietPrompts prompts(size % 2 == 0);
  PatternGrid grid;
  grid.Invert();
  FrameFields frames;
  MovieSession session;
  MovieCommands movie(grid, frames, session, channels, prompts);
  fuzz::FixedChooser chooser(channels, input.path());
  movie.ClickOpen(chooser);
  if (!session.open) {
    return 0;
  }
  FrameInsertion insertion(grid, frames, session, channels, prompts);
  frames.SetStart("0");
  frames.SetDuration(std::to_string(1 + size % 50));
  insertion.ClickInsert();
  insertion.ClickInsert();
  movie.ToggleUDLR();

  ControllersTool tool(channels, prompts);
  PlayerSet present{};
  for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
    present[static_cast<std::size_t>(player - 1)] = grid.IsEnabled(player);
  }
  tool.Load(present, session.file_text, session.FrameCount, session.ControllerOffset);
  tool.SetChecked(1 + static_cast<int>(size % 5), true);
  tool.ClickConvert();
  return 0;
}
