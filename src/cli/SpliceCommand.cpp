/*
 * Copies a range of frames from a second movie into the movie being edited, over existing frames
 * or as an insert, and answers in text or JSON. RunSplice opens both movies, lets Splice do the
 * work and closes both before it prints a success line. Problems become messages through
 * context.prompts, with TellSpliceResult choosing the words for a splice that did not succeed. The
 * exit status depends on those messages as well as on the result, so trouble after the write still
 * fails the command.
 */
#include <nlohmann/json.hpp>
#include <string>

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "io/ChannelNumbers.h"
#include "movie/FrameEditReport.h"
#include "movie/FrameEditTexts.h"
#include "movie/MovieTexts.h"
#include "movie/Splice.h"
#include "view/CompareCommand.h"

namespace padloom::cli {
namespace {

namespace texts = frame_edit_texts;
constexpr const char* kCommandName = "Splice";

// Tells why a splice wrote nothing, or what went wrong while it wrote, about the movie it
// concerns.
void TellSpliceResult(CliContext& context, const Request& request, const SpliceResult& result,
                      const std::string& target_path) {
  // There is no default label, so a compiler that warns about unhandled enumerators points here
  // when a kind is added.
  switch (result.kind) {
    case SpliceResult::Kind::kWritten:
      return;
    case SpliceResult::Kind::kInvalidRange:
      context.prompts.Tell(movie_texts::kInvalidEntryTitle, movie_texts::kInvalidEntryText);
      return;
    case SpliceResult::Kind::kSourceBeyondMovie:
      // The range runs past the end of the source, so the message is tied to that movie's path and
      // quotes its frame count.
      context.prompts.SetFile(request.other);
      context.prompts.Tell(
          texts::kPastEndTitle,
          texts::PastEndText(request.frames.first, request.frames.last, result.source_frame_count));
      return;
    case SpliceResult::Kind::kSourceReadFailed:
      context.prompts.SetFile(request.other);
      context.prompts.Tell(movie_texts::kFileIoErrorTitle,
                           movie_texts::ReadErrorText(result.error));
      return;
    case SpliceResult::Kind::kNoCommonPlayer:
      context.prompts.Tell(texts::kNoPlayerTitle, texts::kNoPlayerText);
      return;
    case SpliceResult::Kind::kTargetRefused:
      // A refusal is read from a different member for each mode: result.inserted for an insert,
      // result.write for an overwrite.
      if (result.insert) {
        TellFrameLengthResult(result.inserted, LengthEdit::kInsert, target_path,
                              context.editor.commands, context.prompts);
      } else {
        TellFrameEditResult(result.write, FrameEditKind::kFrames, target_path, kCommandName,
                            context.prompts);
      }
      return;
  }
}

nlohmann::ordered_json PlayersJson(const PlayerSet& set) {
  // Made an array at once, so that an empty set is written as [] and not as null. Player n sits at
  // index n - 1: a set with indexes 0 and 2 marked gives [1, 3].
  nlohmann::ordered_json players = nlohmann::ordered_json::array();
  for (int player = 1; player <= kPlayers; ++player) {
    if (set[static_cast<std::size_t>(player - 1)]) {
      players.push_back(player);
    }
  }
  return players;
}

}  // namespace

int RunSplice(CliContext& context, const Request& request) {
  if (!context.Open(request.movie, Movie::Access::kReadWrite)) {
    return kExitFailed;
  }
  Editor& editor = context.editor;
  // Opened by the road that compares movies: for reading only, no offer, nothing written.
  Movie other(editor.channels, io::kSpliceChannel);
  // A value here means failure and carries the path, title and text to tell; nothing has been
  // spliced yet.
  if (const auto problem = OpenToCompare(other, request.other)) {
    context.prompts.SetFile(problem->path);
    context.prompts.Tell(problem->title, problem->about);
    return kExitFailed;
  }
  if (!context.Recheck(movie_texts::ReadErrorText)) {
    return kExitFailed;
  }
  const SpliceResult result =
      Splice(editor.movie, other, request.frames, request.at, request.insert);
  // The path as named before the edit: an insert writes the movie anew.
  const std::string target_path = editor.movie.path();
  TellSpliceResult(context, request, result, target_path);
  // A close error is told only after a good splice, as a failed one has already told its own
  // reason. There is no return here, because the edited movie must still be closed below.
  if (const int error = other.Close(); error != 0 && result.ok()) {
    context.prompts.SetFile(request.other);
    context.prompts.Tell(movie_texts::kFileIoErrorTitle, movie_texts::ReadErrorText(error));
  }
  if (!result.ok()) {
    return kExitFailed;
  }
  // The close is the last place a delayed write can fail: then the words may not be on the disk.
  if (const int error = editor.commands.Close(); error != 0) {
    context.prompts.SetFile(request.movie);
    context.prompts.Tell(movie_texts::kFileIoErrorTitle, movie_texts::WriteErrorText(error));
    return kExitFailed;
  }
  // Reached with a written movie, but a message told on the way, such as the source's close error,
  // still makes the exit status a failure and keeps the success line back.
  if (context.prompts.told()) {
    return kExitFailed;
  }
  const FrameRange written = request.insert ? result.inserted.frames : result.write.range;
  if (request.json) {
    // Each element is a pair that starts with a string, which makes the library build an object
    // and not an array; ordered_json keeps the keys in this order.
    const nlohmann::ordered_json answer{{"movie", request.movie},
                                        {"from", request.other},
                                        {"frames_first", request.frames.first},
                                        {"frames_last", request.frames.last},
                                        {"first", written.first},
                                        {"last", written.last},
                                        {"players", PlayersJson(result.players)},
                                        {"inserted", request.insert}};
    // A path may hold bytes that are not valid UTF-8. The default handler would throw on them,
    // after the movie has been written; replace puts U+FFFD in their place.
    context.out << answer.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                << "\n";
    return kExitOk;
  }
  if (request.insert) {
    context.out << "inserted frames " << request.frames.first << "-" << request.frames.last
                << " of " << request.other << " before frame " << request.at << ", now frames "
                << written.first << "-" << written.last << ", for players "
                << PlayerList(result.players) << "\n";
    return kExitOk;
  }
  context.out << "spliced frames " << request.frames.first << "-" << request.frames.last << " of "
              << request.other << " into frames " << written.first << "-" << written.last
              << " for players " << PlayerList(result.players) << "\n";
  return kExitOk;
}

}  // namespace padloom::cli
