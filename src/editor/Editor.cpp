/*
 * Builds the parts of a session in the order Editor declares them, since later ones are
 * constructed from earlier ones, and adds the history only when the options ask for it.
 */
#include "editor/Editor.h"

#include <utility>

namespace padloom {

Editor::Editor(io::FileSystem& files, Prompts& prompts, EditorOptions options)
    : channels(files),
      movie(channels),
      commands(movie, grid, frames, prompts),
      insertion(commands, grid, frames, prompts),
      patterns(grid, channels, prompts),
      composer(grid, channels, prompts, std::move(options.installed_glyphs)),
      frame_edits(commands, frames, prompts) {
  // Only installed_glyphs has been moved out of `options`, so the history settings can still be
  // read here.
  if (options.history) {
    history.emplace(commands, frames, prompts, options.history_bound);
  }
}

}  // namespace padloom
