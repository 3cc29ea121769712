#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "chooser/ChooserTexts.h"
#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "grid/ControllerWord.h"
#include "grid/PlayerSet.h"
#include "movie/DecimalText.h"
#include "movie/FrameFields.h"
#include "movie/FrameInsertion.h"
#include "movie/Insert.h"
#include "movie/InsertChoices.h"
#include "movie/MovieTexts.h"
#include "pattern/PatternTexts.h"
#include "pattern/TextComposer.h"

namespace padloom::cli {
namespace {

namespace texts = movie_texts;

constexpr std::int64_t kBeyondEveryMovie = std::numeric_limits<std::int64_t>::max();

// Says which characters of the text drew nothing because the composer found no glyph file for
// them, and whether it left an empty one; the window says nothing, but a script cannot see it.
// A scrolling message creates no glyph file (`created_missing` false).
void WarnMissingGlyphs(CliContext& context, std::vector<MissingGlyph> missing,
                       bool created_missing = true) {
  std::sort(missing.begin(), missing.end(),
            [](const MissingGlyph& a, const MissingGlyph& b) { return a.path < b.path; });
  for (const MissingGlyph& glyph : missing) {
    context.prompts.Warn(
        "no glyph file " + glyph.path + "; " +
        (!created_missing  ? std::string(pattern_texts::kGlyphDrawsNothing)
         : glyph.created() ? std::string(pattern_texts::kGlyphCreatedEmpty)
                           : pattern_texts::GlyphNotCreated(chooser::OpenErrorText(glyph.error))));
  }
}

// Draws the picture of --pattern or --text into the grid, as Load Pattern and Text do; a
// scrolling message draws nothing there.
void DrawPicture(CliContext& context, const Request& request) {
  Editor& editor = context.editor;
  if (!request.scroll_text.empty()) {
    return;
  }
  if (!request.pattern.empty()) {
    // Named on the command line, as the chooser would have opened it: for reading only, and
    // told in the chooser's words when it cannot be.
    const int channel = PatternCommands::kLoadChannel;
    context.prompts.SetFile(request.pattern);
    if (const int error = editor.channels.OpenForReading(channel, request.pattern); error != 0) {
      context.prompts.Tell(chooser::kFileIoErrorTitle, chooser::OpenErrorText(error));
      return;
    }
    editor.patterns.LoadFile(io::FileLease(editor.channels, channel, request.pattern));
    context.prompts.SetFile(request.movie);
    return;
  }
  editor.composer.SetGlyphFolder(request.glyphs);
  WarnMissingGlyphs(context, editor.composer.Compose(request.text));
}

// False, with a message, when --players names a player the movie holds no controller for: its
// box is disabled in the window, so it cannot be checked.
bool PlayersPresent(CliContext& context, const PlayerSet& players) {
  const PlayerSet& held = context.editor.movie.layout().players;
  for (int player = 1; player <= kPlayers; ++player) {
    if (players[static_cast<std::size_t>(player - 1)] &&
        !held[static_cast<std::size_t>(player - 1)]) {
      const std::string list = PlayerList(held);
      context.prompts.Fail("the movie holds no controller for player " + std::to_string(player) +
                           "; it holds " + (list.empty() ? std::string("none") : list));
      return false;
    }
  }
  return true;
}

// A frame number that fits in 64 bits, or one past every movie.
std::int64_t FrameOf(const std::string& text) {
  return decimal::ValueOf(text).value_or(kBeyondEveryMovie);
}

}  // namespace

std::optional<FrameRange> RangeOf(const Request& request) {
  if (!IsFrameNumber(request.start)) {
    return std::nullopt;
  }
  if (!request.end) {
    if (!IsPositiveInteger(request.duration)) {
      return std::nullopt;
    }
    // Exact for numbers of any length, as the Ending Frame field is.
    const std::string end = decimal::Decrement(decimal::Add(request.start, request.duration));
    return FrameRange{FrameOf(request.start), FrameOf(end)};
  }
  if (!IsFrameNumber(*request.end)) {
    return std::nullopt;
  }
  const std::optional<std::int64_t> first = decimal::ValueOf(request.start);
  const std::optional<std::int64_t> last = decimal::ValueOf(*request.end);
  if (!last) {
    // An end past 64 bits lies beyond every movie, wherever the range starts.
    return FrameRange{FrameOf(request.start), kBeyondEveryMovie};
  }
  if (!first || *last < *first) {
    return std::nullopt;
  }
  return FrameRange{*first, *last};
}

int RunInsert(CliContext& context, const Request& request) {
  if (!context.Open(request.movie, Movie::Access::kReadWrite)) {
    return kExitFailed;
  }
  if (request.players && !PlayersPresent(context, *request.players)) {
    return kExitFailed;
  }
  DrawPicture(context, request);
  if (context.prompts.told()) {
    return kExitFailed;
  }
  Editor& editor = context.editor;
  if (request.players) {
    for (int player = 1; player <= kPlayers; ++player) {
      if (editor.movie.layout().players[static_cast<std::size_t>(player - 1)]) {
        editor.grid.SetChecked(player, (*request.players)[static_cast<std::size_t>(player - 1)]);
      }
    }
  }
  const ConstantWords picture = PictureWords(editor.grid);
  PlayerSet written{};
  for (std::size_t player = 0; player < written.size(); ++player) {
    written[player] = picture.players()[player] && editor.movie.layout().players[player];
  }
  if (CountOf(written) == 0) {
    context.prompts.Fail(
        "no player to write: the picture checks none of the movie's controllers; name them with "
        "--players");
    return kExitFailed;
  }
  // As the window's Insert, on the file as it is when the command starts.
  if (!context.Recheck(texts::ReadErrorText)) {
    return kExitFailed;
  }
  const std::optional<FrameRange> range = RangeOf(request);
  if (!range) {
    context.prompts.Tell(texts::kInvalidEntryTitle, texts::kInvalidEntryText);
    return kExitFailed;
  }

  InsertChoices& choices = editor.insertion.choices();
  choices.SetMode(request.mode);
  if (request.autofire) {
    choices.SetAutofire(request.autofire->press, request.autofire->release);
  }
  if (!request.scroll_text.empty()) {
    editor.composer.SetGlyphFolder(request.glyphs);
    std::vector<MissingGlyph> missing;
    choices.SetScroll(request.scroll_text, request.step, editor.composer, &missing);
    WarnMissingGlyphs(context, missing, false);
    if (context.prompts.told()) {
      return kExitFailed;
    }
  }

  InsertPolicy policy = choices.Policy();
  policy.overwrite_resets = [&request](std::int64_t, std::int64_t) {
    return request.overwrite_resets;
  };
  const WordSource& source = choices.Source(editor.grid, range->first);
  const InsertResult result = Insert(editor.movie, *range, source, policy);
  if (TellInsertResult(result, editor.movie.path(), context.prompts)) {
    if (result.kind == InsertResult::Kind::kBeyondMovie) {
      const FrameRange corrected = CorrectedRange(range->first, result.frame_count);
      context.prompts.Note("corrected: --start " + std::to_string(corrected.first) +
                           " --duration " + std::to_string(corrected.Count()) + " (ending frame " +
                           std::to_string(corrected.last) + ")");
    }
    return kExitFailed;
  }
  if (result.kind == InsertResult::Kind::kResetsKept) {
    context.prompts.Tell(texts::kOverwriteResetTitle,
                         texts::OverwriteResetText(result.resets, result.first_reset));
    context.prompts.Note("answered No, nothing was written; --overwrite-resets answers Yes");
    return kExitFailed;
  }
  // The close is the last place a delayed write can fail: then the words may not be on the disk.
  if (const int error = editor.commands.Close(); error != 0) {
    context.prompts.Tell(texts::kFileIoErrorTitle, texts::WriteErrorText(error));
    return kExitFailed;
  }
  if (request.json) {
    nlohmann::ordered_json players = nlohmann::ordered_json::array();
    for (int player = 1; player <= kPlayers; ++player) {
      if (result.players[static_cast<std::size_t>(player - 1)]) {
        players.push_back(player);
      }
    }
    const nlohmann::ordered_json answer{{"movie", request.movie},
                                        {"first", range->first},
                                        {"last", range->last},
                                        {"players", players},
                                        {"warnings", context.prompts.warnings()}};
    context.out << answer.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                << "\n";
    return kExitOk;
  }
  context.out << "inserted frames " << range->first << "-" << range->last << " for players "
              << PlayerList(result.players) << "\n";
  return kExitOk;
}

}  // namespace padloom::cli
