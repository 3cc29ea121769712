#include "movie/ControllersCommand.h"

#include "movie/ControllersTool.h"
#include "movie/ConversionTexts.h"

namespace padloom {
namespace {

void ReportReopenFailure(Prompts& prompts) {
  prompts.Tell(conversion_texts::kFileIoErrorTitle, conversion_texts::kReopenFailed);
}

// Opens the copy in place of the movie on channel 1.
void Reopen(const std::string& path, MovieSession& session, MovieCommands& movie,
            io::FileChannels& channels, Prompts& prompts) {
  const int closed = channels.Close(kMovieChannel);
  movie.SetMovieOpen(false);
  if (closed != 0) {
    ReportReopenFailure(prompts);
    return;
  }
  if (channels.Open(kMovieChannel, path) != 0) {
    ReportReopenFailure(prompts);
    return;
  }
  // A copy that fails to open was reported and left the window without a movie.
  if (movie.SetMovieOpen(true)) {
    session.file_text = path;
  }
}

}  // namespace

void ClickControllers(PatternGrid& grid, MovieSession& session, MovieCommands& movie,
                      io::FileChannels& channels, Prompts& prompts,
                      ControllersDialogRunner& runner) {
  ControllersTool tool(channels, prompts);
  tool.Load(grid.EnabledPlayers(), session.file_text, session.FrameCount, session.ControllerOffset);
  runner.Run(tool);
  if (!tool.Success()) {
    return;
  }
  if (prompts.Ask(conversion_texts::kOpenNewFileTitle,
                  conversion_texts::OpenNewFile(tool.NewFileName()))) {
    Reopen(tool.NewFileName(), session, movie, channels, prompts);
  }
}

}  // namespace padloom
