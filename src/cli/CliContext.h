#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "cli/CliPrompts.h"
#include "editor/Editor.h"
#include "io/FileSystem.h"
#include "movie/Movie.h"

namespace padloom::cli {

// What a command of padloom-cli works with: the editor without a history, and prompts that write
// every message to standard error.
struct CliContext {
  // `files`, `out` and `err` must outlive the context.
  CliContext(io::FileSystem& files, std::ostream& out, std::ostream& err);
  CliContext(const CliContext&) = delete;
  CliContext& operator=(const CliContext&) = delete;

  // Opens `path` by the window's Open road with `access`, without the offer to turn the option
  // on, so that opening writes nothing. False when it was refused or failed, which was told.
  bool Open(const std::string& path, Movie::Access access);
  // The check that begins every command that works on the movie, as the window's commands begin:
  // false when the command must not go on, after a message (a failed read told with
  // `read_error_text`).
  bool Recheck(const std::function<std::string(int error)>& read_error_text);
  // The exit status of a command that has run to its end: failed when a message was told.
  int Status() const;
  // With --json, the answer of a command that failed: what it told, as one JSON object on `out`;
  // after `json_frames_open`, as the last members of the object whose frames it closes.
  void PrintJsonFailure() const;

  // A JSON answer has begun on `out` and stands inside its array of frames.
  bool json_frames_open = false;

  std::ostream& out;
  std::ostream& err;
  CliPrompts prompts;
  Editor editor;
};

}  // namespace padloom::cli
