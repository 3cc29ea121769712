#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "grid/PlayerSet.h"

namespace padloom {

// How a conversion turns the samples of a movie holding the players `present` into the samples of
// a copy holding `kept`: each of the copy's words is the source's word of the same player, or 0 for
// a player the source lacks. Applied to many frames at once; holds no buffer.
class SampleRemap {
 public:
  // How Apply moves the words.
  enum class Method {
    kFastest,   // the processor's byte shuffle where it has one, otherwise kPortable
    kPortable,  // plain moves of runs of adjacent words, on any processor
  };

  SampleRemap(const PlayerSet& present, const PlayerSet& kept, Method method = Method::kFastest);

  // The bytes of one sample of the source and of the copy.
  std::size_t InSample() const { return m_in_sample; }
  std::size_t OutSample() const { return m_out_sample; }

  // Writes the copy's samples of the `frames` source samples at the start of `in` into the start
  // of `out` (at least frames * InSample() and frames * OutSample() bytes; nothing past them is
  // read or written). True when some 16-bit word of those source samples is 0xFFFF: only then can
  // one of them be a console reset or make one.
  bool Apply(std::span<const std::uint8_t> in, std::span<std::uint8_t> out,
             std::size_t frames) const;

 private:
  // Adjacent words of the copy's sample taken from adjacent words of the source's, or all 0: one
  // piece of `bytes` bytes per frame, at byte `to` of the copy's sample and `from` of the source's.
  struct Run {
    std::size_t to = 0;
    bool zeros = false;
    std::size_t from = 0;
    std::size_t bytes = 0;
  };

  std::size_t Shuffle(const std::uint8_t* in, std::uint8_t* out, std::size_t frames,
                      bool* all_ones) const;
  void GatherRuns(const std::uint8_t* in, std::uint8_t* out, std::size_t frames) const;

  std::size_t m_in_sample = 0;
  std::size_t m_out_sample = 0;
  std::array<Run, kPlayers> m_runs{};
  std::size_t m_run_count = 0;
  // For the byte shuffle: how many whole frames one 16-byte step moves (0: no shuffle), and the
  // source byte of each byte of the step's output (0x80: a zero).
  std::size_t m_step_frames = 0;
  std::array<std::uint8_t, 16> m_shuffle{};
};

}  // namespace padloom
