#include <algorithm>
#include <string>
#include <vector>

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "movie/MovieTexts.h"
#include "view/InputReader.h"
#include "view/MovieSpanRead.h"
#include "view/RowText.h"

namespace padloom::cli {

int RunDump(CliContext& context, const Request& request) {
  if (!context.Open(request.movie, Movie::Access::kReadOnly)) {
    return kExitFailed;
  }
  // The rows of the input view, read as the view reads the rows on its screen.
  const Movie& movie = context.editor.movie;
  InputReader reader(movie.layout(), MovieSpanRead(movie));
  const std::int64_t first = request.from.value_or(0);
  const std::int64_t frame_count = movie.header().FrameCount;
  const std::int64_t last = std::min(request.to.value_or(frame_count), frame_count);
  std::vector<InputRow> rows;
  std::string text;
  for (std::int64_t begin = first; begin <= last; begin += InputReader::kMaxRows) {
    const std::int64_t count = std::min(InputReader::kMaxRows, last - begin + 1);
    if (const int error = reader.Read(begin, count, &rows); error != 0) {
      context.prompts.Tell(movie_texts::kFileIoErrorTitle, movie_texts::ReadErrorText(error));
      return kExitFailed;
    }
    text.clear();
    for (const InputRow& row : rows) {
      text += RowLine(row);
      text += '\n';
    }
    context.out << text;
  }
  return context.Status();
}

}  // namespace padloom::cli
