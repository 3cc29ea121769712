#pragma once

#include <string>
#include <vector>

namespace padloom {

// What the program's command line asks for.
enum class CommandAction {
  kStart,    // start the window, opening `movie` when one is named
  kHelp,     // print the usage and exit
  kVersion,  // print the version and exit
  kError,    // print `error` to standard error and exit with kUsageExitStatus
};

// A parsed command line.
struct CommandLine {
  CommandAction action = CommandAction::kStart;
  std::string movie;  // the movie to open at start, exactly as given; empty for none
  std::string error;  // for kError, one line that says what is wrong
};

// The exit status of a wrong command line.
inline constexpr int kUsageExitStatus = 2;

// Reads the arguments that follow the program's name: at most one movie, --help (-h) and
// --version; "--" ends the options. Any fault makes kError, which wins over --help and --version.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// What --help prints, ending in a newline.
std::string HelpText();
// What --version prints, ending in a newline.
std::string VersionText();
// What a wrong command line prints to standard error for `error`, ending in a newline.
std::string UsageErrorText(const std::string& error);

}  // namespace padloom
