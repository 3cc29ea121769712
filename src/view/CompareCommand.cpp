/*
 * Opens a second movie beside the one already open, compares the two and hands the result to a
 * dialog. ClickCompare runs the steps in order: recheck the open movie, choose a file, adopt its
 * lease, compare, then show. A step that fails ends the run there, so the dialog appears only for
 * a complete comparison. OpenToCompare reaches the same adoption from a path instead of a chooser.
 */
#include "view/CompareCommand.h"

#include "chooser/ChooserTexts.h"
#include "io/ChannelNumbers.h"
#include "movie/MovieTexts.h"
#include "view/CompareTexts.h"
#include "view/CompareTool.h"

namespace padloom {
namespace {

namespace texts = movie_texts;

CompareProblem Problem(const char* title, const std::string& path, const std::string& text) {
  return {title, compare_texts::AboutMovie(path, text), path, text};
}

}  // namespace

std::optional<CompareProblem> AdoptToCompare(Movie& movie, io::FileLease lease) {
  // Copied before the lease is moved into Adopt, since the messages below still need the path.
  const std::string path = lease.path();
  const MovieOpening opening = movie.Adopt(std::move(lease));
  switch (opening.verdict) {
    case MovieOpening::Verdict::kOpen:
      return std::nullopt;
    case MovieOpening::Verdict::kNotMovie:
      return Problem(texts::kInvalidFileTitle, path, texts::kNotSmvText);
    case MovieOpening::Verdict::kUnreadable:
    case MovieOpening::Verdict::kReadFailed:
      return Problem(texts::kFileIoErrorTitle, path, texts::ReadErrorText(opening.error));
    case MovieOpening::Verdict::kRefused:
      return Problem(texts::kInvalidFileTitle, path, opening.text);
  }
  // Reached only by a verdict outside the cases above, which is then reported as not being a
  // movie.
  return Problem(texts::kInvalidFileTitle, path, texts::kNotSmvText);
}

std::optional<CompareProblem> OpenToCompare(Movie& movie, const std::string& path) {
  int error = 0;
  io::FileLease lease = movie.OpenFile(path, Movie::Access::kReadOnly, &error);
  if (!lease) {
    return Problem(chooser::kFileIoErrorTitle, path, chooser::OpenErrorText(error));
  }
  return AdoptToCompare(movie, std::move(lease));
}

std::optional<CompareProblem> ReadProblem(const MovieComparison& comparison,
                                          const std::string& first_path,
                                          const std::string& second_path) {
  if (!comparison.error.failed()) {
    return std::nullopt;
  }
  // The failed read carries the number of its movie: 1 picks the first path, anything else the
  // second.
  return Problem(texts::kFileIoErrorTitle, comparison.error.movie == 1 ? first_path : second_path,
                 texts::ReadErrorText(comparison.error.error));
}

void ClickCompare(MovieCommands& commands, Prompts& prompts, FileChooser& chooser,
                  CompareDialogRunner& runner, FrameFields& fields) {
  if (int read_error = 0; !commands.Recheck(&read_error)) {
    // A failed recheck without a read error ends the command with no message from here.
    if (read_error != 0) {
      prompts.Tell(texts::kFileIoErrorTitle, texts::ReadErrorText(read_error));
    }
    return;
  }
  const Movie& movie = commands.movie();
  ChooserRequest request;
  request.file_number = io::kCompareChannel;
  request.caption = compare_texts::kChooserCaption;
  request.pattern = compare_texts::kChooserPattern;
  request.access = ChooserAccess::kReadOnly;
  io::FileLease lease = chooser.Choose(request);
  if (!lease) {
    return;
  }
  const std::string other_path = lease.path();
  // Declared outside the block so that the result outlives `other`, whose scope ends before the
  // dialog runs.
  std::optional<MovieComparison> comparison;
  {
    Movie other(movie.channels(), io::kCompareChannel);
    if (const auto problem = AdoptToCompare(other, std::move(lease))) {
      prompts.Tell(problem->title, problem->text);
      return;
    }
    comparison = CompareMovies(movie, other);
  }
  if (const auto problem = ReadProblem(*comparison, movie.path(), other_path)) {
    prompts.Tell(problem->title, problem->text);
    return;
  }
  CompareTool tool(std::move(*comparison), movie.path(), other_path, movie.layout().Frames(),
                   fields);
  runner.Run(tool);
}

}  // namespace padloom
