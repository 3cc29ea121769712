/*
 * Keeps the mode, autofire and scrolling text chosen for an insert and turns them into what Insert
 * takes. Policy carries the mode and autofire, while Source supplies the words, from the picture
 * or from the scrolling text. SetAutofire and SetScroll check their input first, so a refused
 * value leaves the earlier choice in place.
 */
#include "movie/InsertChoices.h"

#include "grid/ControllerWord.h"
#include "pattern/TextComposer.h"

namespace padloom {
namespace {

bool FramesInBounds(std::int64_t frames) {
  return frames >= 1 && frames <= InsertChoices::kMaxFrames;
}

}  // namespace

const char* ModeName(InsertMode mode) {
  switch (mode) {
    case InsertMode::kAdd:
      return "Add";
    case InsertMode::kRemove:
      return "Remove";
    case InsertMode::kReplace:
      break;
  }
  return "Replace";
}

bool InsertChoices::SetAutofire(std::int64_t press, std::int64_t release) {
  if (!FramesInBounds(press) || !FramesInBounds(release)) {
    return false;
  }
  m_autofire = Autofire{press, release};
  return true;
}

bool InsertChoices::SetScroll(const std::string& text, std::int64_t frames_per_step,
                              TextComposer& composer, std::vector<MissingGlyph>* missing) {
  if (text.empty() || text.size() > static_cast<std::size_t>(TextStrip::kMaxCharacters) ||
      !FramesInBounds(frames_per_step)) {
    return false;
  }
  m_scroll = ScrollChoice{text, frames_per_step, composer.Strip(text, missing)};
  return true;
}

std::int64_t InsertChoices::PassFrames() const {
  if (!m_scroll) {
    return 0;
  }
  // With 40 steps at 3 frames each, a pass lasts 120 frames.
  return ScrollingWords::StepsOf(m_scroll->strip.characters()) * m_scroll->frames_per_step;
}

std::string InsertChoices::Summary() const {
  if (plain()) {
    return {};
  }
  std::string summary = ModeName(m_mode);
  if (m_autofire) {
    summary += ", autofire " + std::to_string(m_autofire->press) + " on " +
               std::to_string(m_autofire->release) + " off";
  }
  if (m_scroll) {
    summary += ", scrolling \"" + m_scroll->text + "\" every " +
               std::to_string(m_scroll->frames_per_step) +
               (m_scroll->frames_per_step == 1 ? " frame" : " frames");
  }
  return summary;
}

// The callback for resets stays unset, so Insert writes nothing over a range that holds resets
// unless the caller fills it in.
InsertPolicy InsertChoices::Policy() const {
  InsertPolicy policy;
  policy.mode = m_mode;
  policy.autofire = m_autofire;
  return policy;
}

// The result refers to a member that the next call rebuilds, so it must not be used after that
// call or outlive this object.
const WordSource& InsertChoices::Source(const PatternGrid& grid, std::int64_t first) {
  m_picture = PictureWords(grid);
  if (!m_scroll) {
    return m_picture;
  }
  // The message checks no player: it is written for the boxes checked, as the picture is.
  m_scrolling.emplace(m_picture.players(), m_scroll->strip, m_scroll->frames_per_step, first);
  return *m_scrolling;
}

}  // namespace padloom
