#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/Prompts.h"
#include "grid/PatternGrid.h"
#include "io/FileChannels.h"
#include "movie/FrameFields.h"
#include "movie/MovieSession.h"

namespace padloom {

// Where the keyboard focus must move after a command.
enum class FocusTarget { kNone, kStart, kDuration };

// Insert: writes each checked player's row, as one controller word, into every frame of the range
// of the frame fields, in the movie open on channel 1.
class FrameInsertion {
 public:
  // Every reference must outlive the command.
  FrameInsertion(PatternGrid& grid, FrameFields& frames, MovieSession& session,
                 io::FileChannels& channels, Prompts& prompts);

  // The Click of Insert. Reports unusable fields, a range beyond the movie (correcting the fields)
  // and write failures; asks before overwriting console resets. On success the start moves on to
  // the frame after the range.
  FocusTarget ClickInsert();

 private:
  struct Range {
    std::int64_t start;
    std::int64_t end;
  };
  struct Resets {
    std::vector<std::int64_t> frames;  // the reset frames of the range, in order
    int error = 0;
  };

  Resets FindResets(const Range& range);
  bool IsResetSample(std::int64_t position, int* error);
  bool WriteRange(const Range& range, const std::array<bool, PatternGrid::kPlayers>& checked,
                  const std::vector<std::int64_t>& resets);
  bool ReportedWriteFailure(int error);

  PatternGrid& m_grid;
  FrameFields& m_frames;
  MovieSession& m_session;
  io::FileChannels& m_channels;
  Prompts& m_prompts;
};

}  // namespace padloom
