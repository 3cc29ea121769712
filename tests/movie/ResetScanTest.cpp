#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "movie/ResetScan.h"

namespace padloom {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Words are tested 256 bytes at a time, then the tail word by word: every row puts its 0xFF bytes
// once before, at and after those edges.
TEST(ResetScan, FindsAnAllOnesWordOnlyAtAnEvenOffset) {
  struct Row {
    const char* why;
    std::size_t size;
    std::vector<std::size_t> ff_bytes;  // offsets set to 0xFF; every other byte is 0x7F
    bool may_hold;
  };
  const Row rows[] = {
      {"nothing to scan", 0, {}, false},
      {"one word, all ones", 2, {0, 1}, true},
      {"one word, half ones", 2, {1}, false},
      {"at the start of a run", 600, {0, 1}, true},
      {"at the end of the first run", 600, {254, 255}, true},
      {"straddling two runs, so at an odd offset", 600, {255, 256}, false},
      {"at the start of the second run", 600, {256, 257}, true},
      {"in the tail after two runs", 600, {598, 599}, true},
      {"at the last even offset of a run-sized span", 512, {510, 511}, true},
      {"ones at odd offsets only", 600, {1, 2, 5, 6, 301, 302, 597, 598}, false},
      {"every low byte ones, no high byte", 600, {0, 2, 4, 256, 258, 598}, false},
      {"deep inside the second run", 1000, {300, 301}, true},
  };
  for (const Row& row : rows) {
    Bytes bytes(row.size, 0x7F);
    for (std::size_t at : row.ff_bytes) {
      bytes[at] = 0xFF;
    }
    EXPECT_EQ(MayHoldReset(bytes), row.may_hold) << row.why;
  }
}

TEST(ResetScan, AResetIsASampleOfOnlyAllOnesBytes) {
  EXPECT_TRUE(IsResetSample(Bytes(10, 0xFF)));
  EXPECT_TRUE(IsResetSample(Bytes(2, 0xFF)));
  EXPECT_FALSE(IsResetSample(Bytes{0xFF, 0xFF, 0xFF, 0x7F})) << "one bit short of a reset";
  EXPECT_FALSE(IsResetSample(Bytes{0xFE, 0xFF})) << "one bit short of a reset";
  EXPECT_FALSE(IsResetSample(Bytes{})) << "a movie without controllers has no resets";
}

// Samples are counted in blocks of 64: resets at and beside the block edges, samples that are
// almost resets (one word 0xFFFF among others, or every byte but one 0xFF), for every sample size
// a movie has (one to five players), and a trailing part-sample of 0xFF bytes, which is no sample.
// Listed, they are the same samples.
TEST(ResetScan, CountsAndListsEveryResetSampleAndNamesTheFirst) {
  struct Row {
    const char* why;
    std::vector<std::size_t> resets;     // the samples made all 0xFF
    std::vector<std::size_t> almost;     // samples with their first word 0xFFFF, the rest not
    std::vector<std::size_t> one_short;  // samples all 0xFF but their last byte
    std::int64_t count;
    std::int64_t first;
  };
  const Row rows[] = {
      {"none", {}, {}, {}, 0, 0},
      {"the first sample", {0}, {}, {}, 1, 0},
      {"both sides of a block edge", {63, 64}, {}, {}, 2, 63},
      {"the last sample", {199}, {}, {}, 1, 199},
      {"the first in a later block", {130, 131, 190}, {5, 64}, {}, 3, 130},
      {"almost resets only", {}, {0, 63, 64, 199}, {1, 65, 198}, 0, 0},
      {"among almost resets", {70}, {69, 71}, {72}, 1, 70},
  };
  constexpr std::size_t kSamples = 200;
  for (std::size_t sample = 2; sample <= 10; sample += 2) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.why) + ", samples of " + std::to_string(sample) + " bytes");
      // One byte short of a sample of 0xFF past the last sample: never counted.
      Bytes bytes(kSamples * sample + sample - 1, 0x7F);
      std::fill(bytes.end() - static_cast<std::ptrdiff_t>(sample - 1), bytes.end(), 0xFF);
      for (const std::size_t at : row.resets) {
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at * sample), sample, 0xFF);
      }
      for (const std::size_t at : row.almost) {
        bytes[at * sample] = 0xFF;
        bytes[at * sample + 1] = 0xFF;
      }
      for (const std::size_t at : row.one_short) {
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at * sample), sample - 1, 0xFF);
      }
      const ResetCount found = CountResets(bytes, sample);
      // A sample of one word that is 0xFFFF is a reset: then "almost" is all of it.
      const bool one_word = sample == 2;
      const std::int64_t count =
          row.count + (one_word ? static_cast<std::int64_t>(row.almost.size()) : 0);
      EXPECT_EQ(found.count, count);
      if (!one_word || row.almost.empty()) {
        EXPECT_EQ(found.first, row.first);
      }
      std::vector<std::uint32_t> expected(row.resets.begin(), row.resets.end());
      if (one_word) {
        expected.insert(expected.end(), row.almost.begin(), row.almost.end());
      }
      std::sort(expected.begin(), expected.end());
      std::vector<std::uint32_t> listed(kSamples);
      listed.resize(ListResets(bytes, sample, listed.data()));
      EXPECT_EQ(listed, expected);
    }
  }
}

}  // namespace
}  // namespace padloom
