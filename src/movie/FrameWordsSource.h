#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "grid/WordSource.h"
#include "movie/FrameWords.h"

namespace padloom {

// The words of a run of frames as a source that Insert writes from frame `at` of a movie on:
// frame `at + i` gets frame i of the run, a reset frame of the run 0xFFFF for every player and a
// whole reset sample in the movie. Holds a reference: `words` must outlive the source.
class FrameWordsSource final : public WordSource {
 public:
  FrameWordsSource(const FrameWords& words, std::int64_t at);

  PlayerSet players() const override { return m_words.players; }
  std::uint16_t WordAt(int player, std::int64_t frame) const override;
  // Copies a player's words of a span of frames, then puts 0xFFFF on the resets among them.
  void Fill(int player, std::int64_t first, std::span<std::uint16_t> words) const override;
  std::span<const std::int64_t> ResetFrames() const override { return m_resets; }

 private:
  // The index of `player` among the run's players.
  std::size_t IndexOf(int player) const;

  const FrameWords& m_words;
  std::int64_t m_at;
  std::size_t m_count;
  std::vector<std::int64_t> m_resets;  // the run's resets as frames of the movie
};

}  // namespace padloom
