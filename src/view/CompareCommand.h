#pragma once

#include <optional>
#include <string>

#include "chooser/FileChooser.h"
#include "common/Prompts.h"
#include "io/FileLease.h"
#include "movie/FrameFields.h"
#include "movie/Movie.h"
#include "movie/MovieCommands.h"
#include "view/CompareDialogRunner.h"
#include "view/MovieCompare.h"

namespace padloom {

// Why a movie could not be compared: a message box's title and its text, which names the file,
// and the file and what is wrong with it apart, for a caller that names the file its own way.
struct CompareProblem {
  std::string title;
  std::string text;
  std::string path;
  std::string about;
  bool operator==(const CompareProblem&) const = default;
};

// Takes over the file of `lease` into `movie` as Open does (the signature, the header and its
// checks), never offering the option, so that nothing is written. The problem when it is no
// movie that can be compared; `movie` is then not open.
std::optional<CompareProblem> AdoptToCompare(Movie& movie, io::FileLease lease);
// Opens the file at `path` into `movie` for reading only, then as AdoptToCompare. Never creates
// or writes a file.
std::optional<CompareProblem> OpenToCompare(Movie& movie, const std::string& path);
// The problem of a comparison that a failed read stopped, naming the movie it was reading (at
// `first_path` or `second_path`); none when every read succeeded.
std::optional<CompareProblem> ReadProblem(const MovieComparison& comparison,
                                          const std::string& first_path,
                                          const std::string& second_path);

// The Click of Movie > Compare With...: checks the open movie of `commands`, lets the user choose
// the other movie in `chooser` (opened for reading only), compares the two and shows the result
// through `runner`, whose rows set `fields`. The other movie is closed before the dialog shows;
// nothing is written to either movie.
void ClickCompare(MovieCommands& commands, Prompts& prompts, FileChooser& chooser,
                  CompareDialogRunner& runner, FrameFields& fields);

}  // namespace padloom
