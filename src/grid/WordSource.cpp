/*
 * Supplies the default Fill, which asks WordAt frame by frame, and the constant source, which
 * ignores the frame and fills a span with one value.
 */
#include "grid/WordSource.h"

#include <algorithm>

namespace padloom {

void WordSource::Fill(int player, std::int64_t first, std::span<std::uint16_t> words) const {
  for (std::size_t at = 0; at < words.size(); ++at) {
    words[at] = WordAt(player, first + static_cast<std::int64_t>(at));
  }
}

std::uint16_t ConstantWords::WordAt(int player, std::int64_t /*frame*/) const {
  // A player outside 1 to kPlayers makes at() throw.
  return m_words.at(static_cast<std::size_t>(player - 1));
}

void ConstantWords::Fill(int player, std::int64_t /*first*/, std::span<std::uint16_t> words) const {
  std::fill(words.begin(), words.end(), m_words.at(static_cast<std::size_t>(player - 1)));
}

}  // namespace padloom
