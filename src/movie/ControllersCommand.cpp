#include "movie/ControllersCommand.h"

#include "movie/ControllersTool.h"
#include "movie/ConversionTexts.h"
#include "movie/MovieTexts.h"

namespace padloom {

void ClickControllers(PatternGrid& grid, MovieSession& session, MovieCommands& movie,
                      io::FileChannels& channels, Prompts& prompts,
                      ControllersDialogRunner& runner) {
  if (int read_error = 0; !movie.Recheck(&read_error)) {
    if (read_error != 0) {
      prompts.Tell(movie_texts::kFileIoErrorTitle, movie_texts::ReadErrorText(read_error));
    }
    return;
  }
  ControllersTool tool(channels, prompts);
  tool.Load(grid.EnabledPlayers(), session.file_text, session.header.FrameCount,
            session.header.ControllerOffset);
  runner.Run(tool);
  if (!tool.Success()) {
    return;
  }
  if (prompts.Ask(conversion_texts::kOpenNewFileTitle,
                  conversion_texts::OpenNewFile(tool.NewFileName()))) {
    // A copy that fails to open leaves the window without a movie, its file box showing the old
    // path.
    if (movie.Close(true) != 0) {
      prompts.Tell(conversion_texts::kFileIoErrorTitle, conversion_texts::kReopenFailed);
      return;
    }
    movie.OpenPath(tool.NewFileName(), MovieCommands::OpenFailure::kReopenText);
  }
}

}  // namespace padloom
