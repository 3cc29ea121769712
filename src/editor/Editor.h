#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "common/Prompts.h"
#include "grid/PatternGrid.h"
#include "io/FileChannels.h"
#include "io/FileSystem.h"
#include "movie/FrameFields.h"
#include "movie/FrameInsertion.h"
#include "movie/Movie.h"
#include "movie/MovieCommands.h"
#include "movie/MovieHistory.h"
#include "pattern/PatternCommands.h"
#include "pattern/TextComposer.h"
#include "view/FrameEditing.h"

namespace padloom {

// How an Editor is built.
struct EditorOptions {
  // The folder of the installed glyph set that Text falls back on; empty: none.
  std::string installed_glyphs;
  // Whether the history hears the writes (the window's Undo); without it nothing keeps the bytes
  // a write replaces.
  bool history = true;
  std::size_t history_bound = MovieHistory::kDefaultBound;
};

// The core of one editing session, wired in one place: the file channels over a file system, the
// movie, the grid and the frame fields, and the commands over them. The window and padloom-cli
// are its two callers; the tests and the benchmarks build theirs the same way.
struct Editor {
  // `files` and `prompts` must outlive the editor.
  Editor(io::FileSystem& files, Prompts& prompts, EditorOptions options = {});
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  io::FileChannels channels;
  Movie movie;
  PatternGrid grid;
  FrameFields frames;
  MovieCommands commands;  // Open/Close, the option, the check that begins every command
  FrameInsertion insertion;
  PatternCommands patterns;
  TextComposer composer;
  FrameEditing frame_edits;  // the input view's buttons, copy and paste, frames in and out, splice
  std::optional<MovieHistory> history;  // unless the options leave it out
};

}  // namespace padloom
