#include <gtest/gtest.h>

#include <cstdint>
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

}  // namespace
}  // namespace padloom
