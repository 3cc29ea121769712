// The input comparison of two movies, checked against a frame-by-frame comparison written here
// from the file format alone: built movies of versions 1, 4 and 5 with 0 to 5 controllers, other
// players, lengths, resets and files shorter than their headers say, each compared in chunks of
// several sizes so that stretches cross the chunks' edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "grid/PlayerSet.h"
#include "support/SmvBuilder.h"
#include "view/MovieCompare.h"

namespace padloom::testing {
namespace {

// A movie's bytes in memory, read through the span interface; counts the reads.
struct MemoryMovie {
  Bytes bytes;
  int reads = 0;

  SpanRead Reader() {
    return [this](std::int64_t position, std::span<std::uint8_t> buffer, std::size_t* done) {
      ++reads;
      const auto at = static_cast<std::size_t>(position - 1);
      *done = at < bytes.size() ? std::min(buffer.size(), bytes.size() - at) : 0;
      if (*done != 0) {
        std::memcpy(buffer.data(), bytes.data() + at, *done);
      }
      return 0;
    };
  }
};

// What the fixture's own reading of a movie finds in one frame.
struct FrameSeen {
  enum Kind { kMissing, kReset, kInput } kind = kMissing;
  std::array<std::uint16_t, 5> words{};  // by player, 0 for a player the movie lacks
};

// The movie's header fields by the fixture's offsets (smv_at), not the program's.
struct Fields {
  std::int64_t frame_count;
  std::uint8_t mask;
  std::size_t data_offset;
  int controllers;
};

Fields FieldsOf(const Bytes& movie) {
  const auto mask = static_cast<std::uint8_t>(GetLe(movie, smv_at::kMask, 1) & 0x1F);
  return {static_cast<std::int32_t>(GetLe(movie, smv_at::kFrameCount, 4)), mask,
          GetLe(movie, smv_at::kDataOffset, 4), SmvBuilder::ControllersOf(mask)};
}

FrameSeen Seen(const Bytes& movie, std::int64_t frame) {
  const Fields fields = FieldsOf(movie);
  FrameSeen seen;
  const std::size_t sample = 2 * static_cast<std::size_t>(fields.controllers);
  const std::size_t at = fields.data_offset + static_cast<std::size_t>(frame) * sample;
  if (frame > fields.frame_count || at + sample > movie.size()) {
    return seen;
  }
  bool all_ones = fields.controllers > 0;
  for (std::size_t i = 0; i < sample; ++i) {
    all_ones = all_ones && movie[at + i] == 0xFF;
  }
  seen.kind = all_ones ? FrameSeen::kReset : FrameSeen::kInput;
  for (int player = 1; player <= 5; ++player) {
    const int slot = SmvBuilder::SlotOf(fields.mask, player);
    if (slot >= 0 && !all_ones) {
      seen.words[static_cast<std::size_t>(player - 1)] =
          static_cast<std::uint16_t>(GetLe(movie, at + 2 * static_cast<std::size_t>(slot), 2));
    }
  }
  return seen;
}

// The comparison as the rules say it, one frame at a time.
InputComparison Expected(const Bytes& first, const Bytes& second, std::size_t cap) {
  InputComparison expected;
  expected.frames =
      std::max(FieldsOf(first).frame_count, FieldsOf(second).frame_count) + std::int64_t{1};
  std::optional<DifferingStretch> open;
  const auto close = [&] {
    if (open && expected.stretches.size() < cap) {
      expected.stretches.push_back(*open);
    }
    open.reset();
  };
  for (std::int64_t frame = 0; frame < expected.frames; ++frame) {
    const FrameSeen a = Seen(first, frame);
    const FrameSeen b = Seen(second, frame);
    DifferingStretch how;
    bool differs = false;
    if (a.kind == FrameSeen::kMissing || b.kind == FrameSeen::kMissing) {
      how.only_first = b.kind == FrameSeen::kMissing && a.kind != FrameSeen::kMissing;
      how.only_second = a.kind == FrameSeen::kMissing && b.kind != FrameSeen::kMissing;
      differs = how.only_first || how.only_second;
    } else if (a.kind == FrameSeen::kReset || b.kind == FrameSeen::kReset) {
      how.resets = a.kind != b.kind;
      differs = how.resets;
    } else {
      for (std::size_t player = 0; player < 5; ++player) {
        how.players[player] = a.words[player] != b.words[player];
        differs = differs || how.players[player];
      }
    }
    if (!differs) {
      close();
      continue;
    }
    ++expected.differing_frames;
    if (!expected.first_difference) {
      expected.first_difference = frame;
    }
    if (!open) {
      open = DifferingStretch{};
      open->frames.first = frame;
      ++expected.stretch_count;
    }
    open->frames.last = frame;
    for (std::size_t player = 0; player < 5; ++player) {
      open->players[player] = open->players[player] || how.players[player];
    }
    open->resets = open->resets || how.resets;
    open->only_first = open->only_first || how.only_first;
    open->only_second = open->only_second || how.only_second;
  }
  close();
  return expected;
}

InputLayout LayoutFromFields(const Bytes& movie) {
  const Fields fields = FieldsOf(movie);
  return LayoutFor(static_cast<std::int64_t>(fields.data_offset) + 1, fields.frame_count,
                   PlayersOf(fields.mask));
}

std::string Describe(const DifferingStretch& stretch) {
  return std::to_string(stretch.frames.first) + "-" + std::to_string(stretch.frames.last) +
         " players " + PlayerList(stretch.players) + (stretch.resets ? " resets" : "") +
         (stretch.only_first ? " only-first" : "") + (stretch.only_second ? " only-second" : "");
}

void ExpectSame(const InputComparison& actual, const InputComparison& expected) {
  EXPECT_EQ(actual.frames, expected.frames) << "the longer movie's frames are looked at";
  EXPECT_EQ(actual.first_difference, expected.first_difference);
  EXPECT_EQ(actual.differing_frames, expected.differing_frames);
  EXPECT_EQ(actual.stretch_count, expected.stretch_count) << "every stretch is counted";
  ASSERT_EQ(actual.stretches.size(), expected.stretches.size());
  for (std::size_t i = 0; i < expected.stretches.size(); ++i) {
    EXPECT_EQ(Describe(actual.stretches[i]), Describe(expected.stretches[i])) << "stretch " << i;
  }
}

struct CompareRow {
  const char* name;
  SmvBuilder first;
  SmvBuilder second;
  bool same = false;  // the input is the same; the fixture's comparison must agree
};

void PrintTo(const CompareRow& row, std::ostream* out) {
  *out << row.name;
}

// Words that every player has and that differ by player and frame; never 0xFFFF.
std::uint16_t Busy(std::int64_t frame, int player) {
  return static_cast<std::uint16_t>((frame * 5 + player) * 97 & 0x7FFF);
}

std::vector<CompareRow> Rows() {
  const SmvBuilder one = SmvBuilder().FrameCount(40).Mask(0x01);
  const SmvBuilder five = SmvBuilder().Version(5).FrameCount(60).Mask(0x1F).PlayerWords(Busy);
  // Two players, the second one pressing nothing: the same input as player 1 alone.
  const auto second_idle = [](std::int64_t frame, int player) {
    return player == 2 ? std::uint16_t{0} : Busy(frame, player);
  };
  std::vector<CompareRow> rows = {
      {"the same movie", one, one, true},
      {"one word of one frame", one, SmvBuilder(one).Word(7, 0, 0x0080)},
      {"five players, two of them in adjacent frames", five,
       SmvBuilder(five).Word(10, 1, 0x0001).Word(11, 4, 0x8000).Word(30, 2, 0x0002)},
      {"the same players at another data offset and version", SmvBuilder(five).Version(1),
       SmvBuilder(five).Version(4).DataOffset(200), true},
      {"a player one movie lacks presses nothing",
       SmvBuilder().Version(1).FrameCount(50).Mask(0x03).PlayerWords(second_idle),
       SmvBuilder().Version(4).FrameCount(50).Mask(0x01).PlayerWords(Busy), true},
      {"a player one movie lacks presses buttons in some frames",
       SmvBuilder().Version(1).FrameCount(50).Mask(0x03).PlayerWords(second_idle).Word(20, 1, 4),
       SmvBuilder().Version(5).FrameCount(50).Mask(0x01).PlayerWords(Busy).Word(21, 0, 9)},
      {"other players altogether", SmvBuilder().FrameCount(30).Mask(0x05).PlayerWords(Busy),
       SmvBuilder().Version(5).FrameCount(30).Mask(0x1A).PlayerWords(Busy)},
      {"the second movie is longer", SmvBuilder(one).FrameCount(20),
       SmvBuilder(one).FrameCount(35)},
      {"the first movie is longer and holds other players",
       SmvBuilder().Version(4).FrameCount(33).Mask(0x06).PlayerWords(Busy),
       SmvBuilder().FrameCount(12).Mask(0x02).PlayerWords(Busy)},
      {"a reset in one movie only, and one in both",
       SmvBuilder().FrameCount(20).Mask(0x03).Reset(4).Reset(9),
       SmvBuilder().FrameCount(20).Mask(0x03).Reset(9)},
      {"resets in movies of other players are the same",
       SmvBuilder().FrameCount(20).Mask(0x03).Reset(5).PlayerWords(second_idle),
       SmvBuilder().Version(5).FrameCount(20).Mask(0x01).Reset(5).PlayerWords(Busy), true},
      {"a reset beside input that differs", SmvBuilder().FrameCount(20).Mask(0x01).Reset(6),
       SmvBuilder().FrameCount(20).Mask(0x01).Word(5, 0, 3).Word(7, 0, 3)},
      {"a word of all ones beside other words is input, not a reset",
       SmvBuilder().FrameCount(20).Mask(0x03).Word(3, 0, 0xFFFF),
       SmvBuilder().FrameCount(20).Mask(0x03).Reset(3)},
      {"the first file ends before its header's frames", SmvBuilder(one).StoredFrames(12), one},
      {"the second file ends inside a sample", SmvBuilder(five),
       SmvBuilder(five).EndAt(five.WordOffset(25, 3))},
      {"both files end early, at other frames", SmvBuilder(one).StoredFrames(10),
       SmvBuilder(one).StoredFrames(15)},
      {"no controllers, beside one that presses nothing", SmvBuilder().FrameCount(15).Mask(0x00),
       SmvBuilder().FrameCount(15).Mask(0x01).PlayerWords(SmvBuilder::NoInput), true},
      {"no controllers, beside one that presses buttons",
       SmvBuilder().Version(4).FrameCount(15).Mask(0x00),
       SmvBuilder().FrameCount(15).Mask(0x10).PlayerWords(Busy)},
      {"a frame count below zero stores nothing", SmvBuilder(one).FrameCount(-1),
       SmvBuilder(one).FrameCount(3)},
  };
  // Every other frame differs: more stretches than a small cap keeps.
  SmvBuilder alternate(one);
  for (std::int64_t frame = 1; frame <= 40; frame += 2) {
    alternate.Word(frame, 0, 0x4000);
  }
  rows.push_back({"twenty stretches of one frame", one, alternate});
  return rows;
}

class MovieCompareTable : public ::testing::TestWithParam<CompareRow> {};

TEST_P(MovieCompareTable, AgreesWithAFrameByFrameComparison) {
  const CompareRow& row = GetParam();
  MemoryMovie first{row.first.Build()};
  MemoryMovie second{row.second.Build()};
  const InputComparison expected = Expected(first.bytes, second.bytes, 10'000);
  ASSERT_EQ(expected.same(), row.same) << "the row's own claim about its movies";
  // A chunk of 1 byte still reads one sample; 6 and 64 bytes cut samples and stretches at
  // many places; the default reads each of these movies at once.
  for (const std::size_t chunk :
       {std::size_t{1}, std::size_t{6}, std::size_t{64}, CompareOptions{}.chunk_bytes}) {
    SCOPED_TRACE("chunks of " + std::to_string(chunk) + " bytes");
    CompareReadError error;
    const InputComparison actual =
        CompareInput({LayoutFromFields(first.bytes), first.Reader()},
                     {LayoutFromFields(second.bytes), second.Reader()}, {chunk, 10'000}, &error);
    EXPECT_FALSE(error.failed());
    ExpectSame(actual, expected);
    EXPECT_EQ(actual.same(), row.same);
  }
  // A cap of 2 keeps the first two stretches and still counts them all.
  CompareReadError error;
  const InputComparison capped =
      CompareInput({LayoutFromFields(first.bytes), first.Reader()},
                   {LayoutFromFields(second.bytes), second.Reader()}, {64, 2}, &error);
  ExpectSame(capped, Expected(first.bytes, second.bytes, 2));
  EXPECT_EQ(capped.truncated(), expected.stretch_count > 2);
}

INSTANTIATE_TEST_SUITE_P(Rows, MovieCompareTable, ::testing::ValuesIn(Rows()));

// A long movie, read in the program's own chunks: a stretch that crosses the edge between two
// chunks is one stretch, and each movie is read in a handful of spans, never a frame at a time.
TEST(MovieCompare, LongMoviesAreReadInChunksAndStretchesCrossThem) {
  constexpr std::int64_t kFrames = 300'000;  // 3 MB a movie: three chunks of 1 MiB
  const SmvBuilder first = SmvBuilder().Version(5).FrameCount(kFrames - 1).Mask(0x1F);
  SmvBuilder second(first);
  // 1 MiB holds 104857 samples of five words: frames 104850 to 104870 cross the first edge.
  for (std::int64_t frame = 104'850; frame <= 104'870; ++frame) {
    second.Word(frame, frame % 2 == 0 ? 0 : 4, 0x0800);
  }
  second.Word(250'000, 2, 0x0100);
  MemoryMovie a{first.Build()};
  MemoryMovie b{second.Build()};
  CompareReadError error;
  const InputComparison result =
      CompareInput({LayoutFromFields(a.bytes), a.Reader()}, {LayoutFromFields(b.bytes), b.Reader()},
                   CompareOptions{}, &error);
  ExpectSame(result, Expected(a.bytes, b.bytes, 10'000));
  ASSERT_EQ(result.stretches.size(), 2u);
  EXPECT_EQ(result.stretches[0].frames, (FrameRange{104'850, 104'870}));
  EXPECT_EQ(PlayerList(result.stretches[0].players), "1, 5");
  const std::int64_t chunks = (kFrames * 10 + (1 << 20) - 1) / (1 << 20);
  EXPECT_LE(a.reads, chunks + 1) << "one read per chunk, not per frame";
  EXPECT_LE(b.reads, chunks + 1) << "one read per chunk, not per frame";
}

// A read that fails stops the comparison and names the movie it was reading.
TEST(MovieCompare, AFailedReadNamesItsMovie) {
  const Bytes bytes = SmvBuilder().FrameCount(100).Build();
  for (const int failing : {1, 2}) {
    SCOPED_TRACE(failing);
    MemoryMovie good{bytes};
    const SpanRead broken = [](std::int64_t, std::span<std::uint8_t>, std::size_t* done) {
      *done = 0;
      return 57;
    };
    const InputLayout layout = LayoutFromFields(bytes);
    CompareReadError error;
    const InputComparison result =
        failing == 1 ? CompareInput({layout, broken}, {layout, good.Reader()}, {}, &error)
                     : CompareInput({layout, good.Reader()}, {layout, broken}, {}, &error);
    EXPECT_EQ(error.movie, failing);
    EXPECT_EQ(error.error, 57);
    EXPECT_EQ(result.stretch_count, 0) << "nothing is told about frames that were not read";
  }
}

}  // namespace
}  // namespace padloom::testing
