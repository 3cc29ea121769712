#include "movie/Insert.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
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
// it stores (m_words). The buffers are the writer's, reused from one Insert to the next.
class Inserter {
 public:
  // `policy` says how the words go in over a range that starts at frame `first`.
  Inserter(Movie& movie, const WordSource& source, const PlayerSet& players,
           const InsertPolicy& policy, std::int64_t first)
      : m_movie(movie),
        m_layout(movie.layout()),
        m_source(source),
        m_mode(policy.mode),
        m_autofire(policy.autofire),
        m_first(first),
        m_old(movie.writer().scratch().read),
        m_new(movie.writer().scratch().written),
        m_words(movie.writer().scratch().words) {
    for (int slot = 0; slot < m_layout.ControllerCount; ++slot) {
      const int player = m_layout.slot_players[static_cast<std::size_t>(slot)];
      if (players[static_cast<std::size_t>(player - 1)]) {
        m_slots[static_cast<std::size_t>(m_count++)] = slot;
      }
    }
    m_every_slot = m_count == m_layout.ControllerCount;
  }

  // True when every word of the range is the source's, whatever the file held: Replace without
  // autofire.
  bool plain() const { return m_mode == InsertMode::kReplace && !m_autofire; }

  Resets FindResets(const FrameRange& range);
  // Whether the scan found resets to overwrite, so that the writes look for them again.
  void KeepResets(bool found) { m_found_resets = found; }
  // The words that Insert replaces over `range`, as many as its writes will tell a recorder.
  std::int64_t WordsOver(const FrameRange& range) const { return range.Count() * m_count; }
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
  // Puts the source's words of the written slots of frames [first, first + frames) into m_words:
  // one per slot for a constant source, else slot after slot, `frames` each.
  void FillWords(std::int64_t first, std::size_t frames);
  // Puts the words of m_words (as FillWords left them for `frames` frames) into the samples of
  // m_new, leaving the other slots' bytes as they are.
  void PlaceWords(std::size_t frames);
  // Stores the words of `frames` frames from `first` into the file in place; 0 or the file error.
  int PatchFrames(std::int64_t first, std::size_t frames);
  // Writes the samples of m_new over `frames` frames from `first`, every word of them, for a
  // recorder that keeps what they replace; 0 or the file error of the read (`*reading`) or the
  // write, or kInputPastEnd when the file no longer holds them (nothing of them written).
  int ReplaceFrames(std::int64_t first, std::size_t frames, bool* reading);
  // The words write of `frames` frames from `first`, with the words of m_words and the source's
  // resets among those frames.
  WordWrite WordsOf(std::int64_t first, std::size_t frames);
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
  std::array<int, kPlayers> m_slots{};  // the written slots, ascending
  int m_count = 0;
  bool m_every_slot = false;
  InsertMode m_mode;
  std::optional<Autofire> m_autofire;
  std::int64_t m_first;  // the range's first frame, where autofire begins
  std::vector<std::uint8_t>& m_old;
  std::vector<std::uint8_t>& m_new;
  std::vector<std::uint16_t>& m_words;
  std::size_t m_chunk = 0;
  bool m_found_resets = false;
  // The source's reset frames inside the chunk being written, counted from its first.
  std::vector<std::uint32_t> m_reset_frames;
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
    const ResetCount found = CountResets(std::span<const std::uint8_t>(m_old).first(held), sample);
    if (found.count > 0 && resets.count == 0) {
      resets.first = first + found.first;
    }
    resets.count += found.count;
    // Samples lie in frame order, so once one reaches past the end of the file all later ones do.
    if (frames_read < count) {
      break;
    }
  }
  return resets;
}

void Inserter::FillWords(std::int64_t first, std::size_t frames) {
  const std::size_t per_slot = m_source.constant() ? 1 : frames;
  Reserve(m_words, per_slot * static_cast<std::size_t>(m_count));
  for (std::size_t k = 0; k < static_cast<std::size_t>(m_count); ++k) {
    const int player = m_layout.slot_players[static_cast<std::size_t>(m_slots[k])];
    if (m_source.constant()) {
      // One word for every frame: no need to ask for each.
      m_words[k] = m_source.WordAt(player, first);
    } else {
      m_source.Fill(player, first, std::span(m_words).subspan(k * frames, frames));
    }
  }
}

void Inserter::PlaceWords(std::size_t frames) {
  const auto sample = static_cast<std::size_t>(Sample());
  const bool constant = m_source.constant();
  for (std::size_t k = 0; k < static_cast<std::size_t>(m_count); ++k) {
    std::uint8_t* at = m_new.data() + 2 * static_cast<std::size_t>(m_slots[k]);
    for (std::size_t frame = 0; frame < frames; ++frame, at += sample) {
      const std::uint16_t word = m_words[constant ? k : k * frames + frame];
      at[0] = static_cast<std::uint8_t>(word & 0xFF);
      at[1] = static_cast<std::uint8_t>(word >> 8);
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

int Inserter::Write(const FrameRange& range, bool* reading, std::int64_t* written_to) {
  MovieWriter& writer = m_movie.writer();
  const std::int64_t chunk = ChunkFrames();
  const std::int64_t sample = Sample();
  // A constant source's samples are the same in every chunk: m_new is filled once, when first
  // written whole.
  bool filled_once = false;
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
    // When Insert writes every word of every frame, the bytes it writes are all its own: it
    // writes whole chunks, and for a recorder that keeps them reads them just before (the words
    // of a changing source are stored in place for it instead).
    const WriteRecorder* recorder = writer.recorder();
    const bool listened = recorder != nullptr && recorder->Listening();
    // A word that depends on the word found, or on the frame's place in the autofire, is
    // worked out where it is stored.
    const bool whole = plain() && m_every_slot && (!listened || m_source.constant());
    if (count > 0) {
      if (whole) {
        if (!filled_once) {
          const std::int64_t frames = m_source.constant() ? std::min(chunk, range.Count()) : count;
          Reserve(m_new, static_cast<std::size_t>(frames * sample));
          FillWords(first, m_source.constant() ? 1 : static_cast<std::size_t>(frames));
          PlaceWords(m_source.constant() ? 1 : static_cast<std::size_t>(frames));
          if (m_source.constant()) {
            RepeatFirstSample(static_cast<std::size_t>(frames * sample));
            filled_once = true;
          }
        }
        if (!listened) {
          if (const int error = writer.Replace(m_layout.SamplePosition(first), {},
                                               std::span<const std::uint8_t>(m_new).first(bytes));
              error != 0) {
            return error;
          }
        } else if (const int error = ReplaceFrames(first, static_cast<std::size_t>(count), reading);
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

int Inserter::ReplaceFrames(std::int64_t first, std::size_t frames, bool* reading) {
  const WordWrite write = WordsOf(first, frames);
  return m_movie.writer().ReplaceWords(
      write, std::span<const std::uint8_t>(m_new).first(frames * write.sample), reading);
}

int Inserter::PatchFrames(std::int64_t first, std::size_t frames) {
  FillWords(first, frames);
  return m_movie.writer().WriteWords(WordsOf(first, frames));
}

WordWrite Inserter::WordsOf(std::int64_t first, std::size_t frames) {
  WordWrite write;
  write.position = m_layout.SamplePosition(first);
  write.sample = static_cast<std::size_t>(Sample());
  write.frames = frames;
  write.written = m_slots;
  write.count = m_count;
  write.words = m_words.data();
  write.constant = m_source.constant();
  // The scan said whether the range holds resets; a reset is known by the bytes the file holds
  // as the words go in, not by what it held at the scan.
  write.whole_resets = m_found_resets;
  write.mode = m_mode;
  write.autofire = m_autofire;
  write.autofire_from = first - m_first;
  // A source's reset gives 0xFFFF for every slot it writes; when it writes them all, that is the
  // whole reset sample already.
  m_reset_frames.clear();
  if (!m_every_slot) {
    const std::span<const std::int64_t> resets = m_source.ResetFrames();
    const auto end = static_cast<std::int64_t>(first + static_cast<std::int64_t>(frames));
    for (auto it = std::lower_bound(resets.begin(), resets.end(), first);
         it != resets.end() && *it < end; ++it) {
      m_reset_frames.push_back(static_cast<std::uint32_t>(*it - first));
    }
  }
  write.reset_frames = m_reset_frames;
  return write;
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
  Inserter inserter(movie, source, result.players, policy, range.first);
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
  MovieWriter::Command command(movie.writer(),
                               policy.step_name.empty() ? StepName(range) : policy.step_name);
  if (command.error() != 0) {
    result.kind = command.error() == io::kPermissionDenied ? InsertResult::Kind::kLocked
                                                           : InsertResult::Kind::kReadFailed;
    result.error = command.error();
    return result;
  }
  inserter.KeepResets(resets.count > 0);
  if (WriteRecorder* recorder = movie.writer().recorder(); recorder != nullptr) {
    // The words that Add, Remove or autofire leave with a constant source follow from the words
    // replaced: the history keeps only those, as for a plain Insert.
    recorder->ExpectWords(inserter.WordsOver(range), source.constant(), resets.count);
  }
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
