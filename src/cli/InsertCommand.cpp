#include <filesystem>
#include <set>
#include <system_error>

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "cli/PathChooser.h"
#include "grid/PlayerSet.h"
#include "movie/DecimalText.h"
#include "movie/FrameInsertion.h"
#include "movie/MovieTexts.h"
#include "pattern/GlyphName.h"
#include "pattern/PatFormat.h"
#include "pattern/PatternCommands.h"
#include "pattern/TextComposer.h"

namespace padloom::cli {
namespace {

bool IsFrameNumber(const std::string& text) {
  return text == "0" || IsPositiveInteger(text);
}

// The installed glyph set, when the build's install folder holds one.
std::string InstalledGlyphs() {
  std::error_code error;
  return std::filesystem::is_directory(PADLOOM_INSTALLED_GLYPH_DIR, error)
             ? std::string(PADLOOM_INSTALLED_GLYPH_DIR)
             : std::string();
}

// Says which characters of the text will draw nothing because the composer finds no glyph file
// for them (and leaves an empty one); the window says nothing, but a script cannot see it.
void WarnMissingGlyphs(CliContext& context, const Request& request, const std::string& installed) {
  std::set<std::string> names;
  for (const char c : request.text) {
    names.insert(GlyphName(static_cast<unsigned char>(c)) + pat::kExtension);
  }
  for (const std::string& name : names) {
    const std::filesystem::path file = std::filesystem::path(request.glyphs) / name;
    std::error_code error;
    if (!std::filesystem::exists(file, error) &&
        (installed.empty() ||
         !std::filesystem::exists(std::filesystem::path(installed) / name, error))) {
      context.err << "padloom-cli: warning: no glyph file " << file.string()
                  << "; it is created empty and draws nothing\n";
    }
  }
}

// Draws the picture of --pattern or --text into the grid, as Load Pattern and Text do.
void DrawPicture(CliContext& context, const Request& request) {
  if (!request.pattern.empty()) {
    PatternCommands patterns(context.grid, context.channels, context.prompts);
    PathChooser chooser(context.channels, context.prompts, request.pattern);
    patterns.ClickLoad(chooser);
    return;
  }
  const std::string installed = InstalledGlyphs();
  WarnMissingGlyphs(context, request, installed);
  TextComposer composer(context.grid, context.channels, context.prompts, installed);
  composer.SetGlyphFolder(request.glyphs);
  composer.Compose(request.text);
}

// False, with a message, when --players names a player the movie holds no controller for: its
// box is disabled in the window, so it cannot be checked.
bool PlayersPresent(CliContext& context, const PlayerSet& players) {
  for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
    if (players[static_cast<std::size_t>(player - 1)] && !context.grid.IsEnabled(player)) {
      const std::string held = PlayerList(context.grid.EnabledPlayers());
      context.err << "padloom-cli: the movie holds no controller for player " << player
                  << "; it holds " << (held.empty() ? std::string("none") : held) << "\n";
      return false;
    }
  }
  return true;
}

const CliPrompts::Question* RefusedResets(const CliPrompts& prompts) {
  for (const CliPrompts::Question& question : prompts.questions()) {
    if (question.title == movie_texts::kOverwriteResetTitle && !question.yes) {
      return &question;
    }
  }
  return nullptr;
}

}  // namespace

std::string DurationFor(const std::string& start, const std::string& end) {
  if (!IsFrameNumber(start) || !IsFrameNumber(end)) {
    return "";
  }
  const std::optional<std::int64_t> first = decimal::ValueOf(start);
  const std::optional<std::int64_t> last = decimal::ValueOf(end);
  if (!last) {
    // An end past 64 bits lies beyond every movie; a duration of its own size makes the range
    // end at least as far, so Insert refuses it with the movie's length, as it should.
    return end;
  }
  if (!first || *last < *first) {
    return "";
  }
  return std::to_string(*last - *first + 1);
}

int RunInsert(CliContext& context, const Request& request) {
  if (!context.Open(request.movie, MovieCommands::OpenAccess::kReadWrite)) {
    return kExitFailed;
  }
  if (request.players && !PlayersPresent(context, *request.players)) {
    return kExitFailed;
  }
  DrawPicture(context, request);
  if (context.prompts.told()) {
    return kExitFailed;
  }
  if (request.players) {
    for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
      if (context.grid.IsEnabled(player)) {
        context.grid.SetChecked(player, (*request.players)[static_cast<std::size_t>(player - 1)]);
      }
    }
  }
  const PlayerSet written = context.grid.ActivePlayers();
  if (CountOf(written) == 0) {
    context.err << "padloom-cli: no player to write: the picture checks none of the movie's "
                   "controllers; name them with --players\n";
    return kExitFailed;
  }

  context.frames.SetStart(request.start);
  context.frames.SetDuration(request.end ? DurationFor(request.start, *request.end)
                                         : request.duration);
  const std::string first = context.frames.start();
  const std::string last = context.frames.end();
  context.prompts.Answer(movie_texts::kOverwriteResetTitle, request.overwrite_resets);
  FrameInsertion insertion(context.grid, context.frames, context.session, context.movie,
                           context.channels, context.prompts);
  insertion.ClickInsert();

  if (context.prompts.told()) {
    if (context.prompts.told_titles().back() == movie_texts::kInvalidRangeTitle) {
      context.err << "corrected: --start " << context.frames.start() << " --duration "
                  << context.frames.duration() << " (ending frame " << context.frames.end()
                  << ")\n";
    }
    return kExitFailed;
  }
  if (const CliPrompts::Question* refused = RefusedResets(context.prompts); refused != nullptr) {
    context.err << MessageText(refused->title, refused->text)
                << "padloom-cli: answered No, nothing was written; --overwrite-resets answers "
                   "Yes\n";
    return kExitFailed;
  }
  context.out << "inserted frames " << first << "-" << last << " for players "
              << PlayerList(written) << "\n";
  return kExitOk;
}

}  // namespace padloom::cli
