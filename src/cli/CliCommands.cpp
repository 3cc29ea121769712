/*
 * Carries out one parsed request: builds a context around the caller's files and streams, hands it
 * to the command that the request names and returns that command's exit status. The info and
 * option commands themselves also stand here. Both open the movie first, leave with kExitFailed at
 * the first step that fails, and print their answer only after the last one. In JSON form messages
 * are collected while the command runs, and RunRequest prints them as one object if it failed.
 */
#include "cli/CliCommands.h"

#include <nlohmann/json.hpp>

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
  // Must come before the command runs: a message told earlier would go to standard error as text
  // instead of being kept for the JSON answer.
  context.prompts.SetJson(request.json);
  context.prompts.SetFile(request.movie);  // what the messages concern, unless a command says
  // This value stands only when no case below matches, so a Command added without its case ends as
  // a failure and not as success.
  int status = FailureStatus(request);
  switch (request.command) {
    case Command::kInfo:
      status = RunInfo(context, request);
      break;
    case Command::kDump:
      status = RunDump(context, request);
      break;
    case Command::kInsert:
      status = RunInsert(context, request);
      break;
    case Command::kOption:
      status = RunOption(context, request);
      break;
    case Command::kConvert:
      status = RunConvert(context, request);
      break;
    case Command::kDiff:
      status = RunDiff(context, request);
      break;
    case Command::kSet:
      status = RunSet(context, request);
      break;
    case Command::kSplice:
      status = RunSplice(context, request);
      break;
    case Command::kDeleteFrames:
      status = RunDeleteFrames(context, request);
      break;
    case Command::kInsertFrames:
      status = RunInsertFrames(context, request);
      break;
  }
  // diff answers 1 for movies that differ, with its own answer printed: only trouble is a failure.
  const bool failed =
      request.command == Command::kDiff ? status == kExitTrouble : status != kExitOk;
  if (request.json && failed) {
    context.PrintJsonFailure();
  }
  return status;
}

// For diff, 1 already says that the movies differ, so a failure there has to be 2.
int FailureStatus(const Request& request) {
  return request.command == Command::kDiff ? kExitTrouble : kExitFailed;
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
  // A message told on the way makes this kExitFailed even though the answer has been printed.
  return context.Status();
}

int RunOption(CliContext& context, const Request& request) {
  if (!context.Open(request.movie, OpenAccess::kReadWrite)) {
    return kExitFailed;
  }
  // The error number is ignored: a failed read gets the same toggle text whatever its cause.
  if (!context.Recheck([](int) { return std::string(movie_texts::kToggleErrorText); })) {
    return kExitFailed;
  }
  Movie& movie = context.editor.movie;
  // Taken before SetOption, because the header is read again afterwards and the answer compares
  // the two.
  const bool was_on = movie.header().AllowUDLR();
  // Turning the option off asks first in the window; the command line has already said so.
  const OptionResult result = SetOption(movie, request.option_on, kToggleOptionStep);
  // The locked and replaced results have messages of their own, so they are tested before the
  // general check, which would give them the plain toggle text.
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
  // Closing can fail too, so the answer waits until it has succeeded; otherwise a success line
  // could precede an error.
  if (context.editor.commands.Close() != 0) {
    context.prompts.Tell(movie_texts::kFileIoErrorTitle, movie_texts::kToggleErrorText);
    return kExitFailed;
  }
  if (request.json) {
    const nlohmann::ordered_json answer{
        {"movie", request.movie}, {"allow_udlr", on}, {"was", was_on}};
    context.out << answer.dump(2) << "\n";
    return context.Status();
  }
  // Turning the option on when it was off prints "on (was off)"; asking for on when it was already
  // on prints "on (unchanged)".
  context.out << "allow left+right/up+down: " << (on ? "on" : "off")
              << (on == was_on ? " (unchanged)" : (was_on ? " (was on)" : " (was off)")) << "\n";
  return context.Status();
}

}  // namespace padloom::cli
