// padloom-cli: the edits of Padloom's window from a command line, over the same core.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "io/OsFileSystem.h"

int main(int argc, char** argv) {
  namespace cli = padloom::cli;
  std::ios::sync_with_stdio(false);
  // Until a command is known, a failure is the common one; diff fails with its own status.
  int failure = cli::kExitFailed;
  try {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const cli::ParsedArguments parsed = cli::ParseArguments(args);
    if (!parsed.request) {
      std::cout << parsed.out << std::flush;
      std::cerr << parsed.err << std::flush;
      return parsed.exit_status;
    }
    failure = cli::FailureStatus(*parsed.request);
    padloom::io::OsFileSystem files;
    int status = cli::RunRequest(files, *parsed.request, std::cout, std::cerr);
    std::cout.flush();
    if (!std::cout) {
      std::cerr << "padloom-cli: the output could not be written\n";
      status = failure;
    }
    return status;
  } catch (const std::exception& error) {
    std::cerr << "padloom-cli: " << error.what() << "\n";
    return failure;
  }
}
