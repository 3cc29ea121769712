/*
 * Adds blank frames to a movie at a requested frame and reports where they went. The movie is
 * opened for writing, its length is read again, InsertBlankFrames does the edit, and the answer is
 * printed only once the movie has closed without an error. The reported range comes from the
 * result of the edit, while the position and the number of frames in the text come from the
 * request.
 */
#include <nlohmann/json.hpp>

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "movie/FrameLengthEdit.h"
#include "movie/MovieTexts.h"

namespace padloom::cli {

int RunInsertFrames(CliContext& context, const Request& request) {
  if (!context.Open(request.movie, Movie::Access::kReadWrite)) {
    return kExitFailed;
  }
  // The length the frame is checked against is the file's as it is when the command starts.
  if (!context.Recheck(movie_texts::ReadErrorText)) {
    return kExitFailed;
  }
  Editor& editor = context.editor;
  const FrameLengthResult result = InsertBlankFrames(editor.movie, request.at, request.count);
  // A true return means that the edit was refused or failed and that the user has been told, so
  // only the exit code is left to set.
  if (TellFrameLengthResult(result, LengthEdit::kInsert, request.movie, editor.commands,
                            context.prompts)) {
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
    // The default error handler of dump would throw on a path that is not UTF-8, and by now the
    // movie has already been changed.
    context.out << answer.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                << "\n";
    return kExitOk;
  }
  context.out << "inserted " << request.count
              << (request.count == 1 ? " blank frame" : " blank frames") << " at frame "
              << request.at << " (frames " << result.frames.first << "-" << result.frames.last
              << ")\nframe count: " << frame_count << " (was " << result.frame_count << ")\n";
  return kExitOk;
}

}  // namespace padloom::cli
