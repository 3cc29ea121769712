#include "movie/FrameLengthEdit.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "io/FileError.h"
#include "movie/HeaderEditTexts.h"
#include "movie/MovieRewriter.h"
#include "movie/MovieTexts.h"
#include "movie/SmvFormat.h"

namespace padloom {
namespace {

using Kind = FrameLengthResult::Kind;
namespace texts = frame_length_texts;

FrameLengthResult Start(const Movie& movie, const FrameRange& frames) {
  FrameLengthResult result;
  result.frame_count = movie.header().FrameCount;
  result.frames = frames;
  return result;
}

FrameLengthResult& Refuse(FrameLengthResult& result, Kind kind, int error = 0) {
  result.kind = kind;
  result.error = error;
  return result;
}

std::vector<std::uint8_t> Le32Bytes(std::uint32_t value) {
  std::vector<std::uint8_t> bytes(4);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
  return bytes;
}

// The header patches that change the number of frames stored by `delta`: the frame count and, in
// versions 4 and 5, the sample count, each from the value the movie's header holds. False when
// either would leave its field.
bool LengthPatches(const MovieHeader& header, const MovieLayout& layout, std::int64_t delta,
                   std::vector<HeaderPatch>* patches) {
  const std::int64_t last = layout.Frames() + delta - 1;
  if (last > std::int64_t{std::numeric_limits<std::int32_t>::max()}) {
    return false;
  }
  patches->push_back({smv::kFrameCountOffset,
                      Le32Bytes(static_cast<std::uint32_t>(header.FrameCount)),
                      Le32Bytes(static_cast<std::uint32_t>(static_cast<std::int32_t>(last)))});
  if (smv::HasExtendedHeader(header.version)) {
    const std::int64_t samples = std::int64_t{header.sample_count} + delta;
    if (samples < 0 || samples > std::int64_t{std::numeric_limits<std::uint32_t>::max()}) {
      return false;
    }
    patches->push_back({smv::kSampleCountOffset, Le32Bytes(header.sample_count),
                        Le32Bytes(static_cast<std::uint32_t>(samples))});
  }
  return true;
}

// Writes the movie anew with the samples from `frame` on replaced: `removed` of them go, and
// `added` come in their place, `bytes` then `zeros` bytes of zero (whole samples); the header's
// counts follow. Under the command `step` of the movie's writer.
FrameLengthResult Rewrite(Movie& movie, FrameLengthResult result, const std::string& step,
                          std::int64_t frame, std::int64_t removed, std::int64_t added,
                          std::vector<std::uint8_t> bytes, std::int64_t zeros) {
  const MovieLayout& layout = movie.layout();
  const std::int64_t sample = layout.SampleSize();
  RewritePlan plan;
  plan.begin = layout.SamplePosition(frame) - 1;
  plan.old_size = removed * sample;
  plan.bytes = std::move(bytes);
  plan.zeros = zeros;
  plan.offsets_stay = true;
  const MovieHeader header = movie.header();
  if (!LengthPatches(header, layout, added - removed, &plan.patches)) {
    return Refuse(result, Kind::kTooLarge);
  }
  MovieWriter::Command command(movie.writer(), step);
  if (command.error() != 0) {
    return Refuse(result,
                  command.error() == io::kPermissionDenied ? Kind::kLocked : Kind::kWriteFailed,
                  command.error());
  }
  // Under the lock, the header must still be the one the edit was planned on: the frames lie
  // where it says, and the rewrite checks that the file still holds these bytes.
  io::FileChannels& channels = movie.channels();
  if (const int error = channels.Refresh(movie.channel()); error != 0) {
    return Refuse(result, Kind::kReadFailed, error);
  }
  const HeaderReading reading = ReadMovieHeader(channels, movie.channel());
  if (reading.verdict == HeaderReading::Verdict::kReadError) {
    return Refuse(result, Kind::kReadFailed, reading.error);
  }
  if (!reading.ok() || !(reading.header == header)) {
    return Refuse(result, Kind::kChanged);
  }
  std::vector<std::uint8_t> prefix(static_cast<std::size_t>(header.HeaderEnd()));
  std::size_t got = 0;
  if (const int error = movie.ReadSpan(smv::PositionOf(0), prefix, &got); error != 0) {
    return Refuse(result, Kind::kReadFailed, error);
  }
  if (got < prefix.size()) {
    return Refuse(result, Kind::kChanged);
  }
  plan.prefix = std::move(prefix);
  MovieRewriter rewriter(movie);
  const RewriteResult rewrite = rewriter.Rewrite(plan);
  result.error = rewrite.error;
  switch (rewrite.kind) {
    case RewriteResult::Kind::kWritten:
      result.kind = Kind::kWritten;
      break;
    case RewriteResult::Kind::kReadFailed:
      result.kind = Kind::kReadFailed;
      break;
    case RewriteResult::Kind::kWriteFailed:
      result.kind = Kind::kWriteFailed;
      break;
    case RewriteResult::Kind::kChanged:
      result.kind = Kind::kChanged;
      break;
    case RewriteResult::Kind::kTooLarge:
      result.kind = Kind::kTooLarge;
      break;
    case RewriteResult::Kind::kReplaced:
      result.kind = Kind::kReplaced;
      break;
    case RewriteResult::Kind::kReopenFailed:
      result.kind = Kind::kReopenFailed;
      result.reopen = rewrite.reopen;
      break;
  }
  return result;
}

// The checks of an insert of `count` frames before `at`; none when it may go on.
std::optional<Kind> InsertRefusal(const Movie& movie, std::int64_t at, std::int64_t count) {
  if (at < 0 || count < 0) {
    return Kind::kInvalidRange;
  }
  if (at > movie.layout().Frames()) {
    return Kind::kBeyondMovie;
  }
  if (count == 0) {
    return Kind::kNothingToWrite;
  }
  // More frames than any movie holds: the rewrite's own checks would refuse it too, but its
  // arithmetic is kept far from 64 bits.
  if (count > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) {
    return Kind::kTooLarge;
  }
  return std::nullopt;
}

// The frames `count` from `at` on; the range of none when `count` is not positive.
FrameRange FramesFrom(std::int64_t at, std::int64_t count) {
  if (count > 0 && at <= std::numeric_limits<std::int64_t>::max() - count) {
    return {at, at + count - 1};
  }
  // None ends the frame before `at`; below the lowest frame number there is no frame before it.
  return at > std::numeric_limits<std::int64_t>::min() ? FrameRange{at, at - 1}
                                                       : FrameRange{at + 1, at};
}

}  // namespace

FrameLengthResult DeleteFrames(Movie& movie, const FrameRange& range) {
  FrameLengthResult result = Start(movie, range);
  if (range.first < 0 || range.last < range.first) {
    return Refuse(result, Kind::kInvalidRange);
  }
  if (range.last > result.frame_count) {
    return Refuse(result, Kind::kBeyondMovie);
  }
  return Rewrite(movie, result, texts::DeleteStep(range.first, range.last), range.first,
                 range.Count(), 0, {}, 0);
}

FrameLengthResult InsertBlankFrames(Movie& movie, std::int64_t at, std::int64_t count) {
  FrameLengthResult result = Start(movie, FramesFrom(at, count));
  if (const std::optional<Kind> refusal = InsertRefusal(movie, at, count)) {
    return Refuse(result, *refusal);
  }
  return Rewrite(movie, result, texts::InsertBlankStep(count, at), at, 0, count, {},
                 count * movie.layout().SampleSize());
}

FrameLengthResult InsertFrameWords(Movie& movie, std::int64_t at, const FrameWords& words,
                                   const std::string& step_name) {
  FrameLengthResult result = Start(movie, FramesFrom(at, words.frames));
  if (const std::optional<Kind> refusal = InsertRefusal(movie, at, words.frames)) {
    return Refuse(result, *refusal);
  }
  const std::size_t given = static_cast<std::size_t>(CountOf(words.players));
  const auto frames = static_cast<std::size_t>(words.frames);
  if (words.words.size() != frames * given ||
      std::any_of(words.resets.begin(), words.resets.end(),
                  [&](std::int64_t frame) { return frame < 0 || frame >= words.frames; })) {
    return Refuse(result, Kind::kInvalidRange);
  }
  // For each slot of the movie, the index of its player's word among those of a frame of
  // `words`, or none.
  const MovieLayout& layout = movie.layout();
  const auto slots = static_cast<std::size_t>(layout.ControllerCount);
  std::vector<std::optional<std::size_t>> source(slots);
  for (std::size_t slot = 0; slot < slots; ++slot) {
    const int player = layout.slot_players[slot];
    if (!words.players[static_cast<std::size_t>(player - 1)]) {
      continue;
    }
    std::size_t index = 0;
    for (int before = 1; before < player; ++before) {
      index += words.players[static_cast<std::size_t>(before - 1)] ? 1 : 0;
    }
    source[slot] = index;
  }
  const std::size_t sample = 2 * slots;
  std::vector<std::uint8_t> bytes(frames * sample, 0);
  for (std::size_t frame = 0; frame < frames; ++frame) {
    for (std::size_t slot = 0; slot < slots; ++slot) {
      if (source[slot]) {
        const std::uint16_t word = words.words[frame * given + *source[slot]];
        bytes[frame * sample + 2 * slot] = static_cast<std::uint8_t>(word & 0xFF);
        bytes[frame * sample + 2 * slot + 1] = static_cast<std::uint8_t>(word >> 8);
      }
    }
  }
  for (const std::int64_t reset : words.resets) {
    const auto from =
        bytes.begin() + static_cast<std::ptrdiff_t>(reset) * static_cast<std::ptrdiff_t>(sample);
    std::fill(from, from + static_cast<std::ptrdiff_t>(sample), std::uint8_t{0xFF});
  }
  return Rewrite(movie, result, step_name, at, 0, words.frames, std::move(bytes), 0);
}

bool TellFrameLengthResult(const FrameLengthResult& result, LengthEdit edit,
                           const std::string& path, MovieCommands& commands, Prompts& prompts) {
  namespace movie = movie_texts;
  switch (result.kind) {
    case Kind::kWritten:
    case Kind::kNothingToWrite:
      return false;
    case Kind::kInvalidRange:
      prompts.Tell(movie::kInvalidEntryTitle, texts::kInvalidFramesText);
      return true;
    case Kind::kBeyondMovie:
      prompts.Tell(texts::kInvalidRangeTitle, edit == LengthEdit::kDelete
                                                  ? texts::DeleteBeyondText(result.frame_count)
                                                  : texts::InsertBeyondText(result.frame_count));
      return true;
    case Kind::kLocked:
      prompts.Tell(movie::kInUseTitle, movie::InUseText(path));
      return true;
    case Kind::kReadFailed:
      prompts.Tell(movie::kFileIoErrorTitle, movie::ReadErrorText(result.error));
      return true;
    case Kind::kWriteFailed:
      prompts.Tell(movie::kFileIoErrorTitle, movie::WriteErrorText(result.error));
      return true;
    case Kind::kChanged:
      prompts.Tell(movie::kChangedTitle, texts::ChangedDuringText(path));
      return true;
    case Kind::kTooLarge:
      prompts.Tell(texts::kInvalidRangeTitle, texts::kTooLargeText);
      return true;
    case Kind::kReplaced:
      prompts.Tell(movie::kChangedTitle, movie::ReplacedText(path));
      commands.Close();
      return true;
    case Kind::kReopenFailed:
      prompts.Tell(movie::kFileIoErrorTitle, header_texts::ReopenFailedText(path, result.reopen));
      commands.Close();
      return true;
  }
  return false;
}

}  // namespace padloom
