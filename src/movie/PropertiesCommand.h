#pragma once

#include "common/Prompts.h"
#include "movie/MovieCommands.h"
#include "movie/PropertiesDialogRunner.h"

namespace padloom {

// The Click of Movie > Properties...: reads every field of the open movie of `commands` and runs
// the dialog over them; its Apply writes the edits (PropertiesTool).
void ClickProperties(MovieCommands& commands, Prompts& prompts, PropertiesDialogRunner& runner);

}  // namespace padloom
