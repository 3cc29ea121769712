#pragma once

#include "common/Prompts.h"
#include "movie/ControllersDialogRunner.h"
#include "movie/MovieCommands.h"

namespace padloom {

// The Click of the Controllers menu item: runs the Controllers dialog for the open movie of
// `commands` and, after a successful Convert, offers to open the copy in place of the movie.
void ClickControllers(MovieCommands& commands, Prompts& prompts, ControllersDialogRunner& runner);

}  // namespace padloom
