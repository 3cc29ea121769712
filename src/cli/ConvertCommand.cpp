#include <nlohmann/json.hpp>

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "io/FileError.h"
#include "movie/ConversionTexts.h"
#include "movie/MovieConversion.h"
#include "movie/MovieTexts.h"

namespace padloom::cli {

int RunConvert(CliContext& context, const Request& request) {
  if (!context.Open(request.movie, Movie::Access::kReadOnly)) {
    return kExitFailed;
  }
  // Asked of the file layer, which knows the system's own rules: on Windows a name that differs
  // only in case, or a path of 300 characters, names the same file.
  io::FileIdentity output{};
  io::FileIdentity movie_file{};
  if (!request.output.empty() &&
      context.editor.channels.IdentityAt(request.output, &output) == io::kNoError &&
      context.editor.channels.IdentityAt(request.movie, &movie_file) == io::kNoError &&
      output == movie_file) {
    context.prompts.Fail("--output names the movie itself; the copy must be another file");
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
    context.prompts.Fail("Convert was not enabled for these players; nothing was written");
    return kExitFailed;
  }
  const std::string name = request.output.empty()
                               ? ConvertedFileName(context.editor.commands.FileText(), kept)
                               : request.output;
  if (const ConversionOutcome outcome = Convert(movie, kept, name); !outcome.ok()) {
    context.prompts.SetFile(name);  // the copy's failure, not the movie's
    context.prompts.Tell("", conversion_texts::FailureText(outcome, name));
    return kExitFailed;
  }
  if (request.json) {
    const nlohmann::ordered_json answer{{"movie", request.movie}, {"output", name}};
    context.out << answer.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                << "\n";
    return kExitOk;
  }
  context.out << name << "\n";
  return kExitOk;
}

}  // namespace padloom::cli
