// Where a word lies in a long movie: the frame times the players held passes 2^31 and 2^32 words
// long before the largest frame count, so every step of the position is taken in 64 bits.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "grid/PlayerSet.h"
#include "movie/MovieLayout.h"
#include "movie/SmvFormat.h"

namespace padloom {
namespace {

struct PositionCase {
  const char* name;
  std::int64_t controller_offset;  // 1-based
  int controllers;                 // players 1 to `controllers` held
  std::int64_t frame;
  std::int64_t slot;
  // Worked out by hand: offset + 2 * (frame * controllers + slot), and with slot 0 for the sample.
  std::int64_t word_position;
  std::int64_t sample_position;
};

void PrintTo(const PositionCase& row, std::ostream* out) {
  *out << row.name;
}

constexpr std::int64_t kLastFrame = 2'147'483'647;  // the largest frame count a header holds

const PositionCase kPositionCases[] = {
    // 2 * (2^30 + 1) = 2^31 + 2 words before the frame: past int, inside 32 unsigned bits.
    {"WordsPast2To31", 65, 2, 1'073'741'825, 1, 4'294'967'367, 4'294'967'365},
    {"TwoPlayersInTheLastFrame", 65, 2, kLastFrame, 1, 8'589'934'655, 8'589'934'653},
    // 5 * 10^9 words: past 32 bits as well.
    {"WordsPast2To32", 65, 5, 1'000'000'000, 4, 10'000'000'073, 10'000'000'065},
    {"FivePlayersInTheLastFrame", 65, 5, kLastFrame, 4, 21'474'836'543, 21'474'836'535},
    // The words fit an int, their bytes do not.
    {"BytesPast2To31", 1, 1, kLastFrame, 0, 4'294'967'295, 4'294'967'295},
};

PlayerSet FirstPlayers(int count) {
  PlayerSet players{};
  for (int player = 0; player < count; ++player) {
    players[static_cast<std::size_t>(player)] = true;
  }
  return players;
}

class WordPositionTest : public ::testing::TestWithParam<PositionCase> {};

TEST_P(WordPositionTest, WordPositionIsTakenIn64Bits) {
  const PositionCase& row = GetParam();
  EXPECT_EQ(smv::WordPosition(row.controller_offset, row.controllers, row.frame, row.slot),
            row.word_position);
}

TEST_P(WordPositionTest, SamplePositionIsTakenIn64Bits) {
  const PositionCase& row = GetParam();
  const MovieLayout layout =
      LayoutFor(row.controller_offset, kLastFrame, FirstPlayers(row.controllers));
  ASSERT_EQ(layout.ControllerCount, row.controllers);
  EXPECT_EQ(layout.SamplePosition(row.frame), row.sample_position);
}

INSTANTIATE_TEST_SUITE_P(LongMovies, WordPositionTest, ::testing::ValuesIn(kPositionCases),
                         [](const ::testing::TestParamInfo<PositionCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace padloom
