#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <ostream>
#include <vector>

#include "grid/ControllerWord.h"
#include "grid/PatternGrid.h"
#include "grid/ScrollingWords.h"

namespace padloom {
namespace {

// A strip of `characters` characters whose drawn columns each hold a different set of players,
// so that a column shown in the wrong place shows.
TextStrip MarkedStrip(int characters) {
  TextStrip strip = BlankStrip(characters);
  for (std::size_t column = 0; column < strip.columns.size(); ++column) {
    if (column % TextStrip::kAdvance != TextStrip::kAdvance - 1) {
      strip.columns[column] = static_cast<std::uint8_t>(column % 31 + 1);
    }
  }
  return strip;
}

// The window of 15 columns as a marquee moves it: it starts blank, and each step moves every
// column one place left and brings the strip's next column (blank past its end) in at the right.
class Marquee {
 public:
  explicit Marquee(const TextStrip& strip) : m_strip(&strip), m_window(15, 0) {}
  void Step() {
    m_window.pop_front();
    m_window.push_back(m_next < m_strip->columns.size() ? m_strip->columns[m_next] : 0);
    ++m_next;
  }
  std::uint16_t WordOf(int player) const {
    std::uint16_t word = 0;
    for (int column = 1; column <= 15; ++column) {
      if (HasPlayer(m_window[static_cast<std::size_t>(column - 1)], player)) {
        word = static_cast<std::uint16_t>(word | ColumnBit(column));
      }
    }
    return word;
  }

 private:
  const TextStrip* m_strip;
  std::deque<std::uint8_t> m_window;
  std::size_t m_next = 0;
};

struct ScrollCase {
  const char* name;
  int characters;
  std::int64_t frames_per_step;
  std::int64_t start;
};

void PrintTo(const ScrollCase& row, std::ostream* out) {
  *out << row.name;
}

const ScrollCase kScrollCases[] = {
    {"OneCharacterEveryFrame", 1, 1, 0},
    {"TwoCharactersEveryThirdFrame", 2, 3, 100},
    {"FourCharactersSevenFramesAStep", 4, 7, 5},
    {"TheLongestMessage", TextStrip::kMaxCharacters, 2, 1'000'000},
};

class ScrollingWordsTest : public ::testing::TestWithParam<ScrollCase> {};

// Two passes and a bit, frame by frame: each step, and the pass that starts again after the last,
// as the marquee shows them.
TEST_P(ScrollingWordsTest, EachFrameShowsTheMarqueeOfItsStepAndThePassRepeats) {
  const ScrollCase& row = GetParam();
  const TextStrip strip = MarkedStrip(row.characters);
  const PlayerSet players{true, true, true, true, true};
  const ScrollingWords words(players, strip, row.frames_per_step, row.start);
  const std::int64_t steps = ScrollingWords::StepsOf(row.characters);
  ASSERT_EQ(steps, 4 * row.characters + 14);

  Marquee marquee(strip);
  std::int64_t frame = row.start;
  for (std::int64_t step = 0; step < 2 * steps + 3; ++step) {
    if (step % steps == 0) {
      marquee = Marquee(strip);
    }
    for (std::int64_t i = 0; i < row.frames_per_step; ++i, ++frame) {
      for (int player = 1; player <= kPlayers; ++player) {
        ASSERT_EQ(words.WordAt(player, frame), marquee.WordOf(player))
            << "step " << step << ", frame " << frame << ", player " << player;
      }
    }
    marquee.Step();
  }
  // Fill gives the same words from any frame on, whether it begins at a step's start or inside.
  for (const std::int64_t first : {row.start, row.start + 1, row.start + row.frames_per_step - 1,
                                   row.start + steps * row.frames_per_step - 2}) {
    std::vector<std::uint16_t> filled(
        static_cast<std::size_t>(3 * steps * row.frames_per_step / 2));
    words.Fill(3, first, filled);
    for (std::size_t at = 0; at < filled.size(); ++at) {
      ASSERT_EQ(filled[at], words.WordAt(3, first + static_cast<std::int64_t>(at)))
          << "Fill from " << first << ", frame " << at;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scroll, ScrollingWordsTest, ::testing::ValuesIn(kScrollCases),
                         [](const ::testing::TestParamInfo<ScrollCase>& info) {
                           return info.param.name;
                         });

// The text enters at the right, crosses and leaves at the left: the steps where the first column
// of a one-character strip shows in grid columns 15, 1 and nowhere.
TEST(ScrollingWords, TheFirstColumnEntersAtTheRightAndLeavesAtTheLeft) {
  TextStrip strip = BlankStrip(1);
  strip.columns[0] = 0x01;  // player 1's cell in strip column 1 only
  const ScrollingWords words({true, false, false, false, false}, strip, 1, 0);
  EXPECT_EQ(words.WordAt(1, 0), 0) << "step 0 shows nothing";
  EXPECT_EQ(words.WordAt(1, 1), ColumnBit(15));
  EXPECT_EQ(words.WordAt(1, 8), ColumnBit(8));
  EXPECT_EQ(words.WordAt(1, 15), ColumnBit(1));
  EXPECT_EQ(words.WordAt(1, 16), 0) << "gone past the left edge";
  EXPECT_EQ(words.WordAt(1, 17), 0) << "the last step of the pass";
  EXPECT_EQ(words.WordAt(1, 18), 0) << "the next pass begins blank";
  EXPECT_EQ(words.WordAt(1, 19), ColumnBit(15));
  EXPECT_FALSE(words.constant());
}

}  // namespace
}  // namespace padloom
