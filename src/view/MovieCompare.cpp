#include "view/MovieCompare.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "movie/ResetScan.h"
#include "movie/SmvFormat.h"
#include "view/MovieSpanRead.h"

namespace padloom {
namespace {

// Frames whose bytes are compared in one memcmp before they are looked at one by one: small
// enough that a single changed word costs little, large enough that equal input is one call.
constexpr std::size_t kBlockBytes = 4096;

std::uint16_t WordAt(const std::uint8_t* sample, int slot) {
  return static_cast<std::uint16_t>(sample[2 * slot] | (unsigned{sample[2 * slot + 1]} << 8));
}

// Collects the differing frames, in ascending order, into stretches.
class Stretches {
 public:
  Stretches(InputComparison& result, std::size_t cap) : m_result(result), m_cap(cap) {}

  // Frames `first` to `last` differ in the ways `how` has (its frames are ignored).
  void Add(std::int64_t first, std::int64_t last, const DifferingStretch& how) {
    if (!m_open || first != m_open->frames.last + 1) {
      Close();
      m_open = DifferingStretch{};
      m_open->frames.first = first;
      ++m_result.stretch_count;
      if (!m_result.first_difference) {
        m_result.first_difference = first;
      }
    }
    DifferingStretch& open = *m_open;
    open.frames.last = last;
    for (std::size_t player = 0; player < open.players.size(); ++player) {
      open.players[player] = open.players[player] || how.players[player];
    }
    open.resets = open.resets || how.resets;
    open.only_first = open.only_first || how.only_first;
    open.only_second = open.only_second || how.only_second;
    m_result.differing_frames += last - first + 1;
  }

  // Ends the stretch being collected: it is kept while fewer than the cap are.
  void Close() {
    if (m_open && m_result.stretches.size() < m_cap) {
      m_result.stretches.push_back(*m_open);
    }
    m_open.reset();
  }

 private:
  InputComparison& m_result;
  std::size_t m_cap;
  std::optional<DifferingStretch> m_open;
};

// Compares the samples of frames both movies hold, a chunk at a time.
class SampleCompare {
 public:
  SampleCompare(const InputLayout& first, const InputLayout& second, Stretches& stretches)
      : m_first(first), m_second(second), m_stretches(stretches) {
    m_same_layout = first.players == second.players;
    for (int player = 1; player <= kPlayers; ++player) {
      const auto index = static_cast<std::size_t>(player - 1);
      m_slots[index] = {first.SlotOf(player), second.SlotOf(player)};
    }
  }

  // Frames `begin` to `begin + count - 1`, whose samples lie one after another in `a` and `b`.
  void Compare(std::int64_t begin, std::int64_t count, const std::uint8_t* a,
               const std::uint8_t* b) {
    const auto size_a = static_cast<std::size_t>(m_first.SampleSize());
    const auto size_b = static_cast<std::size_t>(m_second.SampleSize());
    if (m_same_layout &&
        (size_a == 0 || std::memcmp(a, b, size_a * static_cast<std::size_t>(count)) == 0)) {
      return;
    }
    const std::int64_t block = static_cast<std::int64_t>(
        std::max<std::size_t>(1, kBlockBytes / std::max({size_a, size_b, std::size_t{1}})));
    for (std::int64_t done = 0; done < count; done += block) {
      const std::int64_t frames = std::min(block, count - done);
      const std::uint8_t* block_a = a + size_a * static_cast<std::size_t>(done);
      const std::uint8_t* block_b = b + size_b * static_cast<std::size_t>(done);
      if (m_same_layout) {
        if (std::memcmp(block_a, block_b, size_a * static_cast<std::size_t>(frames)) != 0) {
          CompareFrames(begin + done, frames, block_a, block_b);
        }
      } else {
        CompareFrames(begin + done, frames, block_a, block_b);
      }
    }
  }

 private:
  void CompareFrames(std::int64_t begin, std::int64_t count, const std::uint8_t* a,
                     const std::uint8_t* b) {
    const auto size_a = static_cast<std::size_t>(m_first.SampleSize());
    const auto size_b = static_cast<std::size_t>(m_second.SampleSize());
    // A reset needs a word of all ones; a block without one holds none, so most frames are not
    // tested for a reset at all.
    const bool resets_a = MayHoldReset({a, size_a * static_cast<std::size_t>(count)});
    const bool resets_b = MayHoldReset({b, size_b * static_cast<std::size_t>(count)});
    for (std::int64_t frame = 0; frame < count; ++frame) {
      const std::uint8_t* sample_a = a + size_a * static_cast<std::size_t>(frame);
      const std::uint8_t* sample_b = b + size_b * static_cast<std::size_t>(frame);
      if (m_same_layout && std::memcmp(sample_a, sample_b, size_a) == 0) {
        continue;
      }
      const bool reset_a = resets_a && IsResetSample({sample_a, size_a});
      const bool reset_b = resets_b && IsResetSample({sample_b, size_b});
      DifferingStretch how;
      if (reset_a || reset_b) {
        if (reset_a == reset_b) {
          continue;
        }
        how.resets = true;
      } else {
        bool differs = false;
        for (std::size_t player = 0; player < m_slots.size(); ++player) {
          const auto [slot_a, slot_b] = m_slots[player];
          const std::uint16_t word_a = slot_a < 0 ? 0 : WordAt(sample_a, slot_a);
          const std::uint16_t word_b = slot_b < 0 ? 0 : WordAt(sample_b, slot_b);
          if (word_a != word_b) {
            how.players[player] = true;
            differs = true;
          }
        }
        if (!differs) {
          continue;
        }
      }
      m_stretches.Add(begin + frame, begin + frame, how);
    }
  }

  const InputLayout& m_first;
  const InputLayout& m_second;
  Stretches& m_stretches;
  bool m_same_layout = false;
  std::array<std::pair<int, int>, kPlayers> m_slots{};  // each player's slot in each movie, or -1
};

// One movie's side of the comparison: reads its samples a chunk at a time and notices where its
// file ends.
class Side {
 public:
  Side(const InputSource& source, std::size_t window)
      : m_source(source),
        m_held(source.layout.Frames()),
        m_buffer(static_cast<std::size_t>(source.layout.SampleSize()) * window) {}

  // Reads the samples of frames `begin` to `begin + count - 1` that the movie holds into the
  // buffer; `*held` is how many it holds from `begin` on. 0 or the file error of the read.
  int Read(std::int64_t begin, std::int64_t count, std::int64_t* held) {
    *held = std::clamp<std::int64_t>(m_held - begin, 0, count);
    const std::int64_t size = m_source.layout.SampleSize();
    if (*held == 0 || size == 0) {
      return 0;
    }
    const std::span<std::uint8_t> span(m_buffer.data(), static_cast<std::size_t>(*held * size));
    std::size_t done = 0;
    if (const int error = m_source.read(m_source.layout.SamplePosition(begin), span, &done);
        error != 0) {
      return error;
    }
    const auto whole = static_cast<std::int64_t>(done) / size;
    if (whole < *held) {
      // The file ends inside these frames: every later frame is missing too.
      m_held = begin + whole;
      *held = whole;
    }
    return 0;
  }

  const std::uint8_t* data() const { return m_buffer.data(); }

 private:
  const InputSource& m_source;
  std::int64_t m_held;  // the frames the movie holds, as far as its file has been found to reach
  std::vector<std::uint8_t> m_buffer;
};

}  // namespace

InputComparison CompareInput(const InputSource& first, const InputSource& second,
                             const CompareOptions& options, CompareReadError* error) {
  *error = {};
  InputComparison result;
  result.frames = std::max(first.layout.Frames(), second.layout.Frames());
  const auto widest = static_cast<std::size_t>(
      std::max({first.layout.SampleSize(), second.layout.SampleSize(), std::int64_t{1}}));
  const std::size_t window = std::max<std::size_t>(1, options.chunk_bytes / widest);
  Side a(first, window);
  Side b(second, window);
  Stretches stretches(result, options.max_stretches);
  SampleCompare samples(first.layout, second.layout, stretches);
  for (std::int64_t begin = 0; begin < result.frames;) {
    const std::int64_t count = std::min(static_cast<std::int64_t>(window), result.frames - begin);
    std::int64_t held_a = 0;
    std::int64_t held_b = 0;
    if (const int failed = a.Read(begin, count, &held_a); failed != 0) {
      *error = {1, failed};
      break;
    }
    if (const int failed = b.Read(begin, count, &held_b); failed != 0) {
      *error = {2, failed};
      break;
    }
    const std::int64_t both = std::min(held_a, held_b);
    samples.Compare(begin, both, a.data(), b.data());
    if (held_a != held_b) {
      DifferingStretch how;
      how.only_first = held_a > held_b;
      how.only_second = held_b > held_a;
      stretches.Add(begin + both, begin + std::max(held_a, held_b) - 1, how);
    }
    if (held_a == 0 && held_b == 0) {
      // Neither file reaches this far: no later frame is held by either.
      break;
    }
    begin += count;
  }
  stretches.Close();
  return result;
}

MovieComparison CompareMovies(const Movie& first, const Movie& second,
                              const CompareOptions& options) {
  MovieComparison comparison;
  std::vector<HeaderFact> facts_first;
  std::vector<HeaderFact> facts_second;
  if (const int error = ComparedFacts(first, &facts_first); error != 0) {
    comparison.error = {1, error};
    return comparison;
  }
  if (const int error = ComparedFacts(second, &facts_second); error != 0) {
    comparison.error = {2, error};
    return comparison;
  }
  comparison.header = HeaderDifferences(facts_first, facts_second);
  comparison.input =
      CompareInput({first.layout(), MovieSpanRead(first)}, {second.layout(), MovieSpanRead(second)},
                   options, &comparison.error);
  return comparison;
}

}  // namespace padloom
