/*
 * Works out from a movie's raw bytes what its header says and which bytes an edit of it must give,
 * for comparison with a real result. FactsOf comes first, and the functions that build images take
 * its facts. They index the movie without checking bounds, so they need facts for which MayOpen
 * holds and frames that lie inside the movie. A frame is one 16-bit word per controller, low byte
 * first, in ascending order of players, and a frame whose bytes are all 0xFF is a reset. The
 * comparisons at the end work on whole images and know nothing of the format.
 */
#include "MovieFacts.h"

#include <algorithm>
#include <cstring>

#include "grid/ControllerWord.h"
#include "movie/PortLayout.h"

namespace padloom::fuzz {
namespace {

// The layout of the format, 0-based offsets.
constexpr std::size_t kVersionAt = 4;
constexpr std::size_t kFrameCountAt = 16;
constexpr std::size_t kDataOffsetAt = 28;
constexpr std::size_t kBaseHeader = 32;
constexpr std::size_t kSampleCountAt = 32;
constexpr std::size_t kPortTypesAt = 36;
constexpr std::size_t kPortIdsAt = 38;
constexpr std::size_t kExtendedHeader = 64;

// Lowest byte first: 01 02 00 00 reads as 513. The caller makes sure that four bytes follow `at`.
std::uint32_t Le32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Writes the low `width` bytes of `value`, lowest first, and drops the rest: 0x1234 with width 2
// becomes 34 12.
void PutLe(Bytes& bytes, std::size_t at, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) {
    bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

bool IsEditablePort(std::uint8_t type) {
  return type == 0 || type == 1 || type == 5;
}

}  // namespace

// `header_read` has to hold before the later fields mean anything. The data may start beyond the
// header's end, and bytes may follow the data.
bool MovieFacts::MayOpen() const {
  return signature && header_read && std::int64_t{data_offset} >= header_end &&
         data_end <= static_cast<std::int64_t>(size) &&
         (!Extended() || (IsEditablePort(ports[0]) && IsEditablePort(ports[1])));
}

bool MovieFacts::IsReset(std::span<const std::uint8_t> movie, std::int64_t frame) const {
  // With no controllers a frame has no bytes, and all_of over an empty range would call every
  // frame a reset.
  if (controllers == 0) {
    return false;
  }
  const auto begin = movie.begin() + WordOffset(frame, 0);
  return std::all_of(begin, begin + 2 * controllers, [](std::uint8_t b) { return b == 0xFF; });
}

int MovieFacts::PlayerOfSlot(int slot) const {
  for (int player = 1; player <= 5; ++player) {
    // `slot` counts down only at players in the mask, as && skips the decrement for the others.
    // With players 1, 3 and 5, slot 1 passes player 1 and stops at 3.
    if (((mask >> (player - 1)) & 1) != 0 && slot-- == 0) {
      return player;
    }
  }
  return 0;
}

// A file too short for the fields read here returns early with `header_read` still unset, which
// MayOpen refuses.
MovieFacts FactsOf(std::span<const std::uint8_t> movie) {
  MovieFacts facts;
  facts.size = movie.size();
  facts.signature = movie.size() >= 4 && movie[0] == 'S' && movie[1] == 'M' && movie[2] == 'V' &&
                    movie[3] == 0x1A;
  if (!facts.signature || movie.size() < kBaseHeader) {
    return facts;
  }
  facts.version = Le32(movie, kVersionAt);
  facts.frame_count = static_cast<std::int32_t>(Le32(movie, kFrameCountAt));
  facts.mask = movie[kMaskAt];
  facts.option = movie[kOptionAt];
  facts.data_offset = Le32(movie, kDataOffsetAt);
  facts.header_end = facts.Extended() ? std::int64_t{kExtendedHeader} : std::int64_t{kBaseHeader};
  if (facts.Extended()) {
    if (movie.size() < kPortTypesAt + 2) {
      return facts;
    }
    facts.sample_count = Le32(movie, kSampleCountAt);
    facts.ports = {movie[kPortTypesAt], movie[kPortTypesAt + 1]};
  }
  facts.header_read = true;
  for (int bit = 0; bit < 5; ++bit) {
    facts.controllers += (facts.mask >> bit) & 1;
  }
  // The stored count is one less than the number of frames: 0 means one frame, and a negative
  // count means none. The sum is 64 bits wide, so the largest count does not overflow.
  facts.frames = facts.frame_count < 0 ? 0 : std::int64_t{facts.frame_count} + 1;
  // With data at 64, two controllers and a stored count of 9, ten frames of 4 bytes end at 104.
  facts.data_end = std::int64_t{facts.data_offset} + 2 * facts.controllers * facts.frames;
  return facts;
}

// Writes the grid's words over frames `start` to `end`, both included; the movie's size stays the
// same.
Bytes InsertedImage(const Bytes& movie, const MovieFacts& facts, const PatternGrid& grid,
                    std::int64_t start, std::int64_t end) {
  Bytes image = movie;
  std::array<bool, 5> written{};
  std::array<std::uint16_t, 5> words{};
  int slot = 0;
  for (int player = 1; player <= 5; ++player) {
    if (((facts.mask >> (player - 1)) & 1) == 0) {
      continue;
    }
    const auto at = static_cast<std::size_t>(slot++);
    written[at] = grid.IsChecked(player) && grid.IsEnabled(player);
    words[at] = ControllerWordOf(grid, player);
  }
  for (std::int64_t frame = start; frame <= end; ++frame) {
    // Asked of `movie`, not of `image`, whose words are changing.
    const bool reset = facts.IsReset(movie, frame);
    for (int s = 0; s < facts.controllers; ++s) {
      const auto at = static_cast<std::size_t>(s);
      // Writing into a reset ends it: the slots not written become 0, where they would otherwise
      // keep 0xFFFF as if every button were held.
      if (written[at] || reset) {
        PutLe(image, static_cast<std::size_t>(facts.WordOffset(frame, s)),
              written[at] ? words[at] : 0, 2);
      }
    }
  }
  return image;
}

// Lays the run's words out in the movie's slots. A movie player the run lacks gets 0, and a run
// player the movie lacks is dropped.
Bytes SamplesOf(const MovieFacts& facts, const FrameWords& words) {
  const auto sample = static_cast<std::size_t>(facts.SampleSize());
  const auto given = static_cast<std::size_t>(CountOf(words.players));
  Bytes samples(sample * static_cast<std::size_t>(words.frames), 0);
  for (std::size_t frame = 0; frame < static_cast<std::size_t>(words.frames); ++frame) {
    for (int slot = 0; slot < facts.controllers; ++slot) {
      const int player = facts.PlayerOfSlot(slot);
      if (!words.players[static_cast<std::size_t>(player - 1)]) {
        continue;
      }
      std::size_t index = 0;
      // The word's place in the run is the number of run players before this one: with players 1
      // and 3 in the run, player 3 has index 1.
      for (int before = 1; before < player; ++before) {
        index += words.players[static_cast<std::size_t>(before - 1)] ? 1 : 0;
      }
      PutLe(samples, frame * sample + 2 * static_cast<std::size_t>(slot),
            words.words[frame * given + index], 2);
    }
  }
  // Done last, so that a reset covers whatever words were laid in its frame.
  for (const std::int64_t reset : words.resets) {
    std::fill_n(
        samples.begin() + static_cast<std::ptrdiff_t>(reset) * static_cast<std::ptrdiff_t>(sample),
        sample, std::uint8_t{0xFF});
  }
  return samples;
}

// Replaces `removed` frames from `at` on with `samples`, which hold `added` frames. Nothing
// removed makes it an insertion, empty samples a deletion, and bytes after the movie's data move
// along.
Bytes ResizedImage(const Bytes& movie, const MovieFacts& facts, std::int64_t at,
                   std::int64_t removed, const Bytes& samples, std::int64_t added) {
  const auto begin = static_cast<std::ptrdiff_t>(facts.WordOffset(at, 0));
  const auto end = begin + static_cast<std::ptrdiff_t>(removed * facts.SampleSize());
  Bytes image(movie.begin(), movie.begin() + begin);
  image.insert(image.end(), samples.begin(), samples.end());
  image.insert(image.end(), movie.begin() + end, movie.end());
  // Stored less one again: 10 frames with 3 added and 1 removed are 12, written as 11.
  PutLe(image, kFrameCountAt, static_cast<std::uint32_t>(facts.frames + added - removed - 1), 4);
  // Moved by the difference rather than set from the frames, so a count that disagreed with them
  // before disagrees by as much afterwards.
  if (facts.Extended()) {
    PutLe(image, kSampleCountAt, static_cast<std::uint32_t>(facts.sample_count + added - removed),
          4);
  }
  return image;
}

Bytes OverwrittenImage(const Bytes& movie, const MovieFacts& facts, std::int64_t at,
                       const FrameWords& words) {
  Bytes image = movie;
  const Bytes samples = SamplesOf(facts, words);
  const auto sample = static_cast<std::size_t>(facts.SampleSize());
  for (std::int64_t frame = 0; frame < words.frames; ++frame) {
    const bool reset = facts.IsReset(movie, at + frame);
    const bool run_reset =
        std::find(words.resets.begin(), words.resets.end(), frame) != words.resets.end();
    const auto to = static_cast<std::size_t>(facts.WordOffset(at + frame, 0));
    const auto from = static_cast<std::size_t>(frame) * sample;
    for (int slot = 0; slot < facts.controllers; ++slot) {
      const bool written = words.players[static_cast<std::size_t>(facts.PlayerOfSlot(slot) - 1)];
      // A slot changes if the run has its player, if the old frame was a reset that must be broken
      // up, or if the run puts a reset here, which takes all slots. Only in the second case alone
      // is the new word 0.
      if (written || reset || run_reset) {
        const auto at_slot = 2 * static_cast<std::size_t>(slot);
        image[to + at_slot] = written || run_reset ? samples[from + at_slot] : 0;
        image[to + at_slot + 1] = written || run_reset ? samples[from + at_slot + 1] : 0;
      }
    }
  }
  return image;
}

// Takes frames `first` to `last`, both included. Resets are numbered from the run's start, so a
// reset at frame 7 of a run from 5 is 2; its words are kept too, which leaves one word per player
// in each frame.
FrameWords RunOf(const Bytes& movie, const MovieFacts& facts, std::int64_t first,
                 std::int64_t last) {
  FrameWords run;
  run.players = PlayersOf(facts.mask);
  run.frames = last - first + 1;
  for (std::int64_t frame = first; frame <= last; ++frame) {
    if (facts.IsReset(movie, frame)) {
      run.resets.push_back(frame - first);
    }
    for (int slot = 0; slot < facts.controllers; ++slot) {
      const auto at = static_cast<std::size_t>(facts.WordOffset(frame, slot));
      run.words.push_back(static_cast<std::uint16_t>(movie[at] | movie[at + 1] << 8));
    }
  }
  return run;
}

// True when `now` is what a write from front to back leaves if it stops anywhere, including before
// the first change or after the last. From 1 2 3 to 9 2 8, the bytes 9 2 3 pass, but 1 2 8 do not.
bool IsPartialWrite(const Bytes& before, const Bytes& goal, const Bytes& now) {
  if (now.size() != before.size() || goal.size() != before.size()) {
    return false;
  }
  bool stopped = false;
  for (std::size_t i = 0; i < now.size(); ++i) {
    // A byte that is the same in both images cannot tell how far the write came, so it only has to
    // be unchanged.
    if (before[i] == goal[i]) {
      if (now[i] != before[i]) {
        return false;
      }
      continue;
    }
    if (now[i] == goal[i] && !stopped) {
      continue;
    }
    if (now[i] != before[i]) {
      return false;
    }
    stopped = true;
  }
  return true;
}

// Builds the copy that holds only the `kept` players, or reports the first frame that cannot be
// told from a reset there. Bytes after the movie's data are left out.
ExpectedCopy ConvertedImage(const Bytes& movie, const MovieFacts& facts, const PlayerSet& kept) {
  ExpectedCopy copy;
  const PlayerSet present = PlayersOf(facts.mask);
  const auto header = static_cast<std::size_t>(facts.data_offset);
  copy.bytes.assign(movie.begin(), movie.begin() + static_cast<std::ptrdiff_t>(header));
  copy.bytes[kMaskAt] = MaskOf(kept);
  if (present == kept) {
    copy.bytes.insert(copy.bytes.end(), movie.begin() + static_cast<std::ptrdiff_t>(header),
                      movie.begin() + facts.data_end);
    return copy;
  }
  if (facts.Extended()) {
    PutLe(copy.bytes, kSampleCountAt, static_cast<std::uint32_t>(facts.frame_count), 4);
    const PortLayout ports = PortsFor(kept);
    for (std::size_t port = 0; port < 2; ++port) {
      copy.bytes[kPortTypesAt + port] = ports.types[port];
      for (std::size_t id = 0; id < 4; ++id) {
        // Each port has four ids in a row, so id 2 of port 1 lies at 38 + 4 + 2 = 44.
        copy.bytes[kPortIdsAt + 4 * port + id] = ports.ids[port][id];
      }
    }
  }
  const auto new_sample = static_cast<std::size_t>(2 * CountOf(kept));
  copy.bytes.resize(header + new_sample * static_cast<std::size_t>(facts.frames));
  for (std::int64_t frame = 0; frame < facts.frames; ++frame) {
    const bool reset = facts.IsReset(movie, frame);
    std::uint8_t* sample =
        copy.bytes.data() + header + new_sample * static_cast<std::size_t>(frame);
    int old_slot = 0;
    std::size_t at = 0;
    for (std::size_t player = 0; player < 5; ++player) {
      std::uint16_t word = 0;
      if (present[player]) {
        // The old slot advances for a dropped player too, or the players after it would read the
        // wrong word.
        const auto from = static_cast<std::size_t>(facts.WordOffset(frame, old_slot++));
        word = static_cast<std::uint16_t>(movie[from] | movie[from + 1] << 8);
      }
      if (kept[player]) {
        // A reset stays a reset for every kept player, a new one included; in other frames a new
        // player gets 0.
        const std::uint16_t out = reset ? 0xFFFF : present[player] ? word : 0;
        sample[at++] = static_cast<std::uint8_t>(out);
        sample[at++] = static_cast<std::uint8_t>(out >> 8);
      }
    }
    const bool all_ones = new_sample > 0 && std::all_of(sample, sample + new_sample,
                                                        [](auto b) { return b == 0xFF; });
    // Dropping players can leave only 0xFFFF words: if player 1 holds 0 and player 2 holds 0xFFFF,
    // keeping player 2 alone would turn the frame into a reset.
    if (all_ones && !reset) {
      copy.collision = true;
      copy.frame = frame;
      copy.bytes.clear();
      return copy;
    }
  }
  return copy;
}

namespace {

// The first offset at or after `from` where `a` and `b` (of one size) differ, or their size; equal
// stretches are passed eight bytes at a time, in loads of the program's own rather than calls of
// memcmp, which the sanitizer and the fuzzer each look into.
std::size_t NextDifference(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b,
                           std::size_t from) {
  constexpr std::size_t kWord = sizeof(std::uint64_t);
  const std::size_t size = std::min(a.size(), b.size());
  for (; from + kWord <= size; from += kWord) {
    // Copied rather than read through a cast pointer, since `from` need not be aligned for a
    // 64-bit load.
    std::uint64_t left = 0;
    std::uint64_t right = 0;
    std::memcpy(&left, a.data() + from, kWord);
    std::memcpy(&right, b.data() + from, kWord);
    if (left != right) {
      break;
    }
  }
  // Finds the exact byte within the word that differed, or goes through the last bytes that do not
  // fill a word.
  while (from < size && a[from] == b[from]) {
    ++from;
  }
  return from;
}

}  // namespace

bool SameBytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  return a.size() == b.size() && NextDifference(a, b, 0) == a.size();
}

// Images without a difference pass as well; `at` is a byte that may change, not one that must.
bool SameBytesBut(const Bytes& before, const Bytes& after, std::size_t at) {
  if (before.size() != after.size()) {
    return false;
  }
  for (std::size_t i = NextDifference(before, after, 0); i < after.size();
       i = NextDifference(before, after, i + 1)) {
    if (i != at) {
      return false;
    }
  }
  return true;
}

bool DiffersOnlyWhereMarked(const Bytes& before, const Bytes& after,
                            const std::vector<bool>& marked) {
  if (before.size() != after.size()) {
    return false;
  }
  for (std::size_t i = NextDifference(before, after, 0); i < after.size();
       i = NextDifference(before, after, i + 1)) {
    // A byte past the end of `marked` counts as unmarked.
    if (i >= marked.size() || !marked[i]) {
      return false;
    }
  }
  return true;
}

// Marks are only added, so calls with the same `marked` gather their differences. It must be at
// least as long as the shorter image; bytes beyond that are not compared.
bool MarkDifferences(const Bytes& before, const Bytes& after, std::vector<bool>* marked) {
  bool differ = false;
  const std::size_t size = std::min(before.size(), after.size());
  for (std::size_t i = NextDifference(before, after, 0); i < size;
       i = NextDifference(before, after, i + 1)) {
    (*marked)[i] = true;
    differ = true;
  }
  return differ;
}

// "Run.SMV" with players 1 and 3 kept becomes "Run(1, 3).smv": the ending is recognised in either
// case and always written in small letters.
std::string CopyName(const std::string& file_text, const PlayerSet& kept) {
  std::string stem = file_text;
  if (stem.size() >= 4) {
    std::string tail = stem.substr(stem.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    if (tail == ".smv") {
      stem.resize(stem.size() - 4);
    }
  }
  std::string list;
  for (int player = 1; player <= 5; ++player) {
    if (kept[static_cast<std::size_t>(player - 1)]) {
      list += (list.empty() ? "" : ", ") + std::to_string(player);
    }
  }
  return stem + "(" + list + ").smv";
}

}  // namespace padloom::fuzz
