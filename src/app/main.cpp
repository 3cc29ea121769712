#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "widgets/ProgramIdentity.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const padloom::CommandLine line = padloom::ParseCommandLine(arguments);
  // Answered before the toolkit starts, so that they work without a display.
  switch (line.action) {
    case padloom::CommandAction::kHelp:
      std::fputs(padloom::HelpText().c_str(), stdout);
      return 0;
    case padloom::CommandAction::kVersion:
      std::fputs(padloom::VersionText().c_str(), stdout);
      return 0;
    case padloom::CommandAction::kError:
      std::fputs(padloom::UsageErrorText(line.error).c_str(), stderr);
      return padloom::kUsageExitStatus;
    case padloom::CommandAction::kStart:
      break;
  }

  // The toolkit gets the program's name alone: every argument was ours, and a movie named
  // "-style" after "--" must not be taken for one of its options.
  char fallback_name[] = "padloom";
  char* qt_argv[] = {argc > 0 ? argv[0] : fallback_name, nullptr};
  int qt_argc = 1;
  QApplication app(qt_argc, qt_argv);
  padloom::SetApplicationIdentity();
  padloom::MainWindow window;
  window.Start();
  if (!line.movie.empty()) {
    window.OpenAtStart(line.movie);
  }
  return app.exec();
}
