// padloom-cli: the edits of Padloom's window from a command line, over the same core.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "io/OsFileSystem.h"

#ifdef _WIN32
// windows.h comes first: shellapi.h builds on it.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on
#include <fcntl.h>
#include <io.h>

#include "io/WindowsPaths.h"

namespace {

// The command line in UTF-8, as on Linux: argv holds it in the ANSI code page, which loses every
// letter outside it (a movie named in another script, an author's line with an emoji).
std::vector<std::string> Utf8Arguments() {
  std::vector<std::string> args;
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) {
    return args;
  }
  for (int i = 1; i < count; ++i) {
    args.push_back(padloom::io::Utf8Of(words[i]));
  }
  LocalFree(words);
  return args;
}

// Output goes out as the same bytes as on Linux, lines ending in LF, so that scripts and --json
// readers see one text; a console shows it as UTF-8.
void SetUpOutput() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  SetConsoleOutputCP(CP_UTF8);
}

}  // namespace
#endif

int main(int argc, char** argv) {
  namespace cli = padloom::cli;
  std::ios::sync_with_stdio(false);
#ifdef _WIN32
  SetUpOutput();
  static_cast<void>(argc);
  static_cast<void>(argv);
#endif
  // Until a command is known, a failure is the common one; diff fails with its own status.
  int failure = cli::kExitFailed;
  try {
#ifdef _WIN32
    const std::vector<std::string> args = Utf8Arguments();
#else
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
#endif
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
