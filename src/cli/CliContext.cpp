#include "cli/CliContext.h"

#include "cli/CliArguments.h"
#include "movie/MovieTexts.h"

namespace padloom::cli {

CliContext::CliContext(io::FileSystem& files, std::ostream& out_stream, std::ostream& err_stream)
    : out(out_stream),
      err(err_stream),
      channels(files),
      prompts(err_stream),
      movie(grid, frames, session, channels, prompts) {}

CliContext::~CliContext() {
  if (session.open) {
    movie.Close();
  }
}

bool CliContext::Open(const std::string& path, MovieCommands::OpenAccess access) {
  prompts.Answer(movie_texts::kAllowTitle, false);
  return movie.OpenPath(path, MovieCommands::OpenFailure::kChooserText, access);
}

int CliContext::Status() const {
  return prompts.told() ? kExitFailed : kExitOk;
}

}  // namespace padloom::cli
