#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "movie/ControllersTool.h"
#include "movie/ConversionFixture.h"
#include "movie/ConversionTexts.h"
#include "movie/MovieConversion.h"

namespace padloom {
namespace {

using testing::Bytes;
using testing::ConversionPlace;
using testing::ConversionSource;
using testing::FixtureWord;
using testing::Set;

// Chunks of a conversion whose larger sample is 10 bytes: resets in the first chunk, at its last
// frame among them, none in the second, one in the third, and one in the movie's last frame, in
// its short last chunk. A reset leaves 0xFF bytes where the added players' zeros go, so the chunk
// after it must be written with zeros again.
constexpr std::int64_t kChunkFrames = MovieConversion::kChunkBytes / 10;
constexpr std::int32_t kFrameCount = 220'000;
static_assert(kFrameCount > 3 * kChunkFrames && (kFrameCount + 1) % kChunkFrames != 0);
const std::set<std::int64_t> kResets = {3, kChunkFrames - 1, 2 * kChunkFrames + 100, kFrameCount};

std::uint16_t SourceWord(std::int64_t frame, int player) {
  return kResets.count(frame) != 0 ? std::uint16_t{0xFFFF} : FixtureWord(frame, player);
}

// The first offset where `actual` differs from `expected`, for a readable failure.
::testing::AssertionResult SameBytes(const Bytes& expected, const Bytes& actual) {
  if (expected.size() != actual.size()) {
    return ::testing::AssertionFailure()
           << "the copy is " << actual.size() << " bytes, expected " << expected.size();
  }
  const auto differ = std::mismatch(expected.begin(), expected.end(), actual.begin());
  if (differ.first == expected.end()) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "the copy differs at offset " << (differ.first - expected.begin());
}

TEST(LongConversion, EveryChunkKeepsItsWordsResetsAndZeros) {
  const struct {
    const char* why;
    PlayerSet present;
    PlayerSet kept;
  } rows[] = {
      {"players 2 and 4 dropped", Set({1, 2, 3, 4, 5}), Set({1, 3, 5})},
      {"players 4 and 5 added", Set({1, 2, 3}), Set({1, 2, 3, 4, 5})},
      {"added around the present ones", Set({2, 4}), Set({1, 2, 3, 4, 5})},
      {"one dropped, one added", Set({1, 2}), Set({2, 3})},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.why);
    ConversionPlace place;
    const Bytes source =
        ConversionSource(kFrameCount, MaskOf(row.present)).PlayerWords(SourceWord).Build();
    const std::string path = place.OpenSource("long.smv", source);
    // Built on its own: a kept player's word, 0 for an added one, a reset kept whole.
    Bytes expected = ConversionSource(kFrameCount, MaskOf(row.kept))
                         .PlayerWords([&](std::int64_t frame, int player) {
                           if (kResets.count(frame) != 0) {
                             return std::uint16_t{0xFFFF};
                           }
                           return row.present[static_cast<std::size_t>(player - 1)]
                                      ? FixtureWord(frame, player)
                                      : std::uint16_t{0};
                         })
                         .Build();
    expected[testing::smv_at::kMask] = MaskOf(row.kept);

    ControllersTool tool(*place.channels, place.prompts);
    tool.Load(row.present, path, kFrameCount, 65);
    for (int player = 1; player <= 5; ++player) {
      tool.SetChecked(player, row.kept[static_cast<std::size_t>(player - 1)]);
    }
    ASSERT_TRUE(tool.ClickConvert());
    EXPECT_TRUE(SameBytes(expected, testing::ReadFileBytes(tool.NewFileName())));
  }
}

TEST(LongConversion, AnOrdinarySampleBecomingAResetInALaterChunkFails) {
  ConversionPlace place;
  const Bytes source = ConversionSource(kFrameCount, 0x03)
                           .PlayerWords([](std::int64_t frame, int player) {
                             if (frame == 3) {
                               return std::uint16_t{0xFFFF};  // a real reset, kept
                             }
                             // Player 1 alone all ones: input, until player 2 is dropped.
                             return frame == 150'000 && player == 1 ? std::uint16_t{0xFFFF}
                                                                    : FixtureWord(frame, player);
                           })
                           .Build();
  const std::string path = place.OpenSource("long.smv", source);
  place.prompts.ExpectTell("", conversion_texts::ResetCollision(150'000));
  ControllersTool tool(*place.channels, place.prompts);
  tool.Load(Set({1, 2}), path, kFrameCount, 65);
  tool.SetChecked(2, false);
  EXPECT_FALSE(tool.ClickConvert());
  EXPECT_FALSE(std::filesystem::exists(tool.NewFileName())) << "no copy is left";
}

}  // namespace
}  // namespace padloom
