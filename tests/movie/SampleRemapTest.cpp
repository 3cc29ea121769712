#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "grid/PlayerSet.h"
#include "movie/SampleRemap.h"

namespace padloom {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr SampleRemap::Method kMethods[] = {SampleRemap::Method::kFastest,
                                            SampleRemap::Method::kPortable};
// What the bytes of the copy's buffer hold before Apply: neither a word of the source nor 0.
constexpr std::uint8_t kUnwritten = 0xA5;

const char* NameOf(SampleRemap::Method method) {
  return method == SampleRemap::Method::kFastest ? "fastest" : "portable";
}

int CountOf(std::uint8_t mask) {
  int count = 0;
  for (int player = 1; player <= kPlayers; ++player) {
    count += HasPlayer(mask, player) ? 1 : 0;
  }
  return count;
}

// The word of `player` in `frame` of a source: never 0xFFFF, different for every player and
// nearby frame, and now and then 0xFF in its high byte (xx FF in the file) or in its low byte
// (FF xx), so that neighbouring words, in a sample or across two, put 0xFF 0xFF side by side at an
// odd offset.
std::uint16_t SourceWord(std::size_t frame, int player) {
  const auto low = static_cast<std::uint16_t>((player << 4) | (frame & 0x0F));
  switch ((frame + static_cast<std::size_t>(player)) % 4) {
    case 1:
      return static_cast<std::uint16_t>(0xFF00 | low);
    case 2:
      return static_cast<std::uint16_t>((low << 8) | 0x00FF);
    default:
      return static_cast<std::uint16_t>((player << 12) | ((frame * 7 + 3) & 0x0FFF));
  }
}

// `frames` samples of the players of `present`, each player's word little-endian in slot order.
Bytes SourceSamples(std::uint8_t present, std::size_t frames) {
  Bytes samples;
  for (std::size_t frame = 0; frame < frames; ++frame) {
    for (int player = 1; player <= kPlayers; ++player) {
      if (HasPlayer(present, player)) {
        const std::uint16_t word = SourceWord(frame, player);
        samples.push_back(static_cast<std::uint8_t>(word & 0xFF));
        samples.push_back(static_cast<std::uint8_t>(word >> 8));
      }
    }
  }
  return samples;
}

// The copy's samples of `in`, worked out player by player: the word of each kept player that the
// source holds, found at its slot among the present players, and 0 for the others.
Bytes ExpectedSamples(const Bytes& in, std::uint8_t present, std::uint8_t kept,
                      std::size_t frames) {
  const auto in_sample = static_cast<std::size_t>(2 * CountOf(present));
  Bytes out;
  for (std::size_t frame = 0; frame < frames; ++frame) {
    std::size_t slot = 0;
    for (int player = 1; player <= kPlayers; ++player) {
      const bool held = HasPlayer(present, player);
      if (HasPlayer(kept, player)) {
        const std::size_t at = frame * in_sample + 2 * slot;
        out.push_back(held ? in[at] : std::uint8_t{0});
        out.push_back(held ? in[at + 1] : std::uint8_t{0});
      }
      slot += held ? 1 : 0;
    }
  }
  return out;
}

// Applies the remap of `present` to `kept` to the first `frames` samples of `in`, whose buffer
// ends right after them, into a buffer with bytes to spare after the copy's samples; the copy's
// samples, and in `*spare_kept` whether the bytes to spare were left alone.
Bytes Applied(const SampleRemap& remap, const Bytes& in, std::size_t frames, bool* all_ones,
              bool* spare_kept) {
  constexpr std::size_t kSpare = 32;
  Bytes out(frames * remap.OutSample() + kSpare, kUnwritten);
  *all_ones = remap.Apply(in, out, frames);
  *spare_kept = std::all_of(out.end() - kSpare, out.end(),
                            [](std::uint8_t byte) { return byte == kUnwritten; });
  out.resize(frames * remap.OutSample());
  return out;
}

// Every set of players kept from every set present, by both methods, for every count of frames up
// to a few shuffle steps of one-player samples: at their start, ends and remainders the steps and
// the runs that finish a chunk must meet without a gap or an overlap.
TEST(SampleRemap, EveryPlayerSetKeepsItsWordsAndAddsZeros) {
  constexpr std::size_t kMostFrames = 70;
  for (int present = 0; present < 32; ++present) {
    const auto present_mask = static_cast<std::uint8_t>(present);
    const Bytes all = SourceSamples(present_mask, kMostFrames);
    for (int kept = 1; kept < 32; ++kept) {
      const auto kept_mask = static_cast<std::uint8_t>(kept);
      for (const SampleRemap::Method method : kMethods) {
        SCOPED_TRACE(::testing::Message()
                     << "mask " << present << " to " << kept << ", " << NameOf(method));
        const SampleRemap remap(PlayersOf(present_mask), PlayersOf(kept_mask), method);
        ASSERT_EQ(remap.InSample(), static_cast<std::size_t>(2 * CountOf(present_mask)));
        ASSERT_EQ(remap.OutSample(), static_cast<std::size_t>(2 * CountOf(kept_mask)));
        for (std::size_t frames = 0; frames <= kMostFrames; ++frames) {
          const Bytes in(all.begin(),
                         all.begin() + static_cast<std::ptrdiff_t>(frames * remap.InSample()));
          bool all_ones = true;
          bool spare_kept = false;
          const Bytes out = Applied(remap, in, frames, &all_ones, &spare_kept);
          ASSERT_EQ(out, ExpectedSamples(in, present_mask, kept_mask, frames))
              << frames << " frames";
          ASSERT_TRUE(spare_kept) << frames << " frames: nothing past the copy's samples changes";
          ASSERT_FALSE(all_ones) << frames << " frames: no word is 0xFFFF, though 0xFF 0xFF "
                                 << "stand side by side across words";
        }
      }
    }
  }
}

// One word of 0xFFFF anywhere among the samples, in the first frames, the last ones or between
// shuffle steps, is reported, and copied like any other word.
TEST(SampleRemap, AnAllOnesWordAnywhereIsReported) {
  const struct {
    std::uint8_t present;
    std::uint8_t kept;
  } rows[] = {
      {0x1F, 0x15},  // players 2 and 4 dropped: 16 bytes load one frame
      {0x07, 0x1F},  // 3 players to 5
      {0x1F, 0x02},  // every player but the one kept dropped
      {0x01, 0x03},  // one player to two: a step moves four frames
      {0x03, 0x0C},  // every kept player added: the 0xFFFF word is in no word of the copy
      {0x10, 0x1F},  // one player to five
  };
  for (const auto& row : rows) {
    for (const SampleRemap::Method method : kMethods) {
      const SampleRemap remap(PlayersOf(row.present), PlayersOf(row.kept), method);
      const std::size_t words = remap.InSample() / 2;
      for (const std::size_t frames : {std::size_t{1}, std::size_t{5}, std::size_t{33}}) {
        for (std::size_t word = 0; word < frames * words; ++word) {
          SCOPED_TRACE(::testing::Message()
                       << "mask " << int{row.present} << " to " << int{row.kept} << ", "
                       << NameOf(method) << ", " << frames << " frames, word " << word);
          Bytes in = SourceSamples(row.present, frames);
          in[2 * word] = 0xFF;
          in[2 * word + 1] = 0xFF;
          bool all_ones = false;
          bool spare_kept = false;
          const Bytes out = Applied(remap, in, frames, &all_ones, &spare_kept);
          EXPECT_TRUE(all_ones);
          EXPECT_EQ(out, ExpectedSamples(in, row.present, row.kept, frames));
        }
      }
    }
  }
}

}  // namespace
}  // namespace padloom
