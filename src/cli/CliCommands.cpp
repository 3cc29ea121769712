#include "cli/CliCommands.h"

#include "cli/CliArguments.h"
#include "cli/MovieInfo.h"
#include "movie/MovieTexts.h"

namespace padloom::cli {

using OpenAccess = MovieCommands::OpenAccess;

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
  }
  return kExitFailed;
}

int RunInfo(CliContext& context, const Request& request) {
  if (!context.Open(request.movie, OpenAccess::kReadOnly)) {
    return kExitFailed;
  }
  const MovieHeader& header = context.session.header;
  context.out << (request.json ? InfoJson(request.movie, header) : InfoText(request.movie, header));
  return context.Status();
}

int RunOption(CliContext& context, const Request& request) {
  if (!context.Open(request.movie, OpenAccess::kReadWrite)) {
    return kExitFailed;
  }
  const bool was_on = context.session.header.AllowUDLR;
  if (was_on != request.option_on) {
    // Turning the option off asks first; the command line has already said so.
    context.prompts.Answer(movie_texts::kDisableTitle, true);
    context.movie.ToggleUDLR();
    if (context.prompts.told()) {
      return kExitFailed;
    }
  }
  const bool on = context.session.header.AllowUDLR;
  context.out << "allow left+right/up+down: " << (on ? "on" : "off")
              << (on == was_on ? " (unchanged)" : (was_on ? " (was on)" : " (was off)")) << "\n";
  return context.Status();
}

}  // namespace padloom::cli
