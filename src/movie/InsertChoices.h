#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "grid/PatternGrid.h"
#include "grid/ScrollingWords.h"
#include "grid/WordSource.h"
#include "movie/Insert.h"

namespace padloom {

class TextComposer;
struct MissingGlyph;

// A message scrolling through the grid's columns in place of the picture.
struct ScrollChoice {
  std::string text;  // one byte per character, as the composer names them
  std::int64_t frames_per_step = 1;
  TextStrip strip;  // the message as its glyph files drew it when it was chosen
};

// What the window's Insert menu has chosen for every Insert from then on: how each word is
// written, autofire, and a scrolling message in place of the picture. Each lasts until it is
// changed; with none chosen, Insert writes the picture's rows in place of the words.
class InsertChoices {
 public:
  // The most frames a press, a release or a step of the message may last.
  static constexpr std::int64_t kMaxFrames = 999'999'999;

  InsertMode mode() const { return m_mode; }
  void SetMode(InsertMode mode) { m_mode = mode; }

  const std::optional<Autofire>& autofire() const { return m_autofire; }
  // Pressed for `press` frames, released for `release`; false, and nothing changes, unless both
  // are 1 to kMaxFrames.
  bool SetAutofire(std::int64_t press, std::int64_t release);
  void ClearAutofire() { m_autofire.reset(); }

  const std::optional<ScrollChoice>& scroll() const { return m_scroll; }
  // The message `text` (1 to TextStrip::kMaxCharacters characters, one byte each) moving one
  // column every `frames_per_step` frames (1 to kMaxFrames), its glyphs read now through
  // `composer`; false, and nothing changes, when either is out of bounds.
  // `*missing` (when given) lists the glyph files found nowhere, which draw nothing.
  bool SetScroll(const std::string& text, std::int64_t frames_per_step, TextComposer& composer,
                 std::vector<MissingGlyph>* missing = nullptr);
  void ClearScroll() { m_scroll.reset(); }
  // The frames of one full pass of the message, (4n + 14) x frames per step; 0 without one.
  std::int64_t PassFrames() const;

  // True when nothing is chosen: Replace, no autofire, the picture.
  bool plain() const { return m_mode == InsertMode::kReplace && !m_autofire && !m_scroll; }
  // What is chosen, in a few words ("Add, autofire 2 on 1 off"); empty when plain().
  std::string Summary() const;

  // Insert's policy for the choices (the reset question aside).
  InsertPolicy Policy() const;
  // What Insert writes over a range starting at `first`: the scrolling message for the players
  // checked in `grid`, or the picture.
  const WordSource& Source(const PatternGrid& grid, std::int64_t first);

 private:
  InsertMode m_mode = InsertMode::kReplace;
  std::optional<Autofire> m_autofire;
  std::optional<ScrollChoice> m_scroll;
  // The source of the Insert under way.
  ConstantWords m_picture;
  std::optional<ScrollingWords> m_scrolling;
};

// The name of a mode as the menu shows it, without its access key.
const char* ModeName(InsertMode mode);

}  // namespace padloom
