/*
 * Finds console resets, samples whose bytes are all 0xFF, in packed controller data. CountResets
 * first lets MayHoldReset rule out a span with no all-ones word, then counts; ListResets goes
 * straight to the samples. Both send the even sizes from 2 to 10 to templates whose fixed size
 * lets ResetsAt compare whole words, and other sizes to a loop over IsResetSample.
 */
#include "movie/ResetScan.h"

#include <algorithm>
#include <cstring>

namespace padloom {
namespace {

constexpr std::uint16_t kAllOnes = 0xFFFF;  // the same in either byte order
// Words are tested in runs of this many bytes, one branch per run, so that the compiler can test
// many at once.
constexpr std::size_t kRun = 256;
// Samples are counted in blocks of this many, branch-free inside a block, so that only a block
// that holds the first reset is looked at sample by sample.
constexpr std::size_t kBlockSamples = 64;

template <std::size_t kSize>
ResetCount CountFixed(const std::uint8_t* bytes, std::size_t samples) {
  ResetCount found;
  for (std::size_t block = 0; block < samples; block += kBlockSamples) {
    const std::size_t end = std::min(samples, block + kBlockSamples);
    std::int64_t count = 0;
    for (std::size_t at = block; at < end; ++at) {
      count += ResetsAt<kSize>(bytes + at * kSize);
    }
    // Taken once at most, in the first block with a hit. With 130 samples and the first reset at
    // 70, block 64 to 127 counts it and the walk goes from 64 to 70.
    if (count > 0 && found.count == 0) {
      std::size_t at = block;
      // Needs no bound: a count above 0 proves a reset lies in this block.
      while (ResetsAt<kSize>(bytes + at * kSize) == 0) {
        ++at;
      }
      found.first = static_cast<std::int64_t>(at);
    }
    found.count += count;
  }
  return found;
}

ResetCount CountAnySize(const std::uint8_t* bytes, std::size_t samples, std::size_t size) {
  ResetCount found;
  for (std::size_t at = 0; at < samples; ++at) {
    if (IsResetSample(std::span<const std::uint8_t>(bytes + at * size, size))) {
      if (found.count++ == 0) {
        found.first = static_cast<std::int64_t>(at);
      }
    }
  }
  return found;
}

template <std::size_t kSize>
std::size_t ListFixed(const std::uint8_t* bytes, std::size_t samples, std::uint32_t* list) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < samples; ++at) {
    // Written for every sample but kept only when count moves on. Resets at 1 and 3 of four
    // samples: slot 0 gets 0, then 1; slot 1 gets 2, then 3. As count never exceeds at, one slot
    // per sample is enough, though slots past the returned count may hold leftovers.
    list[count] = static_cast<std::uint32_t>(at);
    count += static_cast<std::size_t>(ResetsAt<kSize>(bytes + at * kSize));
  }
  return count;
}

}  // namespace

bool MayHoldReset(std::span<const std::uint8_t> samples) {
  const std::uint8_t* bytes = samples.data();
  const std::size_t size = samples.size();
  std::size_t at = 0;
  for (; at + kRun <= size; at += kRun) {
    std::uint16_t found = 0;
    for (std::size_t word = 0; word < kRun; word += 2) {
      const auto value = LoadAt<std::uint16_t>(bytes + at + word);
      // Gathers the run's hits without leaving early, which keeps the inner loop free of branches.
      found = static_cast<std::uint16_t>(found | (value == kAllOnes ? 1 : 0));
    }
    if (found != 0) {
      return true;
    }
  }
  // The tail shorter than a run; an odd last byte forms no word and is passed over.
  for (; at + 2 <= size; at += 2) {
    if (bytes[at] == 0xFF && bytes[at + 1] == 0xFF) {
      return true;
    }
  }
  return false;
}

ResetCount CountResets(std::span<const std::uint8_t> samples, std::size_t sample_size) {
  // The size test comes first and also keeps 0 from the division below.
  if (sample_size < 2 || !MayHoldReset(samples)) {
    return {};
  }
  const std::size_t count = samples.size() / sample_size;
  const std::uint8_t* bytes = samples.data();
  switch (sample_size) {
    case 2:
      return CountFixed<2>(bytes, count);
    case 4:
      return CountFixed<4>(bytes, count);
    case 6:
      return CountFixed<6>(bytes, count);
    case 8:
      return CountFixed<8>(bytes, count);
    case 10:
      return CountFixed<10>(bytes, count);
    default:
      return CountAnySize(bytes, count, sample_size);
  }
}

std::size_t ListResets(std::span<const std::uint8_t> samples, std::size_t sample_size,
                       std::uint32_t* list) {
  if (sample_size < 2) {
    return 0;
  }
  const std::size_t count = samples.size() / sample_size;
  const std::uint8_t* bytes = samples.data();
  switch (sample_size) {
    case 2:
      return ListFixed<2>(bytes, count, list);
    case 4:
      return ListFixed<4>(bytes, count, list);
    case 6:
      return ListFixed<6>(bytes, count, list);
    case 8:
      return ListFixed<8>(bytes, count, list);
    case 10:
      return ListFixed<10>(bytes, count, list);
    default:
      break;
  }
  // Other sizes store an index only on a hit, so nothing is written past the count.
  std::size_t listed = 0;
  for (std::size_t at = 0; at < count; ++at) {
    if (IsResetSample(samples.subspan(at * sample_size, sample_size))) {
      list[listed++] = static_cast<std::uint32_t>(at);
    }
  }
  return listed;
}

}  // namespace padloom
