#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "movie/FrameRange.h"
#include "view/InputLayout.h"
#include "view/InputRow.h"

namespace padloom {

// The grid's caption of button `button` (0 to kButtons - 1, grid/ControllerWord.h): "<", "^",
// ..., "s", as the input view shows it.
char ButtonLetter(int button);

// One button of one player in one frame of the input view: `slot` is the player's column.
struct ButtonCell {
  std::int64_t frame = 0;
  int slot = 0;
  int button = 0;
  bool operator==(const ButtonCell&) const = default;
};

// The cell `by` buttons to the right of `cell` (left when negative) in the row's order of buttons,
// player after player, kept among the `slots` players' buttons.
ButtonCell StepButton(const ButtonCell& cell, int by, int slots);

// What a gesture on the buttons asks the movie for: every frame of `frames` gets `player`'s
// `button` (0 to kButtons - 1, as ButtonBit numbers them) pressed or released.
struct ButtonChange {
  FrameRange frames;
  int player = 0;
  int button = 0;
  bool pressed = false;
  bool operator==(const ButtonChange&) const = default;
};

// A click on a button's cell, and a drag down that button's cells: the first cell takes the
// opposite of its state, every cell the drag passes takes the first one's new state, and the
// whole gesture is one edit. While it runs the view shows the cells as they will be.
class ButtonGesture {
 public:
  // Begins on `cell` of `row` (its frame's row as shown) of a movie laid out as `layout`; false,
  // with the reason in `*why`, when that row holds no input a button can be set in.
  bool Begin(const ButtonCell& cell, const InputRow& row, const InputLayout& layout,
             std::string* why);
  // The pointer is over `frame` now (clipped to the movie's frames): the gesture covers every
  // frame from the first to it.
  void DragTo(std::int64_t frame);
  // What to write when the button is let go, and the gesture ends; none when none runs.
  std::optional<ButtonChange> End();
  // Ends the gesture without writing.
  void Cancel() { m_active = false; }

  bool active() const { return m_active; }
  // The word to show for `slot` in `frame` of a row of input that holds `word`: as it will be
  // when the gesture covers it.
  std::uint16_t Shown(std::int64_t frame, int slot, std::uint16_t word) const;
  // The frames the gesture covers now.
  FrameRange frames() const;

 private:
  bool m_active = false;
  ButtonCell m_first;
  std::int64_t m_to = 0;
  std::int64_t m_last_frame = 0;
  int m_player = 0;
  std::uint16_t m_bit = 0;
  bool m_pressed = false;
};

}  // namespace padloom
