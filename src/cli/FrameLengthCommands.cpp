// delete-frames and insert-frames: the edits that write the movie anew with fewer or more frames.
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "movie/FrameLengthEdit.h"
#include "movie/MovieTexts.h"

namespace padloom::cli {
namespace {

// Runs `edit` on the movie of `request`, opened for writing and checked as the command starts,
// tells a refusal or a failure, closes the movie (the last place a delayed write can fail) and
// answers with the frames and the frame count before and after: as JSON, or through `say`.
int RunLengthEdit(CliContext& context, const Request& request, LengthEdit kind,
                  const std::function<FrameLengthResult(Movie&)>& edit,
                  const std::function<void(const FrameLengthResult&)>& say) {
  if (!context.Open(request.movie, Movie::Access::kReadWrite)) {
    return kExitFailed;
  }
  // The length the frames are checked against is the file's as it is when the command starts.
  if (!context.Recheck(movie_texts::ReadErrorText)) {
    return kExitFailed;
  }
  Editor& editor = context.editor;
  const FrameLengthResult result = edit(editor.movie);
  if (TellFrameLengthResult(result, kind, request.movie, editor.commands, context.prompts)) {
    return kExitFailed;
  }
  const std::int64_t frame_count = editor.movie.header().FrameCount;
  if (const int error = editor.commands.Close(); error != 0) {
    context.prompts.Tell(movie_texts::kFileIoErrorTitle, movie_texts::WriteErrorText(error));
    return kExitFailed;
  }
  if (request.json) {
    const nlohmann::ordered_json answer{{"movie", request.movie},
                                        {"first", result.frames.first},
                                        {"last", result.frames.last},
                                        {"frame_count", frame_count},
                                        {"frame_count_was", result.frame_count}};
    context.out << answer.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                << "\n";
    return kExitOk;
  }
  say(result);
  context.out << "frame count: " << frame_count << " (was " << result.frame_count << ")\n";
  return kExitOk;
}

}  // namespace

int RunDeleteFrames(CliContext& context, const Request& request) {
  const FrameRange range{request.from.value_or(0), request.to.value_or(0)};
  return RunLengthEdit(
      context, request, LengthEdit::kDelete,
      [&](Movie& movie) { return DeleteFrames(movie, range); },
      [&](const FrameLengthResult&) {
        context.out << "deleted frames " << range.first << "-" << range.last << " ("
                    << range.Count() << (range.Count() == 1 ? " frame" : " frames") << ")\n";
      });
}

int RunInsertFrames(CliContext& context, const Request& request) {
  return RunLengthEdit(
      context, request, LengthEdit::kInsert,
      [&](Movie& movie) { return InsertBlankFrames(movie, request.at, request.count); },
      [&](const FrameLengthResult& result) {
        context.out << "inserted " << request.count
                    << (request.count == 1 ? " blank frame" : " blank frames") << " at frame "
                    << request.at << " (frames " << result.frames.first << "-" << result.frames.last
                    << ")\n";
      });
}

}  // namespace padloom::cli
