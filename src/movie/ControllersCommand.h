#pragma once

#include "common/Prompts.h"
#include "grid/PatternGrid.h"
#include "io/FileChannels.h"
#include "movie/ControllersDialogRunner.h"
#include "movie/MovieCommands.h"
#include "movie/MovieSession.h"

namespace padloom {

// The Click of the Controllers menu item: runs the Controllers dialog for the open movie (the
// players whose boxes in `grid` are enabled) and, after a successful Convert, offers to open the
// copy on channel 1 in place of the movie.
void ClickControllers(PatternGrid& grid, MovieSession& session, MovieCommands& movie,
                      io::FileChannels& channels, Prompts& prompts,
                      ControllersDialogRunner& runner);

}  // namespace padloom
