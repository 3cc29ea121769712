#include "movie/Insert.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>
#include <vector>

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

// One Insert's pass over the movie: the slots it writes, and one chunk of the range as the file
// held it (m_old) and as Insert writes it (m_new), their first m_chunk bytes.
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
  // 0 or the file error of the read (`*reading`) or the write that failed.
  int Write(const FrameRange& range, bool* reading);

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
  // Fills m_new's first `bytes` (whole samples) with copies of the first sample, which holds
  // every slot's word already.
  void RepeatFirstSample(std::size_t bytes);
  // The chunk of m_new becomes that of m_old with the written words set and the resets among its
  // first `frames_read` frames overwritten whole.
  void MergeFrames(std::int64_t first, std::int64_t frames_read);

  Movie& m_movie;
  const MovieLayout& m_layout;
  const WordSource& m_source;
  std::array<bool, kPlayers> m_written{};  // by slot
  bool m_every_slot = false;
  std::vector<std::uint8_t> m_old;
  std::vector<std::uint8_t> m_new;
  std::vector<std::uint16_t> m_words;
  std::size_t m_chunk = 0;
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

void Inserter::MergeFrames(std::int64_t first, std::int64_t frames_read) {
  const auto sample = static_cast<std::size_t>(Sample());
  Reserve(m_new, m_chunk);
  std::memcpy(m_new.data(), m_old.data(), m_chunk);
  PlaceWords(first, m_chunk / sample);
  const auto held = static_cast<std::size_t>(frames_read) * sample;
  if (!MayHoldReset(std::span<const std::uint8_t>(m_old).first(held))) {
    return;
  }
  for (std::size_t at = 0; at < held; at += sample) {
    // A reset that is overwritten must go whole: players replay a sample that is partly 0xFF as
    // a reset that never ends, so the words of the present players not written become 0.
    if (!IsReset(at)) {
      continue;
    }
    for (std::size_t slot = 0; slot < static_cast<std::size_t>(m_layout.ControllerCount);
         ++slot) {
      if (!m_written[slot]) {
        m_new[at + 2 * slot] = 0;
        m_new[at + 2 * slot + 1] = 0;
      }
    }
  }
}

int Inserter::Write(const FrameRange& range, bool* reading) {
  MovieWriter& writer = m_movie.writer();
  const MovieWriter::Step step(writer, StepName(range));
  const std::int64_t chunk = ChunkFrames();
  const std::int64_t sample = Sample();
  // When Insert writes every word of every frame and nobody keeps the replaced bytes, the file's
  // bytes cannot change what is written, so they are not read.
  const bool read = !m_every_slot || writer.recorder() != nullptr;
  // Every word of every frame is the source's own, resets included; constant words fill the
  // chunk once for the whole range.
  const bool filled_once = m_every_slot && m_source.constant();
  if (filled_once) {
    const auto bytes = static_cast<std::size_t>(std::min(chunk, range.Count()) * sample);
    Reserve(m_new, bytes);
    PlaceWords(range.first, 1);
    RepeatFirstSample(bytes);
  }
  for (std::int64_t first = range.first; first <= range.last; first += chunk) {
    const std::int64_t count = std::min(chunk, range.last - first + 1);
    const auto bytes = static_cast<std::size_t>(count * sample);
    std::span<const std::uint8_t> old_bytes;
    if (read) {
      std::int64_t frames_read = 0;
      if (const int error = ReadFrames(first, count, &frames_read); error != 0) {
        *reading = true;
        return error;
      }
      if (!m_every_slot) {
        MergeFrames(first, frames_read);
      }
      old_bytes = std::span(m_old).first(bytes);
    }
    if (m_every_slot && !filled_once) {
      Reserve(m_new, bytes);
      PlaceWords(first, static_cast<std::size_t>(count));
    }
    if (const int error = writer.Replace(m_layout.SamplePosition(first), old_bytes,
                                         std::span<const std::uint8_t>(m_new).first(bytes));
        error != 0) {
      return error;
    }
  }
  return 0;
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
  bool reading = false;
  if (const int error = inserter.Write(range, &reading); error != 0) {
    result.kind = reading ? InsertResult::Kind::kReadFailed : InsertResult::Kind::kWriteFailed;
    result.error = error;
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
