#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "movie/MovieTexts.h"
#include "view/InputReader.h"
#include "view/MovieSpanRead.h"
#include "view/RowText.h"

namespace padloom::cli {
namespace {

// One frame as a JSON object on one line: its number and, by player, the text of its buttons
// (as the line of the text form shows them), or that it is a reset or missing from the file.
std::string RowJson(const InputRow& row, const InputLayout& layout) {
  nlohmann::ordered_json frame{{"frame", row.frame}};
  if (row.kind == RowKind::kInput) {
    nlohmann::ordered_json players = nlohmann::ordered_json::object();
    for (int slot = 0; slot < row.count; ++slot) {
      players[std::to_string(layout.slot_players[static_cast<std::size_t>(slot)])] =
          CellText(row, slot);
    }
    frame["players"] = players;
  } else {
    frame["kind"] = row.kind == RowKind::kReset ? "reset" : "missing";
  }
  return frame.dump();
}

}  // namespace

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
  if (request.to && *request.to > frame_count) {
    // A script asking past the end learns where the movie ends instead of missing lines.
    context.prompts.Note("the movie ends at frame " + std::to_string(frame_count) + "; --to " +
                         std::to_string(*request.to) + " dumps up to it");
  }
  std::vector<InputRow> rows;
  std::string text;
  bool first_row = true;
  if (request.json) {
    context.out << "{\n  \"movie\": "
                << nlohmann::json(request.movie)
                       .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                << ",\n  \"frames\": [";
    context.json_frames_open = true;
  }
  for (std::int64_t begin = first; begin <= last; begin += InputReader::kMaxRows) {
    const std::int64_t count = std::min(InputReader::kMaxRows, last - begin + 1);
    if (const int error = reader.Read(begin, count, &rows); error != 0) {
      context.prompts.Tell(movie_texts::kFileIoErrorTitle, movie_texts::ReadErrorText(error));
      return kExitFailed;
    }
    text.clear();
    for (const InputRow& row : rows) {
      if (request.json) {
        text += first_row ? "\n    " : ",\n    ";
        text += RowJson(row, reader.layout());
      } else {
        AppendRowLine(row, &text);
        text += '\n';
      }
      first_row = false;
    }
    context.out << text;
  }
  if (request.json) {
    context.json_frames_open = false;
    context.out << "\n  ],\n  \"notes\": " << nlohmann::json(context.prompts.notes()).dump()
                << "\n}\n";
  }
  return context.Status();
}

}  // namespace padloom::cli
