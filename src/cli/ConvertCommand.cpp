#include <filesystem>
#include <system_error>

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "movie/ControllersCommand.h"
#include "movie/ControllersDialogRunner.h"
#include "movie/ControllersTool.h"

namespace padloom::cli {
namespace {

// Acts in the Controllers dialog as the options say: sets the boxes, names the copy and presses
// Convert once. A failed Convert leaves the dialog up, and a command line has no second try.
class OptionsControllersRunner final : public ControllersDialogRunner {
 public:
  OptionsControllersRunner(const PlayerSet& players, const std::string& output)
      : m_players(players), m_output(output) {}

  void Run(ControllersTool& tool) override {
    for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
      tool.SetChecked(player, m_players[static_cast<std::size_t>(player - 1)]);
    }
    tool.SetOutputPath(m_output);
    m_converted = tool.ClickConvert();
    m_new_file_name = tool.NewFileName();
  }

  bool converted() const { return m_converted; }
  const std::string& new_file_name() const { return m_new_file_name; }

 private:
  PlayerSet m_players;
  std::string m_output;
  bool m_converted = false;
  std::string m_new_file_name;
};

}  // namespace

int RunConvert(CliContext& context, const Request& request) {
  if (!context.Open(request.movie, MovieCommands::OpenAccess::kReadOnly)) {
    return kExitFailed;
  }
  std::error_code error;
  if (!request.output.empty() &&
      std::filesystem::equivalent(request.output, request.movie, error)) {
    context.err << "padloom-cli: --output names the movie itself; the copy must be another file\n";
    return kExitFailed;
  }
  // The reopen question after a Convert is answered No: the command is done with the copy.
  OptionsControllersRunner runner(*request.players, request.output);
  ClickControllers(context.grid, context.session, context.movie, context.channels, context.prompts,
                   runner);
  if (context.prompts.told()) {
    return kExitFailed;
  }
  if (!runner.converted()) {
    context.err << "padloom-cli: Convert was not enabled for these players; nothing was written\n";
    return kExitFailed;
  }
  context.out << runner.new_file_name() << "\n";
  return kExitOk;
}

}  // namespace padloom::cli
