#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "chooser/FileChooser.h"
#include "common/Prompts.h"
#include "movie/FrameFields.h"
#include "movie/FrameRange.h"
#include "movie/MovieCommands.h"
#include "view/ButtonGesture.h"

namespace padloom {

// What the Splice dialog is shown: the other movie and where its frames may go.
struct SpliceOffer {
  std::string other_path;
  std::int64_t other_last = 0;  // the other movie's last frame
  std::int64_t at = 0;          // the frame the fields start at: where the frames go first
  std::int64_t last = 0;        // the open movie's last frame
};
// What the user chose in it.
struct SpliceChoice {
  FrameRange from;  // frames of the other movie
  std::int64_t at = 0;
  bool insert = false;  // before `at`, else over the frames from `at` on
};
// Shows the Splice dialog; none when it was cancelled.
using SpliceAsk = std::function<std::optional<SpliceChoice>(const SpliceOffer&)>;

// What the Splice dialog says of a choice, and whether OK takes it: the frames it writes, or why
// it cannot (a range the wrong way round, frames that would pass the open movie's last frame).
struct SpliceSummary {
  std::string text;
  bool fits = false;
};
SpliceSummary SummaryOf(const SpliceChoice& choice, std::int64_t last);

// The window's edits of frames: the input view's buttons, Edit > Copy, Paste and Paste Insert,
// Insert Blank Frames... and Delete Frames, Movie > Splice.... Each begins with the movie's check,
// as every command does, works on the frames of the frame fields (the rows the input view picked)
// and tells what went wrong; each write is one step of the history.
class FrameEditing {
 public:
  // Every reference must outlive the edits.
  FrameEditing(MovieCommands& commands, FrameFields& frames, Prompts& prompts);

  // A click, a drag or Space on the input view's buttons.
  void ClickButtons(const ButtonChange& edit);
  // Edit > Copy: the text of the picked frames as `padloom-cli dump` prints them; none, told,
  // when no frames are picked or they cannot be read.
  std::optional<std::string> CopyFrames();
  // Edit > Paste (over the frames from the first picked one on) or Paste Insert (before it) of
  // `text`, copied lines of frames.
  void ClickPaste(const std::string& text, bool insert);
  // Where Insert Blank Frames... puts its frames: before the first picked frame; none (told)
  // when no frame is picked.
  std::optional<std::int64_t> BlankFramesAt();
  // The most frames Insert Blank Frames... can put into the open movie: as many as keep its last
  // frame within a 32-bit frame count; at least 1, which a full movie then refuses with its
  // message.
  std::int64_t MostBlankFrames() const;
  // Its OK: `count` blank frames before `at`; the new frames are picked.
  void ClickInsertBlank(std::int64_t at, std::int64_t count);
  // Edit > Delete Frames: the picked frames go; the frame after them is picked.
  void ClickDelete();
  // Movie > Splice...: the other movie chosen in `chooser` (read only), the frames asked through
  // `ask`, then written; the frames written are picked.
  void ClickSplice(FileChooser& chooser, const SpliceAsk& ask);

  // The picked frames, as the fields hold them; none while they hold no range in the movie.
  std::optional<FrameRange> Picked() const;

 private:
  bool Check();

  MovieCommands& m_commands;
  FrameFields& m_frames;
  Prompts& m_prompts;
};

}  // namespace padloom
