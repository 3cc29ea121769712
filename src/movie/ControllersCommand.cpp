/*
 * Takes the Controllers command from a recheck of the open movie, through the dialog over a tool
 * loaded with that movie's layout, to opening the copy in the movie's place. The tool carries the
 * outcome back: Success decides whether the question is asked, and NewFileName is what gets
 * opened.
 */
#include "movie/ControllersCommand.h"

#include "movie/ControllersTool.h"
#include "movie/ConversionTexts.h"
#include "movie/MovieTexts.h"

namespace padloom {

void ClickControllers(MovieCommands& commands, Prompts& prompts, ControllersDialogRunner& runner) {
  if (int read_error = 0; !commands.Recheck(&read_error)) {
    if (read_error != 0) {
      prompts.Tell(movie_texts::kFileIoErrorTitle, movie_texts::ReadErrorText(read_error));
    }
    return;
  }
  const Movie& movie = commands.movie();
  ControllersTool tool(movie.channels(), prompts, movie.channel());
  tool.Load(movie.layout().players, commands.FileText(), movie.header().FrameCount,
            movie.layout().ControllerOffset);
  runner.Run(tool);
  if (!tool.Success()) {
    return;
  }
  if (prompts.Ask(conversion_texts::kOpenNewFileTitle,
                  conversion_texts::OpenNewFile(tool.NewFileName()))) {
    // A copy that fails to open leaves the window without a movie, its file box showing the old
    // path.
    if (commands.Close(true) != 0) {
      prompts.Tell(conversion_texts::kFileIoErrorTitle, conversion_texts::kReopenFailed);
      return;
    }
    // The name is the tool's own string, so it is still there after the movie was closed.
    commands.OpenPath(tool.NewFileName(), MovieCommands::OpenFailure::kReopenText);
  }
}

}  // namespace padloom
