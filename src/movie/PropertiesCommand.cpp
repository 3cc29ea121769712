/*
 * Loads the fields before any dialog exists, so a failed read shows no dialog.
 */
#include "movie/PropertiesCommand.h"

#include "movie/PropertiesTool.h"

namespace padloom {

void ClickProperties(MovieCommands& commands, Prompts& prompts, PropertiesDialogRunner& runner) {
  PropertiesTool tool(commands, prompts);
  if (!tool.Load()) {
    return;
  }
  runner.Run(tool);
}

}  // namespace padloom
