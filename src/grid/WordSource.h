#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "grid/PlayerSet.h"

namespace padloom {

// What an edit writes: each player's controller word for each frame. Insert asks it for the words
// of the players it gives and the movie holds, a span of frames at a time.
class WordSource {
 public:
  virtual ~WordSource() = default;
  // The players the source gives words for, index player - 1.
  virtual PlayerSet players() const = 0;
  // The word of `player` (one of players()) in `frame`.
  virtual std::uint16_t WordAt(int player, std::int64_t frame) const = 0;
  // Fills `words` with the words of `player` in frames `first` on, one per frame. By default one
  // WordAt each; a source that can do better says so here.
  virtual void Fill(int player, std::int64_t first, std::span<std::uint16_t> words) const;
  // True when no word depends on the frame, so that every chunk of a range holds the same words.
  virtual bool constant() const { return false; }
  // The frames, ascending, that the source makes console resets: each goes into the movie as a
  // whole reset sample (every byte 0xFF, the words of players the source lacks too), and its
  // words from WordAt are 0xFFFF. None unless a source says so; a constant source has none.
  virtual std::span<const std::int64_t> ResetFrames() const { return {}; }
};

// The same word for a player in every frame: the picture of the grid, one row per player.
class ConstantWords final : public WordSource {
 public:
  ConstantWords() = default;
  // Gives `words[p - 1]` for each player p of `players`.
  ConstantWords(const PlayerSet& players, const std::array<std::uint16_t, kPlayers>& words)
      : m_players(players), m_words(words) {}

  PlayerSet players() const override { return m_players; }
  std::uint16_t WordAt(int player, std::int64_t frame) const override;
  void Fill(int player, std::int64_t first, std::span<std::uint16_t> words) const override;
  bool constant() const override { return true; }

 private:
  PlayerSet m_players{};
  std::array<std::uint16_t, kPlayers> m_words{};
};

}  // namespace padloom
