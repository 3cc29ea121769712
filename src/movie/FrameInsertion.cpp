#include "movie/FrameInsertion.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "grid/ControllerWord.h"
#include "io/FileError.h"
#include "movie/DecimalText.h"
#include "movie/MovieTexts.h"
#include "movie/ResetScan.h"
#include "movie/SmvFormat.h"

namespace padloom {

namespace texts = movie_texts;

namespace {

std::string StepName(std::int64_t start, std::int64_t end) {
  return "Insert frames " + std::to_string(start) + "-" + std::to_string(end);
}

// Grows `buffer` to hold `size` bytes; it never shrinks, so that a shorter chunk does not make the
// next longer one fill its bytes with zeros again.
void Reserve(std::vector<std::uint8_t>& buffer, std::size_t size) {
  if (buffer.size() < size) {
    buffer.resize(size);
  }
}

}  // namespace

FrameInsertion::FrameInsertion(PatternGrid& grid, FrameFields& frames, MovieSession& session,
                               MovieCommands& movie, io::FileChannels& channels, Prompts& prompts)
    : m_grid(grid),
      m_frames(frames),
      m_session(session),
      m_movie(movie),
      m_channels(channels),
      m_prompts(prompts) {}

FocusTarget FrameInsertion::ClickInsert() {
  // The length the range is checked against is the file's as it is now.
  if (int read_error = 0; !m_movie.Recheck(&read_error)) {
    if (read_error != 0) {
      m_prompts.Tell(texts::kFileIoErrorTitle, texts::ReadErrorText(read_error));
    }
    return FocusTarget::kNone;
  }
  if (m_frames.end().empty()) {
    m_prompts.Tell(texts::kInvalidEntryTitle, texts::kInvalidEntryText);
    return FocusTarget::kStart;
  }
  // A text too long for 64 bits lies beyond every movie, whose frame count is a 32-bit value.
  const std::optional<std::int64_t> start = decimal::ValueOf(m_frames.start());
  const std::optional<std::int64_t> end = decimal::ValueOf(m_frames.end());
  const std::int64_t frame_count = m_session.header.FrameCount;
  if (!start || !end || *end > frame_count) {
    m_prompts.Tell(texts::kInvalidRangeTitle, texts::RangeText(frame_count));
    if (!start || *start > frame_count) {
      m_frames.SetStart(std::to_string(frame_count));
      m_frames.SetDuration("1");
      return FocusTarget::kNone;
    }
    m_frames.SetDuration(std::to_string(frame_count - *start + 1));
    return FocusTarget::kDuration;
  }
  const Range range{*start, *end};

  const FrameWords words = WordsToWrite();
  // Nothing would be written, so nothing moves: the next Insert still means the same range.
  if (std::ranges::find(words.written, true) == words.written.end()) {
    return FocusTarget::kNone;
  }

  const Resets resets = FindResets(range);
  if (resets.error != 0) {
    m_prompts.Tell(texts::kFileIoErrorTitle, texts::ReadErrorText(resets.error));
    return FocusTarget::kNone;
  }
  if (resets.count > 0 && !m_prompts.Ask(texts::kOverwriteResetTitle,
                                         texts::OverwriteResetText(resets.count, resets.first))) {
    return FocusTarget::kNone;
  }

  if (WriteRange(range, words)) {
    m_frames.SetStart(std::to_string(range.end + 1));
  }
  return FocusTarget::kNone;
}

FrameInsertion::FrameWords FrameInsertion::WordsToWrite() const {
  FrameWords words;
  const PlayerSet checked = m_grid.ActivePlayers();
  for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
    if (!m_grid.IsEnabled(player)) {
      continue;
    }
    const auto slot = static_cast<std::size_t>(words.present++);
    if (checked[static_cast<std::size_t>(player - 1)]) {
      words.word[slot] = ControllerWordOf(m_grid, player);
      words.written[slot] = true;
    }
  }
  return words;
}

std::int64_t FrameInsertion::ChunkFrames() const {
  return std::max<std::int64_t>(1, static_cast<std::int64_t>(kChunkBytes) / SampleBytes());
}

std::int64_t FrameInsertion::SampleBytes() const {
  return smv::kControllerWordSize * m_session.header.ControllerCount;
}

std::int64_t FrameInsertion::FramePosition(std::int64_t frame) const {
  return smv::WordPosition(m_session.header.ControllerOffset, m_session.header.ControllerCount,
                           frame, 0);
}

int FrameInsertion::ReadFrames(std::int64_t first, std::int64_t count, std::int64_t* frames_read) {
  const std::int64_t sample = SampleBytes();
  m_chunk = static_cast<std::size_t>(count * sample);
  Reserve(m_old, m_chunk);
  const std::span<std::uint8_t> chunk = std::span(m_old).first(m_chunk);
  std::size_t got = 0;
  const int error = m_channels.ReadSpan(kMovieChannel, FramePosition(first), chunk, &got);
  // What the file did not hold reads as zeros, as a short value read does.
  std::fill(chunk.begin() + static_cast<std::ptrdiff_t>(got), chunk.end(), 0);
  *frames_read = static_cast<std::int64_t>(got) / sample;
  return error;
}

bool FrameInsertion::IsReset(std::size_t sample_offset) const {
  const auto sample = static_cast<std::size_t>(SampleBytes());
  return IsResetSample(std::span<const std::uint8_t>(m_old).subspan(sample_offset, sample));
}

FrameInsertion::Resets FrameInsertion::FindResets(const Range& range) {
  Resets resets;
  const std::int64_t chunk = ChunkFrames();
  const auto sample = static_cast<std::size_t>(SampleBytes());
  for (std::int64_t first = range.start; first <= range.end; first += chunk) {
    const std::int64_t count = std::min(chunk, range.end - first + 1);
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

void FrameInsertion::FillFrames(std::span<std::uint8_t> samples, const FrameWords& words) const {
  const std::size_t sample = smv::kControllerWordSize * static_cast<std::size_t>(words.present);
  if (samples.size() < sample) {
    return;
  }
  for (std::size_t slot = 0; slot < static_cast<std::size_t>(words.present); ++slot) {
    samples[2 * slot] = static_cast<std::uint8_t>(words.word[slot] & 0xFF);
    samples[2 * slot + 1] = static_cast<std::uint8_t>(words.word[slot] >> 8);
  }
  // Every sample is the first one again: copy what is filled onto what follows, doubling.
  for (std::size_t filled = sample; filled < samples.size();) {
    const std::size_t count = std::min(filled, samples.size() - filled);
    std::memcpy(samples.data() + filled, samples.data(), count);
    filled += count;
  }
}

void FrameInsertion::MergeFrames(std::int64_t frames_read, const FrameWords& words) {
  const auto slot_count = static_cast<std::size_t>(words.present);
  const std::size_t sample = smv::kControllerWordSize * slot_count;
  Reserve(m_new, m_chunk);
  std::memcpy(m_new.data(), m_old.data(), m_chunk);
  const std::size_t frames = m_chunk / sample;
  for (std::size_t slot = 0; slot < slot_count; ++slot) {
    if (!words.written[slot]) {
      continue;
    }
    const auto low = static_cast<std::uint8_t>(words.word[slot] & 0xFF);
    const auto high = static_cast<std::uint8_t>(words.word[slot] >> 8);
    for (std::size_t at = 2 * slot; at < frames * sample; at += sample) {
      m_new[at] = low;
      m_new[at + 1] = high;
    }
  }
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
    for (std::size_t slot = 0; slot < slot_count; ++slot) {
      if (!words.written[slot]) {
        m_new[at + 2 * slot] = 0;
        m_new[at + 2 * slot + 1] = 0;
      }
    }
  }
}

bool FrameInsertion::WriteRange(const Range& range, const FrameWords& words) {
  const MovieWriter::Step step(m_movie.writer(), StepName(range.start, range.end));
  const std::int64_t chunk = ChunkFrames();
  const std::int64_t sample = SampleBytes();
  const bool every_slot = std::all_of(
      words.written.begin(), words.written.begin() + static_cast<std::ptrdiff_t>(words.present),
      [](bool written) { return written; });
  // When Insert writes every word of every frame and nobody keeps the replaced bytes, the file's
  // bytes cannot change what is written, so they are not read: every chunk is the same samples.
  const bool read = !every_slot || m_movie.writer().recorder() != nullptr;
  if (every_slot) {
    // Every word of every frame is the row's own, resets included: the chunk is filled once.
    const auto bytes =
        static_cast<std::size_t>(std::min(chunk, range.end - range.start + 1) * sample);
    Reserve(m_new, bytes);
    FillFrames(std::span(m_new).first(bytes), words);
  }
  for (std::int64_t first = range.start; first <= range.end; first += chunk) {
    const std::int64_t count = std::min(chunk, range.end - first + 1);
    const auto bytes = static_cast<std::size_t>(count * sample);
    std::span<const std::uint8_t> old_bytes;
    if (read) {
      std::int64_t frames_read = 0;
      if (const int error = ReadFrames(first, count, &frames_read); error != 0) {
        m_prompts.Tell(texts::kFileIoErrorTitle, texts::ReadErrorText(error));
        return false;
      }
      if (!every_slot) {
        MergeFrames(frames_read, words);
      }
      old_bytes = std::span(m_old).first(bytes);
    }
    if (const int error = m_movie.writer().Replace(
            FramePosition(first), old_bytes, std::span<const std::uint8_t>(m_new).first(bytes));
        error != 0) {
      m_prompts.Tell(texts::kFileIoErrorTitle, texts::WriteErrorText(error));
      return false;
    }
  }
  return true;
}

}  // namespace padloom
