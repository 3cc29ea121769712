#pragma once

#include <string>

#include "common/Prompts.h"
#include "grid/PatternGrid.h"
#include "movie/FrameFields.h"
#include "movie/Insert.h"
#include "movie/InsertChoices.h"
#include "movie/MovieCommands.h"

namespace padloom {

// Where the keyboard focus must move after a command.
enum class FocusTarget { kNone, kStart, kDuration };

// The form's Insert button: reads the frame fields, writes the picture of the grid through
// Insert, and tells what came of it.
class FrameInsertion {
 public:
  // Every reference must outlive the command.
  FrameInsertion(MovieCommands& commands, PatternGrid& grid, FrameFields& frames, Prompts& prompts);

  // The Click of Insert: writes each checked player's row, as one controller word, into every
  // frame of the range of the frame fields. Reports unusable fields, a range beyond the movie
  // (correcting the fields) and file failures; asks before overwriting console resets. On success
  // the start moves on to the frame after the range.
  FocusTarget ClickInsert();

  // Insert > Scrolling Text...'s OK: the message `text` moving a column every `frames_per_step`
  // frames, its glyphs read through `composer`, and Duration set to one whole pass, so that the
  // next Insert writes it once from the starting frame. False, and nothing changes, when either
  // is out of bounds (see InsertChoices::SetScroll).
  bool ChooseScroll(const std::string& text, std::int64_t frames_per_step, TextComposer& composer);

  // The Insert menu's choices, which every Insert from then on follows.
  InsertChoices& choices() { return m_choices; }
  const InsertChoices& choices() const { return m_choices; }

 private:
  MovieCommands& m_commands;
  PatternGrid& m_grid;
  FrameFields& m_frames;
  Prompts& m_prompts;
  InsertChoices m_choices;
};

// What a refused or failed Insert into the movie at `path` tells: unusable numbers, a range beyond
// the movie, another Padloom writing it, a failed read or write, a movie cut or replaced during
// the Insert. False when `result` tells nothing (it was written, or nothing was to be, or the user
// kept the resets).
bool TellInsertResult(const InsertResult& result, const std::string& path, Prompts& prompts);

// What a write of words tells when another Padloom held it off, a read or write failed, or another
// program cut or replaced the movie at `path` during it, naming the command `command`; false for
// any other result.
bool TellWriteTrouble(const InsertResult& result, const std::string& path,
                      const std::string& command, Prompts& prompts);

}  // namespace padloom
