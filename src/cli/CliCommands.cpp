#include "cli/CliCommands.h"

#include "cli/CliArguments.h"
#include "cli/MovieInfo.h"
#include "movie/MovieProperties.h"
#include "movie/MovieTexts.h"
#include "movie/OptionEdit.h"

namespace padloom::cli {

using OpenAccess = Movie::Access;

int RunRequest(io::FileSystem& files, const Request& request, std::ostream& out,
               std::ostream& err) {
  CliContext context(files, out, err);
  switch (request.command) {
    case Command::kInfo:
      return RunInfo(context, request);
    case Command::kDump:
      return RunDump(context, request);
    case Command::kInsert:
      return RunInsert(context, request);
    case Command::kOption:
      return RunOption(context, request);
    case Command::kConvert:
      return RunConvert(context, request);
    case Command::kSet:
      return RunSet(context, request);
  }
  return kExitFailed;
}

int RunInfo(CliContext& context, const Request& request) {
  if (!context.Open(request.movie, OpenAccess::kReadOnly)) {
    return kExitFailed;
  }
  const Movie& movie = context.editor.movie;
  const PropertiesReading reading =
      ReadMovieProperties(movie.channels(), movie.channel(), movie.header());
  if (!reading.ok()) {
    context.prompts.Tell(movie_texts::kFileIoErrorTitle, movie_texts::ReadErrorText(reading.error));
    return kExitFailed;
  }
  const MovieProperties& properties = reading.properties;
  context.out << (request.json ? InfoJson(request.movie, properties)
                               : InfoText(request.movie, properties));
  return context.Status();
}

int RunOption(CliContext& context, const Request& request) {
  if (!context.Open(request.movie, OpenAccess::kReadWrite)) {
    return kExitFailed;
  }
  if (!context.Recheck([](int) { return std::string(movie_texts::kToggleErrorText); })) {
    return kExitFailed;
  }
  Movie& movie = context.editor.movie;
  const bool was_on = movie.header().AllowUDLR();
  // Turning the option off asks first in the window; the command line has already said so.
  const OptionResult result = SetOption(movie, request.option_on, kToggleOptionStep);
  if (result.kind == OptionResult::Kind::kLocked) {
    context.prompts.Tell(movie_texts::kInUseTitle, movie_texts::InUseText(movie.path()));
    return kExitFailed;
  }
  if (result.kind == OptionResult::Kind::kReplaced) {
    context.prompts.Tell(movie_texts::kChangedTitle,
                         movie_texts::ReplacedDuringText(movie.path(), kToggleOptionStep));
    return kExitFailed;
  }
  if (!result.ok()) {
    context.prompts.Tell(movie_texts::kFileIoErrorTitle, movie_texts::kToggleErrorText);
    return kExitFailed;
  }
  const bool on = movie.header().AllowUDLR();
  if (context.editor.commands.Close() != 0) {
    context.prompts.Tell(movie_texts::kFileIoErrorTitle, movie_texts::kToggleErrorText);
    return kExitFailed;
  }
  context.out << "allow left+right/up+down: " << (on ? "on" : "off")
              << (on == was_on ? " (unchanged)" : (was_on ? " (was on)" : " (was off)")) << "\n";
  return context.Status();
}

}  // namespace padloom::cli
