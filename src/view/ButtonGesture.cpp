#include "view/ButtonGesture.h"

#include <algorithm>

#include "grid/ControllerWord.h"
#include "grid/PatternGrid.h"
#include "view/RowText.h"
#include "view/ViewTexts.h"

namespace padloom {
namespace {

// The grid columns of the buttons, in the order a word's text shows them.
constexpr int kButtonColumns[kButtonCount] = {1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 14, 15};

}  // namespace

std::uint16_t ButtonBit(int button) {
  return ColumnBit(kButtonColumns[std::clamp(button, 0, kButtonCount - 1)]);
}

char ButtonLetter(int button) {
  return PatternGrid::ColumnCaption(kButtonColumns[std::clamp(button, 0, kButtonCount - 1)])[0];
}

ButtonCell StepButton(const ButtonCell& cell, int by, int slots) {
  if (slots <= 0) {
    return cell;
  }
  const std::int64_t last = std::int64_t{slots} * kButtonCount - 1;
  const std::int64_t at = std::clamp<std::int64_t>(
      std::int64_t{cell.slot} * kButtonCount + cell.button + by, 0, last);
  return {cell.frame, static_cast<int>(at / kButtonCount), static_cast<int>(at % kButtonCount)};
}

bool ButtonGesture::Begin(const ButtonCell& cell, const InputRow& row, const InputLayout& layout,
                          std::string* why) {
  m_active = false;
  if (row.kind != RowKind::kInput || cell.slot < 0 || cell.slot >= row.count) {
    *why = row.kind == RowKind::kReset ? view_texts::ResetNotEditable(cell.frame)
                                       : view_texts::MissingNotEditable(cell.frame);
    return false;
  }
  m_first = cell;
  m_to = cell.frame;
  m_last_frame = std::max<std::int64_t>(layout.Frames() - 1, 0);
  m_player = layout.slot_players[static_cast<std::size_t>(cell.slot)];
  m_bit = ButtonBit(cell.button);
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

std::optional<ButtonEdit> ButtonGesture::End() {
  if (!m_active) {
    return std::nullopt;
  }
  m_active = false;
  return ButtonEdit{frames(), m_player, m_bit, m_pressed};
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
