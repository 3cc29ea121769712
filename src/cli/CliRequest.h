#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "grid/PlayerSet.h"
#include "movie/FrameRange.h"
#include "movie/Insert.h"

namespace padloom::cli {

// The commands of padloom-cli.
enum class Command {
  kInfo,
  kDump,
  kInsert,
  kOption,
  kConvert,
  kDiff,
  kSet,
  kSplice,
  kDeleteFrames,
  kInsertFrames,
};

// One command line, as the argument model understood it. Frame numbers of insert stay texts: they
// go into the frame fields as a user types them, so the window's rules judge them.
struct Request {
  Command command = Command::kInfo;
  std::string movie;  // the path of the movie, as given
  std::string other;  // diff: the path of the movie compared with it; splice: of the other movie

  bool json = false;  // the JSON form of the answer instead of the text form, errors included

  // dump: the first frame, 0 when not given; delete-frames: the first frame deleted
  std::optional<std::int64_t> from;
  // dump: the last frame, the movie's FrameCount when not given; delete-frames: the last deleted
  std::optional<std::int64_t> to;
  // A frame number of delete-frames or insert-frames past 64 bits stands as the largest 64-bit
  // value: it lies beyond every movie.
  // insert-frames: the frame the blank frames go before; splice: the first frame of the movie the
  // other's frames go to
  std::int64_t at = 0;
  std::int64_t count = 0;  // insert-frames: how many

  std::string pattern;  // insert: the pattern file, or empty when `text` draws the picture
  std::string text;     // insert: the text to compose, one byte per character (as TextInput gives)
  std::string scroll_text;  // insert: the message that scrolls, likewise; empty when none does
  std::int64_t step = 1;    // insert: the frames each step of the scrolling message lasts
  std::string glyphs;  // insert: the folder of the glyph files; empty for the current directory
  InsertMode mode = InsertMode::kReplace;  // insert: how each word is written
  std::optional<Autofire> autofire;        // insert: pressed and released frames, when given
  std::string start;                       // insert: the Starting Frame text
  std::string duration;                    // insert: the Duration text, when `end` is not given
  std::optional<std::string> end;          // insert: the ending frame that stands for the duration
  std::optional<PlayerSet> players;  // insert: the player boxes to check; convert: the kept ones
  bool overwrite_resets = false;     // insert: answer Yes to the reset question

  bool option_on = false;  // option: on or off

  std::string output;  // convert: the path of the copy; empty for the window's name rule

  std::optional<std::string> author;     // set: the author's line, UTF-8, when given
  std::optional<std::string> rerecords;  // set: the rerecord count as typed, when given

  FrameRange frames;    // splice: the frames of the other movie
  bool insert = false;  // splice: inserted before `at` instead of written over
};

}  // namespace padloom::cli
