#include "movie/ResetScan.h"

#include <algorithm>
#include <cstring>

namespace padloom {
namespace {

constexpr std::uint16_t kAllOnes = 0xFFFF;  // the same in either byte order
// Words are tested in runs of this many bytes, one branch per run, so that the compiler can test
// many at once.
constexpr std::size_t kRun = 256;

}  // namespace

bool MayHoldReset(std::span<const std::uint8_t> samples) {
  const std::uint8_t* bytes = samples.data();
  const std::size_t size = samples.size();
  std::size_t at = 0;
  for (; at + kRun <= size; at += kRun) {
    std::uint16_t found = 0;
    for (std::size_t word = 0; word < kRun; word += 2) {
      std::uint16_t value;
      std::memcpy(&value, bytes + at + word, sizeof value);
      found = static_cast<std::uint16_t>(found | (value == kAllOnes ? 1 : 0));
    }
    if (found != 0) {
      return true;
    }
  }
  for (; at + 2 <= size; at += 2) {
    if (bytes[at] == 0xFF && bytes[at + 1] == 0xFF) {
      return true;
    }
  }
  return false;
}

bool IsResetSample(std::span<const std::uint8_t> sample) {
  return sample.size() >= sizeof kAllOnes &&
         std::all_of(sample.begin(), sample.end(), [](std::uint8_t byte) { return byte == 0xFF; });
}

}  // namespace padloom
