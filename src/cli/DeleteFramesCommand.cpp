/*
 * Removes a range of frames from a movie and reports the frame count before and after. The movie
 * is opened for writing, its length is read again, the frames are deleted and the movie is closed,
 * in that order. A failure at one of these steps ends the run with kExitFailed before anything
 * goes to context.out.
 */
#include <nlohmann/json.hpp>

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "movie/FrameLengthEdit.h"
#include "movie/MovieTexts.h"

namespace padloom::cli {

int RunDeleteFrames(CliContext& context, const Request& request) {
  if (!context.Open(request.movie, Movie::Access::kReadWrite)) {
    return kExitFailed;
  }
  // The length the frames are checked against is the file's as it is when the command starts.
  if (!context.Recheck(movie_texts::ReadErrorText)) {
    return kExitFailed;
  }
  Editor& editor = context.editor;
  // Both ends belong to the range. A bound left out of the request counts as frame 0.
  const FrameRange range{request.from.value_or(0), request.to.value_or(0)};
  const FrameLengthResult result = DeleteFrames(editor.movie, range);
  if (TellFrameLengthResult(result, LengthEdit::kDelete, request.movie, editor.commands,
                            context.prompts)) {
    return kExitFailed;
  }
  // Read while the movie is still open; this is the count after the edit, while result.frame_count
  // holds the one before.
  const std::int64_t frame_count = editor.movie.header().FrameCount;
  // A delayed write can still fail here, so success is printed only after the close returns 0.
  if (const int error = editor.commands.Close(); error != 0) {
    context.prompts.Tell(movie_texts::kFileIoErrorTitle, movie_texts::WriteErrorText(error));
    return kExitFailed;
  }
  if (request.json) {
    const nlohmann::ordered_json answer{{"movie", request.movie},
                                        {"first", range.first},
                                        {"last", range.last},
                                        {"frame_count", frame_count},
                                        {"frame_count_was", result.frame_count}};
    context.out << answer.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                << "\n";
    return kExitOk;
  }
  context.out << "deleted frames " << range.first << "-" << range.last << " (" << range.Count()
              << (range.Count() == 1 ? " frame" : " frames") << ")\nframe count: " << frame_count
              << " (was " << result.frame_count << ")\n";
  return kExitOk;
}

}  // namespace padloom::cli
