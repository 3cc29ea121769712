/*
 * Turns the command line's arguments into one CommandLine value and builds the texts that go with
 * its actions. ParseCommandLine reads the arguments from left to right into local flags and a list
 * of names, then settles on one action once they have all been seen. Faults return early through
 * Fault, so a result with kError carries no movie.
 */
#include "app/CommandLine.h"

#include <utility>

#include "widgets/ProgramIdentity.h"

namespace padloom {
namespace {

CommandLine Fault(std::string error) {
  CommandLine line;
  line.action = CommandAction::kError;
  line.error = std::move(error);
  return line;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  bool help = false;
  bool version = false;
  bool options_end = false;
  std::vector<std::string> movies;
  for (const std::string& argument : arguments) {
    // A lone "-" is too short to be an option and counts as a movie name, and after "--" so does
    // "--help".
    const bool is_option = !options_end && argument.size() > 1 && argument[0] == '-';
    if (!is_option) {
      if (argument.empty()) {
        return Fault("an empty movie name");
      }
      movies.push_back(argument);
    } else if (argument == "--") {
      options_end = true;
    } else if (argument == "--help" || argument == "-h") {
      help = true;
    } else if (argument == "--version") {
      version = true;
    } else {
      return Fault("unknown option '" + argument + "'");
    }
  }
  // Counted after the loop, so an unknown option or an empty name is reported first. For a, b and
  // c the text gives 3, then 'a', 'b' and an ellipsis.
  if (movies.size() > 1) {
    return Fault("one movie at most, but " + std::to_string(movies.size()) + " were named ('" +
                 movies[0] + "', '" + movies[1] + "'" + (movies.size() > 2 ? ", ...)" : ")"));
  }
  CommandLine line;
  // Help goes before version, and either one leaves `movie` empty even when a name was given.
  if (help) {
    line.action = CommandAction::kHelp;
  } else if (version) {
    line.action = CommandAction::kVersion;
  } else if (!movies.empty()) {
    line.movie = movies.front();
  }
  return line;
}

std::string HelpText() {
  return std::string("Usage: ") + kProgramCommand +
         " [MOVIE]\n"
         "Draws a picture of pressed buttons and writes it into a range of frames of a SNES9x\n"
         "movie (.smv), in place.\n"
         "\n"
         "  MOVIE          the movie to open at start, as Open opens it\n"
         "  -h, --help     print this help and exit\n"
         "      --version  print the version and exit\n";
}

std::string VersionText() {
  return std::string(kProgramCommand) + " " + kProgramVersion +
         "\n"
         "Copyright (c) 2026 The Padloom developers. MIT licence.\n";
}

std::string UsageErrorText(const std::string& error) {
  return std::string(kProgramCommand) + ": " + error + "\nTry '" + kProgramCommand +
         " --help' for more information.\n";
}

}  // namespace padloom
