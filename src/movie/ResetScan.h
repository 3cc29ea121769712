#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace padloom {

// True when `samples`, a run of whole samples, holds a 16-bit word of 0xFFFF at an even offset:
// only then can a sample in it be a console reset or become one. Reads every byte once, a machine
// word at a time.
bool MayHoldReset(std::span<const std::uint8_t> samples);

// True when `sample` holds at least one word and every one of its bytes is 0xFF: a console reset.
// Tests eight bytes at a time, inline, as bulk loops call it for every sample.
inline bool IsResetSample(std::span<const std::uint8_t> sample) {
  constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};
  const std::size_t size = sample.size();
  if (size < 2) {
    return false;
  }
  std::uint64_t all = kAllOnes;
  std::size_t at = 0;
  for (; at + sizeof all <= size; at += sizeof all) {
    std::uint64_t piece;
    std::memcpy(&piece, sample.data() + at, sizeof piece);
    all &= piece;
  }
  for (; at < size; ++at) {
    all &= kAllOnes << 8 | sample[at];
  }
  return all == kAllOnes;
}

// A machine word read from `bytes`, which need not be aligned.
template <typename Word>
Word LoadAt(const std::uint8_t* bytes) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// 1 when the sample of `kSize` bytes (2 to 10, even) at `bytes` is a console reset, else 0: the
// sample read as one to three machine words, for loops that test every sample of a block.
template <std::size_t kSize>
std::int64_t ResetsAt(const std::uint8_t* bytes) {
  if constexpr (kSize == 2) {
    return LoadAt<std::uint16_t>(bytes) == 0xFFFF;
  } else if constexpr (kSize == 4) {
    return LoadAt<std::uint32_t>(bytes) == ~std::uint32_t{0};
  } else if constexpr (kSize == 6) {
    return (LoadAt<std::uint32_t>(bytes) & (LoadAt<std::uint16_t>(bytes + 4) | 0xFFFF0000u)) ==
           ~std::uint32_t{0};
  } else if constexpr (kSize == 8) {
    return LoadAt<std::uint64_t>(bytes) == ~std::uint64_t{0};
  } else {
    static_assert(kSize == 10);
    return (LoadAt<std::uint64_t>(bytes) &
            (LoadAt<std::uint16_t>(bytes + 8) | 0xFFFFFFFFFFFF0000ull)) == ~std::uint64_t{0};
  }
}

// What CountResets found.
struct ResetCount {
  std::int64_t count = 0;  // how many samples are resets
  std::int64_t first = 0;  // the index of the first of them; 0 when there is none
};

// Counts the console resets among the whole samples of `sample_size` bytes (2 or more) that
// `samples` holds, a trailing part-sample ignored. Passes a span without an all-ones word at once,
// and tests each sample a machine word at a time otherwise.
ResetCount CountResets(std::span<const std::uint8_t> samples, std::size_t sample_size);

// Lists at `list` the indices of the console resets among the whole samples of `sample_size`
// bytes that `samples` holds, ascending, and gives how many; `list` has room for one index per
// sample. Tests each sample a machine word at a time, without a branch.
std::size_t ListResets(std::span<const std::uint8_t> samples, std::size_t sample_size,
                       std::uint32_t* list);

}  // namespace padloom
