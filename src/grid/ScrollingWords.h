#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "grid/PlayerSet.h"
#include "grid/WordSource.h"

namespace padloom {

// A message laid out as one strip of columns: character k (k = 1 at the left) in strip columns
// 4k - 3 to 4k - 1, then one blank column.
struct TextStrip {
  // The columns from strip column 1 on; bit p - 1 of each is player p's cell.
  std::vector<std::uint8_t> columns;

  // The characters the strip holds, n: it is 4n columns wide.
  int characters() const { return static_cast<int>(columns.size() / kAdvance); }

  // The columns one character takes, its blank one included.
  static constexpr int kAdvance = 4;
  // The most characters a message may have.
  static constexpr int kMaxCharacters = 255;
};

// A strip of `characters` characters (1 to TextStrip::kMaxCharacters), all blank.
TextStrip BlankStrip(int characters);

// The strip scrolling through the grid's 15 columns from right to left: at step t = 0, 1, 2, ...
// grid column c shows strip column t + c - 15 (blank outside 1 to 4n - 1), so the text enters at
// the right, crosses and leaves at the left; each step lasts `frames_per_step` frames, the first
// begins at frame `start`, and after the last of the 4n + 14 steps the strip starts again.
class ScrollingWords final : public WordSource {
 public:
  // `strip` holds at least one character; `frames_per_step` is at least 1.
  ScrollingWords(const PlayerSet& players, const TextStrip& strip, std::int64_t frames_per_step,
                 std::int64_t start);

  // The steps of one pass of a strip of `characters` characters.
  static std::int64_t StepsOf(int characters) {
    return TextStrip::kAdvance * std::int64_t{characters} + 14;
  }

  PlayerSet players() const override { return m_players; }
  std::uint16_t WordAt(int player, std::int64_t frame) const override;
  void Fill(int player, std::int64_t first, std::span<std::uint16_t> words) const override;

 private:
  // The step that frame `frame` shows.
  std::int64_t StepOf(std::int64_t frame) const;

  PlayerSet m_players;
  std::int64_t m_frames_per_step;
  std::int64_t m_start;
  // Each player's word at each step of a pass.
  std::vector<std::array<std::uint16_t, kPlayers>> m_steps;
};

}  // namespace padloom
