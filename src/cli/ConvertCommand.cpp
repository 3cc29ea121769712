#include <filesystem>
#include <system_error>

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "movie/ConversionTexts.h"
#include "movie/MovieConversion.h"
#include "movie/MovieTexts.h"

namespace padloom::cli {

int RunConvert(CliContext& context, const Request& request) {
  if (!context.Open(request.movie, Movie::Access::kReadOnly)) {
    return kExitFailed;
  }
  std::error_code error;
  if (!request.output.empty() &&
      std::filesystem::equivalent(request.output, request.movie, error)) {
    context.err << "padloom-cli: --output names the movie itself; the copy must be another file\n";
    return kExitFailed;
  }
  if (!context.Recheck(movie_texts::ReadErrorText)) {
    return kExitFailed;
  }
  const Movie& movie = context.editor.movie;
  const PlayerSet& kept = *request.players;
  // The dialog opens with Convert enabled, so that a movie can be copied with its own players,
  // and enables it for any other players but none.
  if (CountOf(kept) == 0) {
    context.err << "padloom-cli: Convert was not enabled for these players; nothing was written\n";
    return kExitFailed;
  }
  const std::string name = request.output.empty()
                               ? ConvertedFileName(context.editor.commands.FileText(), kept)
                               : request.output;
  if (const ConversionOutcome outcome = Convert(movie, kept, name); !outcome.ok()) {
    context.prompts.Tell("", conversion_texts::FailureText(outcome, name));
    return kExitFailed;
  }
  context.out << name << "\n";
  return kExitOk;
}

}  // namespace padloom::cli
