#include "movie/FrameInsertion.h"

#include <algorithm>
#include <optional>
#include <string>

#include "grid/ControllerWord.h"
#include "io/FileError.h"
#include "movie/DecimalText.h"
#include "movie/MovieCommands.h"
#include "movie/MovieTexts.h"
#include "movie/SmvFormat.h"

namespace padloom {

namespace texts = movie_texts;

FrameInsertion::FrameInsertion(PatternGrid& grid, FrameFields& frames, MovieSession& session,
                               io::FileChannels& channels, Prompts& prompts)
    : m_grid(grid),
      m_frames(frames),
      m_session(session),
      m_channels(channels),
      m_prompts(prompts) {}

FocusTarget FrameInsertion::ClickInsert() {
  if (m_frames.end().empty()) {
    m_prompts.Tell(texts::kInvalidEntryTitle, texts::kInvalidEntryText);
    return FocusTarget::kStart;
  }
  // A text too long for 64 bits lies beyond every movie, whose frame count is a 32-bit value.
  const std::optional<std::int64_t> start = decimal::ValueOf(m_frames.start());
  const std::optional<std::int64_t> end = decimal::ValueOf(m_frames.end());
  const std::int64_t frame_count = m_session.FrameCount;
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

  const std::array<bool, PatternGrid::kPlayers> checked = m_grid.ActivePlayers();
  // Nothing would be written, so nothing moves: the next Insert still means the same range.
  if (std::ranges::find(checked, true) == checked.end()) {
    return FocusTarget::kNone;
  }

  const Resets resets = FindResets(range);
  if (resets.error != 0) {
    m_prompts.Tell(texts::kFileIoErrorTitle, texts::ReadErrorText(resets.error));
    return FocusTarget::kNone;
  }
  if (!resets.frames.empty() &&
      !m_prompts.Ask(texts::kOverwriteResetTitle,
                     texts::OverwriteResetText(static_cast<std::int64_t>(resets.frames.size()),
                                               resets.frames.front()))) {
    return FocusTarget::kNone;
  }

  if (WriteRange(range, checked, resets.frames)) {
    m_frames.SetStart(std::to_string(range.end + 1));
  }
  return FocusTarget::kNone;
}

FrameInsertion::Resets FrameInsertion::FindResets(const Range& range) {
  Resets resets;
  if (m_session.ControllerCount <= 0) {
    return resets;
  }
  for (std::int64_t frame = range.start; frame <= range.end; ++frame) {
    const std::int64_t position =
        smv::WordPosition(m_session.ControllerOffset, m_session.ControllerCount, frame, 0);
    int error = 0;
    const bool reset = IsResetSample(position, &error);
    // Samples lie in frame order, so once one reaches past the end of the file all later ones do.
    if (error == io::kInputPastEnd) {
      break;
    }
    if (error != 0) {
      resets.error = error;
      return resets;
    }
    if (reset) {
      resets.frames.push_back(frame);
    }
  }
  return resets;
}

bool FrameInsertion::IsResetSample(std::int64_t position, int* error) {
  const std::int64_t sample_end =
      position + std::int64_t{smv::kControllerWordSize} * m_session.ControllerCount;
  std::int64_t at = position;
  for (; at + 4 <= sample_end; at += 4) {
    const io::ReadResult part = m_channels.Read32(kMovieChannel, at);
    if (!part.ok()) {
      *error = part.error;
      return false;
    }
    if (part.value != ((std::uint32_t{smv::kResetWord} << 16) | smv::kResetWord)) {
      return false;
    }
  }
  if (at < sample_end) {
    const io::ReadResult part = m_channels.Read16(kMovieChannel, at);
    if (!part.ok()) {
      *error = part.error;
      return false;
    }
    return part.value == smv::kResetWord;
  }
  return true;
}

bool FrameInsertion::WriteRange(const Range& range,
                                const std::array<bool, PatternGrid::kPlayers>& checked,
                                const std::vector<std::int64_t>& resets) {
  std::int64_t slot = 0;
  for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
    if (checked[static_cast<std::size_t>(player - 1)]) {
      const std::uint16_t word = ControllerWordOf(m_grid, player);
      for (std::int64_t frame = range.start; frame <= range.end; ++frame) {
        const std::int64_t position =
            smv::WordPosition(m_session.ControllerOffset, m_session.ControllerCount, frame, slot);
        if (const int error = m_channels.Write16(kMovieChannel, position, word); error != 0) {
          return ReportedWriteFailure(error);
        }
      }
    }
    slot += m_grid.IsEnabled(player) ? 1 : 0;
  }
  // A reset that is overwritten must go whole: players replay a sample that is partly 0xFF as a
  // reset that never ends, so the words of the present players that were not written become 0.
  for (const std::int64_t frame : resets) {
    slot = 0;
    for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
      if (!m_grid.IsEnabled(player)) {
        continue;
      }
      if (!checked[static_cast<std::size_t>(player - 1)]) {
        const std::int64_t position =
            smv::WordPosition(m_session.ControllerOffset, m_session.ControllerCount, frame, slot);
        if (const int error = m_channels.Write16(kMovieChannel, position, 0); error != 0) {
          return ReportedWriteFailure(error);
        }
      }
      ++slot;
    }
  }
  if (const int error = m_channels.Flush(kMovieChannel); error != 0) {
    m_prompts.Tell(texts::kFileIoErrorTitle, texts::WriteErrorText(error));
    return false;
  }
  return true;
}

bool FrameInsertion::ReportedWriteFailure(int error) {
  // The words before the failure stay: make them reach the file as every write must.
  static_cast<void>(m_channels.Flush(kMovieChannel));
  m_prompts.Tell(texts::kFileIoErrorTitle, texts::WriteErrorText(error));
  return false;
}

}  // namespace padloom
