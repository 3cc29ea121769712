/*
 * Turns a press on one button cell, and any drag that follows, into a single ButtonChange. Begin
 * fixes the cell, the player, the bit and the new state; DragTo moves the far end of the range,
 * and End hands the result over once. In between, Shown overlays the pending state on the words
 * being drawn, so the row's own words stay as they are.
 */
#include "view/ButtonGesture.h"

#include <algorithm>

#include "grid/ControllerWord.h"
#include "grid/PatternGrid.h"
#include "movie/FrameEditTexts.h"
#include "view/RowText.h"
#include "view/ViewTexts.h"

namespace padloom {

char ButtonLetter(int button) {
  return PatternGrid::ColumnCaption(ButtonColumn(std::clamp(button, 0, kButtons - 1)))[0];
}

// Works on one running index over all slots, so a step past a slot's last button lands on the next
// slot's first: slot 0, button kButtons - 1, by 1 gives slot 1, button 0.
ButtonCell StepButton(const ButtonCell& cell, int by, int slots) {
  if (slots <= 0) {
    return cell;
  }
  const std::int64_t last = std::int64_t{slots} * kButtons - 1;
  const std::int64_t at =
      std::clamp<std::int64_t>(std::int64_t{cell.slot} * kButtons + cell.button + by, 0, last);
  return {cell.frame, static_cast<int>(at / kButtons), static_cast<int>(at % kButtons)};
}

bool ButtonGesture::Begin(const ButtonCell& cell, const InputRow& row, const InputLayout& layout,
                          std::string* why) {
  m_active = false;
  if (row.kind != RowKind::kInput || cell.slot < 0 || cell.slot >= row.count) {
    *why = row.kind == RowKind::kReset ? frame_edit_texts::ResetButtonText(cell.frame)
                                       : view_texts::MissingNotEditable(cell.frame);
    return false;
  }
  m_first = cell;
  m_to = cell.frame;
  // The floor of 0 keeps DragTo's clamp bounds in order when the movie has no frames.
  m_last_frame = std::max<std::int64_t>(layout.Frames() - 1, 0);
  m_player = layout.slot_players[static_cast<std::size_t>(cell.slot)];
  m_bit = ButtonBit(cell.button);
  // A clear bit means the button is up, so the gesture presses; a set bit makes it release.
  m_pressed = (row.words[static_cast<std::size_t>(cell.slot)] & m_bit) == 0;
  m_active = true;
  return true;
}

void ButtonGesture::DragTo(std::int64_t frame) {
  if (m_active) {
    m_to = std::clamp<std::int64_t>(frame, 0, m_last_frame);
  }
}

FrameRange ButtonGesture::frames() const {
  return {std::min(m_first.frame, m_to), std::max(m_first.frame, m_to)};
}

std::optional<ButtonChange> ButtonGesture::End() {
  if (!m_active) {
    return std::nullopt;
  }
  m_active = false;
  return ButtonChange{frames(), m_player, m_first.button, m_pressed};
}

std::uint16_t ButtonGesture::Shown(std::int64_t frame, int slot, std::uint16_t word) const {
  const FrameRange covered = frames();
  if (!m_active || slot != m_first.slot || frame < covered.first || frame > covered.last) {
    return word;
  }
  return m_pressed ? static_cast<std::uint16_t>(word | m_bit)
                   : static_cast<std::uint16_t>(word & ~m_bit);
}

}  // namespace padloom
