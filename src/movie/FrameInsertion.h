#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "common/Prompts.h"
#include "grid/PatternGrid.h"
#include "io/FileChannels.h"
#include "movie/FrameFields.h"
#include "movie/MovieCommands.h"
#include "movie/MovieSession.h"

namespace padloom {

// Where the keyboard focus must move after a command.
enum class FocusTarget { kNone, kStart, kDuration };

// Insert: writes each checked player's row, as one controller word, into every frame of the range
// of the frame fields, in the movie open on channel 1.
class FrameInsertion {
 public:
  // The bytes of movie data that one read or write of Insert moves at most.
  static constexpr std::size_t kChunkBytes = 1 << 20;

  // Every reference must outlive the command.
  FrameInsertion(PatternGrid& grid, FrameFields& frames, MovieSession& session,
                 MovieCommands& movie, io::FileChannels& channels, Prompts& prompts);

  // The Click of Insert. Reports unusable fields, a range beyond the movie (correcting the fields)
  // and write failures; asks before overwriting console resets. On success the start moves on to
  // the frame after the range. Frames are written in ascending order, so after a failed write the
  // words before the failure hold their new values and none after it do.
  FocusTarget ClickInsert();

 private:
  struct Range {
    std::int64_t start;
    std::int64_t end;
  };
  struct Resets {
    std::int64_t count = 0;  // how many reset frames the range holds
    std::int64_t first = 0;  // the first of them
    int error = 0;
  };
  // The words of one frame in slot order, and which slots Insert writes.
  struct FrameWords {
    std::array<std::uint16_t, PatternGrid::kPlayers> word{};
    PlayerSet written{};
    std::int64_t present = 0;  // how many slots a frame has
  };

  FrameWords WordsToWrite() const;
  std::int64_t ChunkFrames() const;
  std::int64_t SampleBytes() const;
  std::int64_t FramePosition(std::int64_t frame) const;
  // Reads frames [first, first + count) into m_old, zeros past the end of the file; `*frames_read`
  // is how many the file held.
  int ReadFrames(std::int64_t first, std::int64_t count, std::int64_t* frames_read);
  Resets FindResets(const Range& range);
  bool WriteRange(const Range& range, const FrameWords& words);
  // Fills `samples` (whole samples) with the words of every slot, all of which Insert writes.
  void FillFrames(std::span<std::uint8_t> samples, const FrameWords& words) const;
  // The chunk of m_new becomes that of m_old with the written words set and the resets among its
  // first `frames_read` frames overwritten whole.
  void MergeFrames(std::int64_t frames_read, const FrameWords& words);
  bool IsReset(std::size_t sample_offset) const;

  PatternGrid& m_grid;
  FrameFields& m_frames;
  MovieSession& m_session;
  MovieCommands& m_movie;
  io::FileChannels& m_channels;
  Prompts& m_prompts;
  // One chunk of the range as the file held it, and as Insert writes it: their first m_chunk
  // bytes.
  std::vector<std::uint8_t> m_old;
  std::vector<std::uint8_t> m_new;
  std::size_t m_chunk = 0;
};

}  // namespace padloom
