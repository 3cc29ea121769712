/*
 * Works out the words of every step once, in the constructor, so that a frame later needs only a
 * table lookup. StepOf turns a frame into a step of the pass; WordAt reads one word there, and
 * Fill writes a run of equal words per step.
 */
#include "grid/ScrollingWords.h"

#include <algorithm>

#include "grid/ControllerWord.h"
#include "grid/PatternGrid.h"

namespace padloom {

TextStrip BlankStrip(int characters) {
  TextStrip strip;
  strip.columns.assign(static_cast<std::size_t>(TextStrip::kAdvance * characters), 0);
  return strip;
}

ScrollingWords::ScrollingWords(const PlayerSet& players, const TextStrip& strip,
                               std::int64_t frames_per_step, std::int64_t start)
    : m_players(players),
      m_frames_per_step(std::max<std::int64_t>(frames_per_step, 1)),
      m_start(start) {
  const std::int64_t steps = StepsOf(strip.characters());
  // The last column of the strip is the blank after the last character.
  const auto drawn = static_cast<std::int64_t>(strip.columns.size()) - 1;
  m_steps.resize(static_cast<std::size_t>(steps));
  for (std::int64_t step = 0; step < steps; ++step) {
    auto& words = m_steps[static_cast<std::size_t>(step)];
    for (int column = 1; column <= PatternGrid::kColumns; ++column) {
      // At step 0 grid column 15 shows strip column 0, a blank; at the last step, 4n + 13, grid
      // column 1 shows 4n - 1, the last drawn column.
      const std::int64_t shown = step + column - PatternGrid::kColumns;
      if (shown < 1 || shown > drawn) {
        continue;
      }
      const std::uint8_t cells = strip.columns[static_cast<std::size_t>(shown - 1)];
      for (int player = 1; player <= kPlayers; ++player) {
        if (HasPlayer(cells, player)) {
          auto& word = words[static_cast<std::size_t>(player - 1)];
          word = static_cast<std::uint16_t>(word | ColumnBit(column));
        }
      }
    }
  }
}

// Division truncates toward zero, so a negative remainder takes one more off: with start 10 and 4
// frames per step, frame 9 gives 0 - 1 = -1, which wraps to the pass's last step.
std::int64_t ScrollingWords::StepOf(std::int64_t frame) const {
  const auto steps = static_cast<std::int64_t>(m_steps.size());
  // Frames before the start count back from the pass's end, so that every frame has a step.
  const std::int64_t step =
      (frame - m_start) / m_frames_per_step - ((frame - m_start) % m_frames_per_step < 0 ? 1 : 0);
  return ((step % steps) + steps) % steps;
}

std::uint16_t ScrollingWords::WordAt(int player, std::int64_t frame) const {
  return m_steps[static_cast<std::size_t>(StepOf(frame))][static_cast<std::size_t>(player - 1)];
}

void ScrollingWords::Fill(int player, std::int64_t first, std::span<std::uint16_t> words) const {
  const auto steps = static_cast<std::int64_t>(m_steps.size());
  const auto index = static_cast<std::size_t>(player - 1);
  std::int64_t step = StepOf(first);
  // The frames of the first step that lie at or after `first`.
  const std::int64_t into =
      ((first - m_start) % m_frames_per_step + m_frames_per_step) % m_frames_per_step;
  // `first` may lie inside a step: with 4 frames per step and 3 of them past, 1 is left.
  std::int64_t left = m_frames_per_step - into;
  for (std::size_t at = 0; at < words.size();) {
    const std::size_t count = static_cast<std::size_t>(
        std::min<std::int64_t>(left, static_cast<std::int64_t>(words.size() - at)));
    std::fill_n(words.begin() + static_cast<std::ptrdiff_t>(at), count,
                m_steps[static_cast<std::size_t>(step)][index]);
    at += count;
    step = step + 1 == steps ? 0 : step + 1;
    // Steps after the first are entered at their beginning and so last in full, unless `words`
    // ends sooner.
    left = m_frames_per_step;
  }
}

}  // namespace padloom
