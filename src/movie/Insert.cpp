#include "movie/Insert.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "io/FileError.h"
#include "movie/ResetScan.h"
#include "movie/SmvFormat.h"

namespace padloom {
namespace {

std::string StepName(const FrameRange& range) {
  return "Insert frames " + std::to_string(range.first) + "-" + std::to_string(range.last);
}

// Grows `buffer` to hold `size` elements; it never shrinks, so that a shorter chunk does not make
// the next longer one fill its bytes with zeros again.
template <typename Element>
void Reserve(std::vector<Element>& buffer, std::size_t size) {
  if (buffer.size() < size) {
    buffer.resize(size);
  }
}

struct Resets {
  std::int64_t count = 0;  // how many reset frames the range holds
  std::int64_t first = 0;  // the first of them
  int error = 0;
};

// One Insert's pass over the movie: the slots it writes, one chunk of the range as the reset scan
// read it (m_old, its first m_chunk bytes), and one as Insert writes it whole (m_new) or the words
// it stores (m_words).
class Inserter {
 public:
  Inserter(Movie& movie, const WordSource& source, const PlayerSet& players)
      : m_movie(movie), m_layout(movie.layout()), m_source(source) {
    for (int slot = 0; slot < m_layout.ControllerCount; ++slot) {
      const int player = m_layout.slot_players[static_cast<std::size_t>(slot)];
      m_written[static_cast<std::size_t>(slot)] = players[static_cast<std::size_t>(player - 1)];
    }
    m_every_slot = std::all_of(m_written.begin(), m_written.begin() + m_layout.ControllerCount,
                               [](bool written) { return written; });
  }

  Resets FindResets(const FrameRange& range);
  // Whether the scan found resets to overwrite, so that the writes look for them again.
  void KeepResets(bool found) { m_found_resets = found; }
  // Writes the range; 0 or the file error of the read (`*reading`) or the write that failed, or
  // kInputPastEnd when the file no longer holds the frame `*written_to`, the first not written.
  int Write(const FrameRange& range, bool* reading, std::int64_t* written_to);

 private:
  std::int64_t ChunkFrames() const {
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(kInsertChunkBytes) / Sample());
  }
  std::int64_t Sample() const { return m_layout.SampleSize(); }
  // Reads frames [first, first + count) into m_old, zeros past the end of the file;
  // `*frames_read` is how many the file held.
  int ReadFrames(std::int64_t first, std::int64_t count, std::int64_t* frames_read);
  bool IsReset(std::size_t sample_offset) const {
    const auto sample = static_cast<std::size_t>(Sample());
    return IsResetSample(std::span<const std::uint8_t>(m_old).subspan(sample_offset, sample));
  }
  // Puts the source's words of every written slot of frames [first, first + frames) into m_new,
  // leaving the other slots' bytes as they are.
  void PlaceWords(std::int64_t first, std::size_t frames);
  // Stores the words of `frames` frames from `first` into the file in place; 0 or the file error.
  int PatchFrames(std::int64_t first, std::size_t frames);
  static void StoreFrames(std::span<std::uint8_t> bytes, std::uint8_t* found, void* context);
  // The whole samples from frame `first` on that a file of `size` bytes holds, and that the file
  // holds now (0 when its size cannot be had).
  std::int64_t FramesIn(std::uint64_t size, std::int64_t first) const {
    const std::int64_t begin = m_layout.SamplePosition(first) - 1;
    return std::max<std::int64_t>(0, (static_cast<std::int64_t>(size) - begin) / Sample());
  }
  std::int64_t FramesHeld(std::int64_t first) const {
    std::uint64_t size = 0;
    return m_movie.channels().SizeOf(m_movie.channel(), &size) == 0 ? FramesIn(size, first) : 0;
  }
  // Fills m_new's first `bytes` (whole samples) with copies of the first sample, which holds
  // every slot's word already.
  void RepeatFirstSample(std::size_t bytes);

  Movie& m_movie;
  const MovieLayout& m_layout;
  const WordSource& m_source;
  std::array<bool, kPlayers> m_written{};  // by slot
  bool m_every_slot = false;
  std::vector<std::uint8_t> m_old;
  std::vector<std::uint8_t> m_new;
  std::vector<std::uint16_t> m_words;
  std::size_t m_chunk = 0;
  bool m_found_resets = false;
};

int Inserter::ReadFrames(std::int64_t first, std::int64_t count, std::int64_t* frames_read) {
  const std::int64_t sample = Sample();
  m_chunk = static_cast<std::size_t>(count * sample);
  Reserve(m_old, m_chunk);
  const std::span<std::uint8_t> chunk = std::span(m_old).first(m_chunk);
  std::size_t got = 0;
  const int error = m_movie.ReadSpan(m_layout.SamplePosition(first), chunk, &got);
  // What the file did not hold reads as zeros, as a short value read does.
  std::fill(chunk.begin() + static_cast<std::ptrdiff_t>(got), chunk.end(), 0);
  *frames_read = static_cast<std::int64_t>(got) / sample;
  return error;
}

Resets Inserter::FindResets(const FrameRange& range) {
  Resets resets;
  const std::int64_t chunk = ChunkFrames();
  const auto sample = static_cast<std::size_t>(Sample());
  for (std::int64_t first = range.first; first <= range.last; first += chunk) {
    const std::int64_t count = std::min(chunk, range.last - first + 1);
    std::int64_t frames_read = 0;
    if (const int error = ReadFrames(first, count, &frames_read); error != 0) {
      resets.error = error;
      return resets;
    }
    const auto held = static_cast<std::size_t>(frames_read) * sample;
    if (MayHoldReset(std::span<const std::uint8_t>(m_old).first(held))) {
      for (std::int64_t frame = 0; frame < frames_read; ++frame) {
        if (IsReset(static_cast<std::size_t>(frame) * sample)) {
          if (resets.count++ == 0) {
            resets.first = first + frame;
          }
        }
      }
    }
    // Samples lie in frame order, so once one reaches past the end of the file all later ones do.
    if (frames_read < count) {
      break;
    }
  }
  return resets;
}

void Inserter::PlaceWords(std::int64_t first, std::size_t frames) {
  const auto sample = static_cast<std::size_t>(Sample());
  Reserve(m_words, frames);
  const std::span<std::uint16_t> words = std::span(m_words).first(frames);
  for (int slot = 0; slot < m_layout.ControllerCount; ++slot) {
    if (!m_written[static_cast<std::size_t>(slot)]) {
      continue;
    }
    const int player = m_layout.slot_players[static_cast<std::size_t>(slot)];
    if (m_source.constant()) {
      // One word for every frame: no need to ask for each.
      std::fill(words.begin(), words.end(), m_source.WordAt(player, first));
    } else {
      m_source.Fill(player, first, words);
    }
    std::uint8_t* at = m_new.data() + 2 * static_cast<std::size_t>(slot);
    for (std::size_t frame = 0; frame < frames; ++frame, at += sample) {
      at[0] = static_cast<std::uint8_t>(words[frame] & 0xFF);
      at[1] = static_cast<std::uint8_t>(words[frame] >> 8);
    }
  }
}

void Inserter::RepeatFirstSample(std::size_t bytes) {
  const auto sample = static_cast<std::size_t>(Sample());
  // Every sample is the first one again: copy what is filled onto what follows, doubling.
  for (std::size_t filled = sample; filled < bytes;) {
    const std::size_t count = std::min(filled, bytes - filled);
    std::memcpy(m_new.data() + filled, m_new.data(), count);
    filled += count;
  }
}

// Sets the written slots' words in samples that the file holds now, and makes a reset among them
// whole: the patch's store.
void Inserter::StoreFrames(std::span<std::uint8_t> bytes, std::uint8_t* found, void* context) {
  auto& inserter = *static_cast<Inserter*>(context);
  const auto sample = static_cast<std::size_t>(inserter.Sample());
  const std::size_t frames = bytes.size() / sample;
  const auto slots = static_cast<std::size_t>(inserter.m_layout.ControllerCount);
  const std::uint16_t* words = inserter.m_words.data();
  // The scan said whether the range holds resets; a reset is known by the bytes the file holds
  // as the words go in, not by what it held at the scan.
  const bool resets = inserter.m_found_resets && MayHoldReset(bytes);
  // Frame by frame, so that every frame before the one a cut of the file stops at is whole.
  std::uint8_t* at = bytes.data();
  for (std::size_t frame = 0; frame < frames; ++frame, at += sample) {
    // A reset that is overwritten must go whole: players replay a sample that is partly 0xFF as
    // a reset that never ends, so the words of the present players not written become 0.
    if (found != nullptr) {
      std::memcpy(found + frame * sample, at, sample);
    }
    const bool reset = resets && IsResetSample(std::span<const std::uint8_t>(at, sample));
    for (std::size_t slot = 0; slot < slots; ++slot) {
      if (inserter.m_written[slot]) {
        const std::uint16_t word = words[slot * frames + frame];
        at[2 * slot] = static_cast<std::uint8_t>(word & 0xFF);
        at[2 * slot + 1] = static_cast<std::uint8_t>(word >> 8);
      } else if (reset) {
        at[2 * slot] = 0;
        at[2 * slot + 1] = 0;
      }
    }
  }
}

int Inserter::Write(const FrameRange& range, bool* reading, std::int64_t* written_to) {
  MovieWriter& writer = m_movie.writer();
  const std::int64_t chunk = ChunkFrames();
  const std::int64_t sample = Sample();
  // When Insert writes every word of every frame, the bytes it writes are all its own: it writes
  // whole chunks and, with nobody keeping the replaced bytes, reads nothing.
  const bool whole = m_every_slot && writer.recorder() == nullptr;
  const bool filled_once = whole && m_source.constant();
  if (filled_once) {
    const auto bytes = static_cast<std::size_t>(std::min(chunk, range.Count()) * sample);
    Reserve(m_new, bytes);
    PlaceWords(range.first, 1);
    RepeatFirstSample(bytes);
  }
  *written_to = range.first;
  for (std::int64_t first = range.first; first <= range.last; first += chunk) {
    std::int64_t count = std::min(chunk, range.last - first + 1);
    // The file as it is now: a movie cut meanwhile is written up to its new end, not past it.
    std::uint64_t size = 0;
    if (const int error = m_movie.channels().SizeOf(m_movie.channel(), &size); error != 0) {
      *reading = true;
      return error;
    }
    const std::int64_t held = std::min(count, FramesIn(size, first));
    const bool cut = held < count;
    count = held;
    const auto bytes = static_cast<std::size_t>(count * sample);
    if (count > 0) {
      if (whole) {
        if (!filled_once) {
          Reserve(m_new, bytes);
          PlaceWords(first, static_cast<std::size_t>(count));
        }
        if (const int error = writer.Replace(m_layout.SamplePosition(first), {},
                                             std::span<const std::uint8_t>(m_new).first(bytes));
            error != 0) {
          return error;
        }
      } else if (const int error = PatchFrames(first, static_cast<std::size_t>(count));
                 error != 0) {
        if (error == io::kInputPastEnd) {
          // Cut under the stores: the frames the file still holds are whole, the others gone.
          *written_to = first + std::min(count, FramesHeld(first));
        }
        return error;
      }
    }
    *written_to = first + count;
    if (cut) {
      return io::kInputPastEnd;
    }
  }
  return 0;
}

int Inserter::PatchFrames(std::int64_t first, std::size_t frames) {
  // Each written slot's words for the chunk, slot after slot, for the store to take.
  Reserve(m_words, frames * static_cast<std::size_t>(m_layout.ControllerCount));
  for (int slot = 0; slot < m_layout.ControllerCount; ++slot) {
    const auto at_slot = static_cast<std::size_t>(slot);
    if (!m_written[at_slot]) {
      continue;
    }
    const int player = m_layout.slot_players[at_slot];
    const std::span<std::uint16_t> words = std::span(m_words).subspan(at_slot * frames, frames);
    if (m_source.constant()) {
      std::fill(words.begin(), words.end(), m_source.WordAt(player, first));
    } else {
      m_source.Fill(player, first, words);
    }
  }
  return m_movie.writer().Patch(m_layout.SamplePosition(first),
                                frames * static_cast<std::size_t>(Sample()), StoreFrames, this);
}

}  // namespace

InsertResult Insert(Movie& movie, const FrameRange& range, const WordSource& source,
                    const InsertPolicy& policy) {
  InsertResult result;
  result.range = range;
  result.frame_count = movie.header().FrameCount;
  if (range.first < 0 || range.last < range.first) {
    result.kind = InsertResult::Kind::kInvalidRange;
    return result;
  }
  if (range.last > result.frame_count) {
    result.kind = InsertResult::Kind::kBeyondMovie;
    return result;
  }
  const PlayerSet wanted = source.players();
  for (std::size_t player = 0; player < wanted.size(); ++player) {
    result.players[player] = wanted[player] && movie.layout().players[player];
  }
  // Nothing would be written, so nothing is read either.
  if (CountOf(result.players) == 0) {
    result.kind = InsertResult::Kind::kNothingToWrite;
    return result;
  }
  Inserter inserter(movie, source, result.players);
  const Resets resets = inserter.FindResets(range);
  if (resets.error != 0) {
    result.kind = InsertResult::Kind::kReadFailed;
    result.error = resets.error;
    return result;
  }
  result.resets = resets.count;
  result.first_reset = resets.first;
  if (resets.count > 0 &&
      (!policy.overwrite_resets || !policy.overwrite_resets(resets.count, resets.first))) {
    result.kind = InsertResult::Kind::kResetsKept;
    return result;
  }
  // The lock is taken once the question is answered, so that no other Padloom waits on a box.
  MovieWriter::Command command(movie.writer(), StepName(range));
  if (command.error() != 0) {
    result.kind = command.error() == io::kPermissionDenied ? InsertResult::Kind::kLocked
                                                           : InsertResult::Kind::kReadFailed;
    result.error = command.error();
    return result;
  }
  inserter.KeepResets(resets.count > 0);
  bool reading = false;
  const int error = inserter.Write(range, &reading, &result.written_to);
  // What was written is made durable also after a failure, so that it is all there or told.
  const int synced = command.Finish();
  if (error == io::kInputPastEnd) {
    result.kind = InsertResult::Kind::kCut;
    return result;
  }
  if (error != 0) {
    result.kind = reading ? InsertResult::Kind::kReadFailed : InsertResult::Kind::kWriteFailed;
    result.error = error;
    return result;
  }
  if (synced != 0) {
    result.kind = InsertResult::Kind::kWriteFailed;
    result.error = synced;
    return result;
  }
  if (!movie.StillAtItsPath()) {
    result.kind = InsertResult::Kind::kReplaced;
    return result;
  }
  if (!movie.StillHoldsItsData()) {
    result.kind = InsertResult::Kind::kCut;
    result.written_to = range.first;
  }
  return result;
}

FrameRange CorrectedRange(std::int64_t first, std::int64_t frame_count) {
  if (first > frame_count) {
    return {frame_count, frame_count};
  }
  return {first, frame_count};
}

}  // namespace padloom
