#pragma once

// The movies the benchmarks work on, the program's objects around an open movie, and the
// measurement of a command's peak memory in a child process.

#include <cstdint>
#include <string>

#include "common/Prompts.h"
#include "support/WindowCore.h"

namespace padloom::bench {

// An hour of play at 60 frames a second: frames 0 to 216,000.
inline constexpr std::int32_t kHourFrameCount = 216'000;
inline constexpr std::uint8_t kFivePlayers = 0x1F;
// The controller data begins right after the 32-byte header of version 1.
inline constexpr std::uint32_t kMovieDataOffset = 32;

// A version-1 movie as a recorder leaves it (SmvBuilder's header), with SmvBuilder's filler words.
struct MovieShape {
  std::int32_t frame_count = kHourFrameCount;  // frames 0 to frame_count are stored
  std::uint8_t mask = kFivePlayers;
  // Every frame that is a multiple of this (frame 0 excepted) is a console reset; 0: none.
  std::int64_t reset_every = 0;
};

// The bytes of controller data of `shape`.
std::int64_t DataBytes(const MovieShape& shape);

// Writes the movie `shape` at `path` in pieces of a mebibyte, so that a long one never sits in
// memory. False when the file could not be written.
bool WriteMovie(const std::string& path, const MovieShape& shape);
// Writes only the header of `shape` and gives the file its full length without writing the frames
// (a sparse file where the system has them). False on failure.
bool WriteHollowMovie(const std::string& path, const MovieShape& shape);

// Answers Yes to the question about overwriting resets and counts it; every other box is counted
// as unexpected (a question so counted is answered No).
class ResetAnswers final : public Prompts {
 public:
  void Tell(const std::string& title, const std::string& text) override;
  bool Ask(const std::string& title, const std::string& text) override;

  int reset_questions = 0;
  int unexpected = 0;
  std::string last_text;  // of the last unexpected box, to say why a run failed
};

// The program's core objects as the main window holds them, over the real files, for one movie on
// channel 1.
struct MovieDesk : testing::RealFiles, testing::WindowCore<ResetAnswers> {
  MovieDesk() : WindowCore(files) {}
  // Closes the movie when one is open.
  ~MovieDesk();
  MovieDesk(const MovieDesk&) = delete;
  MovieDesk& operator=(const MovieDesk&) = delete;

  // Opens `path` through MovieCommands::OpenPath; false when it failed or showed a box.
  bool Open(const std::string& path);
  // Sets the range to frames `start` to `end` and clicks Insert with the grid as it is; true when
  // the start moved on past the range, the sign that every frame was written, and no box was shown.
  bool InsertRange(std::int64_t start, std::int64_t end);
  // Fills every checked row, then InsertRange.
  bool InsertEveryButton(std::int64_t start, std::int64_t end);
};

// The peak resident memory of a child process that ran one command.
struct PeakMemory {
  bool ok = false;           // the child ran and the command reported success
  std::int64_t at_fork = 0;  // bytes resident in the process the child was forked from
  std::int64_t peak = 0;     // the child's peak resident bytes (ru_maxrss from wait4)
};

// A command that a measured child runs on the movie at `path`, of `frame_count` frames; true when
// it succeeded.
using ChildCommand = bool (*)(const std::string& path, std::int32_t frame_count);

// Starts the small process that forks the measured children. Called first thing in main, while
// this process holds little but the program: every child then starts from the same small image,
// whatever the benchmarks before it left behind.
void StartChildFactory();
// Ends that process.
void StopChildFactory();
// Runs `command` in a child of its own and reports the child's peak resident memory.
PeakMemory MeasureInChild(ChildCommand command, const std::string& path, std::int32_t frame_count);

}  // namespace padloom::bench
