#pragma once

#include "editor/Editor.h"
#include "io/FileSystem.h"
#include "io/OsFileSystem.h"

namespace padloom::testing {

using io::kMovieChannel;

// The editor that the main window holds, without its history, over a file system that outlives
// it; every box goes to an `Answers`, the Prompts that the test or benchmark scripts. The members
// name the editor's parts as the window's code does.
template <typename Answers>
struct WindowCore {
  explicit WindowCore(io::FileSystem& files) : editor(files, prompts, EditorOptions{{}, false}) {}

  Answers prompts;
  Editor editor;
  io::FileChannels& channels = editor.channels;
  Movie& movie = editor.movie;
  PatternGrid& grid = editor.grid;
  FrameFields& frames = editor.frames;
  MovieCommands& commands = editor.commands;
  FrameInsertion& insertion = editor.insertion;
};

// The real file system, as a base listed before a WindowCore over it, so that it is made first
// and goes last.
struct RealFiles {
  io::OsFileSystem files;
};

}  // namespace padloom::testing
