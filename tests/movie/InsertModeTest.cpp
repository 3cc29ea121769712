// What each mode leaves of a word, and the masks that leave the same for every word found.
#include <gtest/gtest.h>

#include <cstdint>

#include "movie/InsertMode.h"

namespace padloom {
namespace {

constexpr InsertMode kModes[] = {InsertMode::kReplace, InsertMode::kAdd, InsertMode::kRemove};

TEST(InsertMode, EachModeLeavesItsWordOnPressedAndReleasedFrames) {
  constexpr std::uint16_t kFound = 0x0F0F;
  constexpr std::uint16_t kWord = 0x00FF;
  EXPECT_EQ(WordLeft(InsertMode::kReplace, true, kFound, kWord), 0x00FF);
  EXPECT_EQ(WordLeft(InsertMode::kAdd, true, kFound, kWord), 0x0FFF);
  EXPECT_EQ(WordLeft(InsertMode::kRemove, true, kFound, kWord), 0x0F00);
  EXPECT_EQ(WordLeft(InsertMode::kReplace, false, kFound, kWord), 0);
  EXPECT_EQ(WordLeft(InsertMode::kAdd, false, kFound, kWord), kFound);
  EXPECT_EQ(WordLeft(InsertMode::kRemove, false, kFound, kWord), kFound);
}

// The masks of a mode, a frame and a word leave what WordLeft leaves, whatever word is found.
TEST(InsertMode, MasksLeaveWhatTheModeLeavesForEveryWordFound) {
  const std::uint16_t words[] = {0x0000, 0xFFFF, 0x00FF, 0x8001, 0x5A5A, 0x0C30};
  for (const InsertMode mode : kModes) {
    for (const bool pressed : {false, true}) {
      for (const std::uint16_t word : words) {
        const WordMasks masks = MasksOf(mode, pressed, word);
        for (std::uint32_t found = 0; found <= 0xFFFF; found += 0x0101) {
          const auto found_word = static_cast<std::uint16_t>(found);
          ASSERT_EQ(masks.Left(found_word), WordLeft(mode, pressed, found_word, word))
              << "mode " << static_cast<int>(mode) << (pressed ? ", pressed" : ", released")
              << ", word " << word << ", found " << found;
        }
      }
    }
  }
}

}  // namespace
}  // namespace padloom
