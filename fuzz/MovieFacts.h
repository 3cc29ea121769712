#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "FuzzWorkspace.h"
#include "grid/PatternGrid.h"
#include "grid/PlayerSet.h"
#include "movie/FrameWords.h"

// What a movie's bytes say, read here by the format's layout alone, and what the commands must
// make of them: the yardstick the fuzz targets hold the program's results against.
namespace padloom::fuzz {

struct MovieFacts {
  bool signature = false;    // the file begins with "SMV" and 0x1A
  bool header_read = false;  // the file holds every header field that its version has
  std::uint32_t version = 0;
  std::int32_t frame_count = 0;
  std::uint8_t mask = 0;
  std::uint8_t option = 0;
  std::uint32_t data_offset = 0;
  std::uint32_t sample_count = 0;
  std::array<std::uint8_t, 2> ports{};
  std::uint64_t size = 0;
  std::int64_t header_end = 0;  // 32, or 64 for versions 4 and 5
  int controllers = 0;          // the players of the mask
  std::int64_t frames = 0;      // frames 0 to frame_count; none for a negative count
  std::int64_t data_end = 0;    // just past the last frame's words

  bool Extended() const { return version == 4 || version == 5; }
  // True when the movie meets what every editable movie must: its header is there, its
  // controller data lies between the end of the header and the end of the file, and its ports
  // hold no device but a joypad or a multitap. The program may refuse more.
  bool MayOpen() const;
  // The 0-based offset of the word in `slot` of `frame`.
  std::int64_t WordOffset(std::int64_t frame, int slot) const {
    return std::int64_t{data_offset} + 2 * (frame * controllers + slot);
  }
  // True when frame `frame`'s words are all 0xFFFF, a console reset; no frame of a movie without
  // players is one.
  bool IsReset(std::span<const std::uint8_t> movie, std::int64_t frame) const;
  // The player (1 to 5) whose words `slot` of a sample holds.
  int PlayerOfSlot(int slot) const;
  // The bytes of one sample.
  std::int64_t SampleSize() const { return 2 * std::int64_t{controllers}; }
};

// Byte offsets of the fields the facts read.
inline constexpr std::size_t kOptionAt = 23;
inline constexpr std::size_t kMaskAt = 20;

MovieFacts FactsOf(std::span<const std::uint8_t> movie);

// `movie` after an Insert of frames `start` to `end` with the grid's checked, enabled rows: each
// such player's word in every frame of the range, and 0 in the other words of a reset frame.
Bytes InsertedImage(const Bytes& movie, const MovieFacts& facts, const PatternGrid& grid,
                    std::int64_t start, std::int64_t end);

// True when `now` is `before` with the changes that lead to `goal` made in ascending byte order
// up to some point and none after it: what a write that stopped partway leaves.
bool IsPartialWrite(const Bytes& before, const Bytes& goal, const Bytes& now);

// The copy that Convert makes of `movie` for the players `kept`, or the first frame at which an
// ordinary sample would become a console reset.
struct ExpectedCopy {
  bool collision = false;
  std::int64_t frame = 0;
  Bytes bytes;
};
ExpectedCopy ConvertedImage(const Bytes& movie, const MovieFacts& facts, const PlayerSet& kept);

// The samples that the run `words` becomes in a movie of `facts`' players, frame after frame:
// each slot whose player the run holds takes the run's word, every other slot 0, and a reset frame
// of the run is a whole sample of 0xFF bytes.
Bytes SamplesOf(const MovieFacts& facts, const FrameWords& words);

// `movie` with the `removed` samples from frame `at` on replaced by `samples` (`added` frames of
// them), its frame count set to the frames it then stores, less one, and for versions 4 and 5 its
// sample count moved by the difference; every other byte as it was. Whole samples go and come, so
// no reset is cut in two.
Bytes ResizedImage(const Bytes& movie, const MovieFacts& facts, std::int64_t at,
                   std::int64_t removed, const Bytes& samples, std::int64_t added);

// `movie` with the run `words` written over its frames from `at` on: the slots of the players
// both hold take the run's words and the others keep theirs; a reset frame of the run becomes a
// whole reset sample, and a reset of the movie written over goes whole (its other slots 0).
Bytes OverwrittenImage(const Bytes& movie, const MovieFacts& facts, std::int64_t at,
                       const FrameWords& words);

// Frames `first` to `last` of `movie` as a run: every player's words, and which frames are
// resets (their words as the file holds them).
FrameWords RunOf(const Bytes& movie, const MovieFacts& facts, std::int64_t first,
                 std::int64_t last);

// True when `a` and `b` hold the same bytes.
bool SameBytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);
// True when `after` is as long as `before` and holds its bytes everywhere but at offset `at`.
bool SameBytesBut(const Bytes& before, const Bytes& after, std::size_t at);
// True when `after` is as long as `before` and differs from it only in bytes marked in `marked`.
bool DiffersOnlyWhereMarked(const Bytes& before, const Bytes& after,
                            const std::vector<bool>& marked);
// Marks in `marked` (at least as long as the shorter file) each byte in which `before` and `after`
// differ; true when one does.
bool MarkDifferences(const Bytes& before, const Bytes& after, std::vector<bool>* marked);

// The name of the copy of the movie at `file_text` for `kept`.
std::string CopyName(const std::string& file_text, const PlayerSet& kept);

}  // namespace padloom::fuzz
