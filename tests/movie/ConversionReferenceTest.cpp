#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "io/FileChannels.h"
#include "movie/ConversionFixture.h"
#include "movie/MovieConversion.h"
#include "movie/MovieLayout.h"
#include "support/MemoryFileSystem.h"

namespace padloom {
namespace {

namespace smv_at = testing::smv_at;
using testing::Bytes;
using testing::FixtureWord;
using testing::GetLe;

constexpr std::uint32_t kDataOffset = 70;
constexpr const char* kSourcePath = "/run.smv";
constexpr const char* kCopyPath = "/copy.smv";

// What a conversion is to leave: the copy's bytes, or the first frame whose ordinary sample would
// have become a reset (and then no copy).
struct Expected {
  Bytes copy;
  std::optional<std::int64_t> collision;
};

// The copy of the version 1 movie `source` that keeps the players of `kept`, worked out frame by
// frame and player by player: the header with the new mask, then for each frame the source's
// reset as a reset, or each kept player's word found at its slot among the present players, 0
// for a player the source lacks; a sample of the copy that is all 0xFF without being a reset is
// the collision.
Expected ReferenceCopy(const Bytes& source, std::uint8_t kept) {
  const std::uint32_t data_offset = GetLe(source, smv_at::kDataOffset, 4);
  const auto frame_count = static_cast<std::int32_t>(GetLe(source, smv_at::kFrameCount, 4));
  const auto present = static_cast<std::uint8_t>(source[smv_at::kMask] & kPlayerMaskBits);
  const std::size_t in_sample = 2 * static_cast<std::size_t>(CountOf(PlayersOf(present)));
  Expected expected;
  expected.copy.reserve(data_offset + 10 * static_cast<std::size_t>(std::max(frame_count + 1, 0)));
  expected.copy.assign(source.begin(), source.begin() + data_offset);
  expected.copy[smv_at::kMask] = kept;
  for (std::int64_t frame = 0; frame <= frame_count; ++frame) {
    const std::size_t sample = data_offset + static_cast<std::size_t>(frame) * in_sample;
    const bool reset = in_sample > 0 &&
                       std::all_of(source.begin() + static_cast<std::ptrdiff_t>(sample),
                                   source.begin() + static_cast<std::ptrdiff_t>(sample + in_sample),
                                   [](std::uint8_t byte) { return byte == 0xFF; });
    const std::size_t start = expected.copy.size();
    std::size_t slot = 0;
    for (int player = 1; player <= kPlayers; ++player) {
      const bool held = HasPlayer(present, player);
      if (HasPlayer(kept, player)) {
        const std::size_t at = sample + 2 * slot;
        expected.copy.push_back(reset ? 0xFF : held ? source[at] : 0);
        expected.copy.push_back(reset ? 0xFF : held ? source[at + 1] : 0);
      }
      slot += held ? 1 : 0;
    }
    if (!reset &&
        std::all_of(expected.copy.begin() + static_cast<std::ptrdiff_t>(start), expected.copy.end(),
                    [](std::uint8_t byte) { return byte == 0xFF; })) {
      expected.collision = frame;
      expected.copy.clear();
      return expected;
    }
  }
  return expected;
}

// A version 1 movie of frames 0 to `frame_count` of the players of `present` (bits 5 to 7 of its
// mask set, as no player), whose words are FixtureWord but 0xFFFF for every player in the frames of
// `resets` and for the players of `all_ones_players` in frame `all_ones_frame`.
Bytes Source(std::int32_t frame_count, std::uint8_t present, const std::set<std::int64_t>& resets,
             std::int64_t all_ones_frame = -1, std::uint8_t all_ones_players = 0) {
  return testing::ConversionSource(frame_count, present, kDataOffset)
      .PlayerWords([&](std::int64_t frame, int player) {
        const bool all_ones = resets.count(frame) != 0 ||
                              (frame == all_ones_frame && HasPlayer(all_ones_players, player));
        return all_ones ? std::uint16_t{0xFFFF} : FixtureWord(frame, player);
      })
      .Build();
}

// A conversion run over a file system in memory: the source at kSourcePath open on channel 1.
struct MemoryConversion {
  testing::MemoryFileSystem files;
  io::FileChannels channels{files};

  ConversionOutcome Run(const Bytes& source, std::uint8_t kept) {
    EXPECT_EQ(files.WriteFile(kSourcePath, source), 0);
    EXPECT_EQ(channels.Open(1, kSourcePath), 0);
    const auto present = static_cast<std::uint8_t>(source[smv_at::kMask] & kPlayerMaskBits);
    const MovieLayout layout =
        LayoutFor(kDataOffset + 1, static_cast<std::int32_t>(GetLe(source, smv_at::kFrameCount, 4)),
                  PlayersOf(present));
    return MovieConversion(channels, 1, layout, PlayersOf(kept)).WriteCopy(kCopyPath);
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    EXPECT_EQ(files.ListFolder("/", &names), 0);
    std::sort(names.begin(), names.end());
    return names;
  }
};

// Compares what a conversion did with what it was to do.
void ExpectAsReference(MemoryConversion& place, const ConversionOutcome& outcome,
                       const Expected& expected) {
  if (expected.collision) {
    EXPECT_EQ(outcome.kind, ConversionOutcome::Kind::kResetCollision);
    EXPECT_EQ(outcome.frame, *expected.collision);
    EXPECT_EQ(place.Names(), std::vector<std::string>{"run.smv"}) << "no copy is left";
    return;
  }
  ASSERT_TRUE(outcome.ok()) << "error " << outcome.error << ", frame " << outcome.frame;
  const std::optional<Bytes> copy = place.files.ReadFile(kCopyPath);
  ASSERT_TRUE(copy.has_value());
  ASSERT_EQ(copy->size(), expected.copy.size());
  const auto differ = std::mismatch(copy->begin(), copy->end(), expected.copy.begin());
  EXPECT_TRUE(differ.first == copy->end())
      << "the copy differs from the reference at offset " << (differ.first - copy->begin());
}

// Every set of players kept from every set present, over 40 frames with resets at the first, a
// middle and the last frame, and with the present players among those kept all ones in one frame
// or in none: where a player is dropped that frame must be refused, where none is it is a reset
// the copy keeps, and where one is added it is input.
TEST(ConversionReference, EveryPlayerSetMatchesTheReference) {
  constexpr std::int32_t kFrameCount = 39;
  const std::set<std::int64_t> resets = {0, 17, 39};
  for (int present = 0; present < 32; ++present) {
    for (int kept = 1; kept < 32; ++kept) {
      if (kept == present) {
        continue;
      }
      for (const std::int64_t all_ones_frame : {-1, 1, 22, 38}) {
        SCOPED_TRACE(::testing::Message() << "mask " << present << " to " << kept
                                          << ", kept words all ones in frame " << all_ones_frame);
        const auto present_mask = static_cast<std::uint8_t>(present);
        const auto kept_mask = static_cast<std::uint8_t>(kept);
        const Bytes source = Source(kFrameCount, present_mask, resets, all_ones_frame, kept_mask);
        MemoryConversion place;
        const ConversionOutcome outcome = place.Run(source, kept_mask);
        ExpectAsReference(place, outcome, ReferenceCopy(source, kept_mask));
        if (::testing::Test::HasFailure()) {
          return;
        }
      }
    }
  }
}

// A source without players over several chunks: the copy's frames are zeros from the first to the
// last, however many writes they take.
TEST(ConversionReference, ASourceWithoutPlayersGivesZerosOverManyChunks) {
  constexpr auto kKept = std::uint8_t{0x05};
  const std::int64_t chunk = static_cast<std::int64_t>(MovieConversion::kChunkBytes) / 4;
  const auto frame_count = static_cast<std::int32_t>(3 * chunk + 17);
  const Bytes source = Source(frame_count, 0x00, {}, -1, kKept);
  MemoryConversion place;
  const ConversionOutcome outcome = place.Run(source, kKept);
  ExpectAsReference(place, outcome, ReferenceCopy(source, kKept));
}

// Over the chunks of a first write and two of a second, the last one short: resets on both sides
// of each edge between chunks and between writes and at the movie's ends, and an ordinary sample
// becoming a reset on either side of those edges or in the movie's last frame.
TEST(ConversionReference, ChunkEdgesKeepResetsAndRefuseCollisions) {
  const struct {
    const char* why;
    std::uint8_t present;
    std::uint8_t kept;
  } rows[] = {
      {"players 2 and 4 dropped", 0x1F, 0x15}, {"every player but 5 dropped", 0x1F, 0x10},
      {"3 players to 5", 0x07, 0x1F},          {"one player to five", 0x01, 0x1F},
      {"one dropped, one added", 0x03, 0x06},
  };
  for (const auto& row : rows) {
    const std::size_t in_sample = 2 * static_cast<std::size_t>(CountOf(PlayersOf(row.present)));
    const std::size_t out_sample = 2 * static_cast<std::size_t>(CountOf(PlayersOf(row.kept)));
    const auto chunk =
        static_cast<std::int64_t>(MovieConversion::kChunkBytes / std::max(in_sample, out_sample));
    const std::int64_t write = chunk * static_cast<std::int64_t>(MovieConversion::kChunksPerWrite);
    const std::int64_t last = write + chunk + chunk / 2;
    const std::set<std::int64_t> resets = {0,     chunk - 1,         chunk,         write - 1,
                                           write, write + chunk - 1, write + chunk, last};
    const Bytes with_resets = Source(static_cast<std::int32_t>(last), row.present, resets);
    for (const std::int64_t all_ones_frame :
         {std::int64_t{-1}, chunk - 1, chunk, write - 1, write, write + chunk + 1, last}) {
      SCOPED_TRACE(::testing::Message() << row.why << ", " << chunk << " frames a chunk, kept "
                                        << "words all ones in frame " << all_ones_frame);
      // The frame whose kept words are all ones is no reset of its own.
      Bytes source = with_resets;
      for (int player = 1; player <= kPlayers && all_ones_frame >= 0; ++player) {
        const int slot = testing::SmvBuilder::SlotOf(row.present, player);
        if (slot >= 0) {
          testing::SmvBuilder::PutWord(source, all_ones_frame, slot,
                                       HasPlayer(row.kept, player)
                                           ? std::uint16_t{0xFFFF}
                                           : FixtureWord(all_ones_frame, player));
        }
      }
      MemoryConversion place;
      const ConversionOutcome outcome = place.Run(source, row.kept);
      ExpectAsReference(place, outcome, ReferenceCopy(source, row.kept));
    }
  }
}

}  // namespace
}  // namespace padloom
