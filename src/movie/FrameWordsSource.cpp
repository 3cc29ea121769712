/*
 * Serves the words of a run under the movie's frame numbers, one at a time or a span for one
 * player. Both ways let a reset win over the word stored for its frame, and both rely on the run's
 * resets being in ascending order.
 */
#include "movie/FrameWordsSource.h"

#include <algorithm>

namespace padloom {
namespace {

constexpr std::uint16_t kResetWord = 0xFFFF;

}  // namespace

FrameWordsSource::FrameWordsSource(const FrameWords& words, std::int64_t at)
    : m_words(words), m_at(at), m_count(static_cast<std::size_t>(CountOf(words.players))) {
  m_resets.reserve(words.resets.size());
  for (const std::int64_t frame : words.resets) {
    // Adding the same `at` to each keeps the ascending order that the search in Fill needs.
    m_resets.push_back(at + frame);
  }
}

std::size_t FrameWordsSource::IndexOf(int player) const {
  std::size_t index = 0;
  for (int before = 1; before < player; ++before) {
    // In a run of players 1 and 3, player 3 gets index 1, as only player 1 counts before it.
    index += m_words.players[static_cast<std::size_t>(before - 1)] ? 1 : 0;
  }
  return index;
}

std::uint16_t FrameWordsSource::WordAt(int player, std::int64_t frame) const {
  const std::int64_t run_frame = frame - m_at;
  if (std::binary_search(m_words.resets.begin(), m_words.resets.end(), run_frame)) {
    return kResetWord;
  }
  return m_words.words[static_cast<std::size_t>(run_frame) * m_count + IndexOf(player)];
}

void FrameWordsSource::Fill(int player, std::int64_t first, std::span<std::uint16_t> words) const {
  const std::size_t index = IndexOf(player);
  const auto run_first = static_cast<std::size_t>(first - m_at);
  const std::uint16_t* from = m_words.words.data() + run_first * m_count + index;
  for (std::size_t frame = 0; frame < words.size(); ++frame, from += m_count) {
    words[frame] = *from;
  }
  const auto end = static_cast<std::int64_t>(first + static_cast<std::int64_t>(words.size()));
  for (auto it = std::lower_bound(m_resets.begin(), m_resets.end(), first);
       it != m_resets.end() && *it < end; ++it) {
    // For a run placed at 100 with a reset in its frame 5, a span from frame 103 gets the reset
    // word at index 105 - 103 = 2.
    words[static_cast<std::size_t>(*it - first)] = kResetWord;
  }
}

}  // namespace padloom
