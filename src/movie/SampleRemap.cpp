#include "movie/SampleRemap.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "movie/ResetScan.h"
#include "movie/SmvFormat.h"

// On x86 processors with SSSE3 (nearly all of them; asked at run time, as the build assumes only
// what every x86-64 has), one byte shuffle instruction turns a source sample into the copy's,
// zeros included, where plain moves take one move per run of words.
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#include <tmmintrin.h>
#define PADLOOM_HAS_SSSE3_SHUFFLE 1
#else
#define PADLOOM_HAS_SSSE3_SHUFFLE 0
#endif

namespace padloom {
namespace {

constexpr auto kWordSize = static_cast<std::size_t>(smv::kControllerWordSize);
// The bytes that one shuffle step loads and stores.
constexpr std::size_t kStepBytes = 16;
// A shuffle's source byte that stands for a zero.
constexpr std::uint8_t kZeroByte = 0x80;
// The frames whose runs are moved in one go, small enough to stay in the processor's first cache:
// at most 20 KiB of samples each way.
constexpr std::size_t kGatherFrames = 2048;

// Moves (or zeros) the piece of a run in each of `frames` frames; kBytes is the run's size, fixed
// so that each piece is a few plain moves.
template <std::size_t kBytes>
void GatherPieces(bool zeros, const std::uint8_t* from, std::size_t in_stride, std::uint8_t* to,
                  std::size_t out_stride, std::size_t frames) {
  if (zeros) {
    for (std::size_t frame = 0; frame < frames; ++frame, to += out_stride) {
      std::memset(to, 0, kBytes);
    }
    return;
  }
  for (std::size_t frame = 0; frame < frames; ++frame, to += out_stride, from += in_stride) {
    std::memcpy(to, from, kBytes);
  }
}

#if PADLOOM_HAS_SSSE3_SHUFFLE
bool HasShuffle() {
  return __builtin_cpu_supports("ssse3") != 0;
}

// One shuffle step: loads 16 bytes at `from`, stores their shuffle by `control` at `to`, and
// marks in `found` the 16-bit words of them that are 0xFFFF.
__attribute__((target("ssse3"), always_inline)) inline void ShuffleStep(const std::uint8_t* from,
                                                                        std::uint8_t* to,
                                                                        __m128i control,
                                                                        __m128i& found) {
  const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  found = _mm_or_si128(found, _mm_cmpeq_epi16(words, _mm_set1_epi8(-1)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_shuffle_epi8(words, control));
}

// Runs `steps` shuffle steps from `in` to `out`, moving on by `in_step` and `out_step` bytes after
// each. Sets `*all_ones` when a 16-bit word of the bytes loaded is 0xFFFF.
__attribute__((target("ssse3"))) void ShuffleSteps(const std::uint8_t* in, std::size_t in_step,
                                                   std::uint8_t* out, std::size_t out_step,
                                                   std::size_t steps, const std::uint8_t* control,
                                                   bool* all_ones) {
  const __m128i shuffle = _mm_loadu_si128(reinterpret_cast<const __m128i*>(control));
  __m128i found = _mm_setzero_si128();
  // Four steps a turn, in order: a step's store may spill into the bytes of the next, which then
  // overwrites them.
  std::size_t done = 0;
  for (; done + 4 <= steps; done += 4, in += 4 * in_step, out += 4 * out_step) {
    ShuffleStep(in, out, shuffle, found);
    ShuffleStep(in + in_step, out + out_step, shuffle, found);
    ShuffleStep(in + 2 * in_step, out + 2 * out_step, shuffle, found);
    ShuffleStep(in + 3 * in_step, out + 3 * out_step, shuffle, found);
  }
  for (; done < steps; ++done, in += in_step, out += out_step) {
    ShuffleStep(in, out, shuffle, found);
  }
  *all_ones = _mm_movemask_epi8(found) != 0;
}
#else
bool HasShuffle() {
  return false;
}

void ShuffleSteps(const std::uint8_t*, std::size_t, std::uint8_t*, std::size_t, std::size_t,
                  const std::uint8_t*, bool* all_ones) {
  *all_ones = false;
}
#endif

}  // namespace

SampleRemap::SampleRemap(const PlayerSet& present, const PlayerSet& kept, Method method) {
  // The source's word of each of the copy's words, in slot order; none for an added player.
  std::array<std::optional<std::size_t>, kPlayers> source_words{};
  std::size_t old_count = 0;
  std::size_t new_count = 0;
  for (std::size_t player = 0; player < kept.size(); ++player) {
    if (kept[player]) {
      if (present[player]) {
        source_words[new_count] = old_count;
      }
      ++new_count;
    }
    old_count += present[player] ? 1 : 0;
  }
  m_in_sample = kWordSize * old_count;
  m_out_sample = kWordSize * new_count;

  for (std::size_t word = 0; word < new_count; ++word) {
    const std::optional<std::size_t> source = source_words[word];
    Run* last = m_run_count > 0 ? &m_runs[m_run_count - 1] : nullptr;
    const bool joins = last != nullptr && last->zeros == !source &&
                       (!source || last->from + last->bytes == kWordSize * *source);
    if (joins) {
      last->bytes += kWordSize;
    } else {
      m_runs[m_run_count++] = {kWordSize * word, !source, source ? kWordSize * *source : 0,
                               kWordSize};
    }
  }

  if (method != Method::kFastest || m_in_sample == 0 || m_out_sample == 0 || !HasShuffle()) {
    return;
  }
  // As many whole frames as fit in a step both ways: one for five players, eight for one.
  m_step_frames = kStepBytes / std::max(m_in_sample, m_out_sample);
  m_shuffle.fill(kZeroByte);
  for (std::size_t at = 0; at < m_step_frames * m_out_sample; ++at) {
    const std::size_t frame = at / m_out_sample;
    const std::size_t byte = at % m_out_sample;
    if (const std::optional<std::size_t> source = source_words[byte / kWordSize]) {
      m_shuffle[at] =
          static_cast<std::uint8_t>(frame * m_in_sample + kWordSize * *source + byte % kWordSize);
    }
  }
}

bool SampleRemap::Apply(std::span<const std::uint8_t> in, std::span<std::uint8_t> out,
                        std::size_t frames) const {
  if (m_in_sample == 0) {
    // A source of no players: every word of the copy is an added player's 0.
    std::memset(out.data(), 0, frames * m_out_sample);
    return false;
  }
  bool all_ones = false;
  const std::size_t shuffled = Shuffle(in.data(), out.data(), frames, &all_ones);
  const std::size_t rest = frames - shuffled;
  GatherRuns(in.data() + shuffled * m_in_sample, out.data() + shuffled * m_out_sample, rest);
  return all_ones || MayHoldReset(in.subspan(shuffled * m_in_sample, rest * m_in_sample));
}

std::size_t SampleRemap::Shuffle(const std::uint8_t* in, std::uint8_t* out, std::size_t frames,
                                 bool* all_ones) const {
  *all_ones = false;
  const std::size_t in_bytes = frames * m_in_sample;
  const std::size_t out_bytes = frames * m_out_sample;
  if (m_step_frames == 0 || in_bytes < kStepBytes || out_bytes < kStepBytes) {
    return 0;
  }
  // Every step loads and stores its 16 bytes inside the frames: the last one starts at the last
  // frame from which 16 bytes reach no further than the end, both ways. The frames after the
  // steps' whole frames are left to the runs.
  const std::size_t last_start =
      std::min((in_bytes - kStepBytes) / m_in_sample, (out_bytes - kStepBytes) / m_out_sample);
  const std::size_t steps = last_start / m_step_frames + 1;
  ShuffleSteps(in, m_step_frames * m_in_sample, out, m_step_frames * m_out_sample, steps,
               m_shuffle.data(), all_ones);
  return steps * m_step_frames;
}

void SampleRemap::GatherRuns(const std::uint8_t* in, std::uint8_t* out, std::size_t frames) const {
  // Run by run down a group of frames: each pass moves pieces of one size at two fixed strides.
  for (std::size_t group = 0; group < frames; group += kGatherFrames) {
    const std::size_t count = std::min(frames - group, kGatherFrames);
    for (std::size_t index = 0; index < m_run_count; ++index) {
      const Run& run = m_runs[index];
      const std::uint8_t* from = in + group * m_in_sample + run.from;
      std::uint8_t* to = out + group * m_out_sample + run.to;
      switch (run.bytes) {
        case 2:
          GatherPieces<2>(run.zeros, from, m_in_sample, to, m_out_sample, count);
          break;
        case 4:
          GatherPieces<4>(run.zeros, from, m_in_sample, to, m_out_sample, count);
          break;
        case 6:
          GatherPieces<6>(run.zeros, from, m_in_sample, to, m_out_sample, count);
          break;
        case 8:
          GatherPieces<8>(run.zeros, from, m_in_sample, to, m_out_sample, count);
          break;
        default:
          GatherPieces<10>(run.zeros, from, m_in_sample, to, m_out_sample, count);
          break;
      }
    }
  }
}

}  // namespace padloom
