#pragma once

// The movies the benchmarks work on, the program's objects around an open movie, and the
// measurement of a command's peak memory in a child process.

#include <cstdint>
#include <optional>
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

// A hundred hours: frames 0 to 21,600,000, 216 MB of controller data with five players.
inline constexpr std::int32_t kHundredHoursFrameCount = 21'600'000;

// The two lengths every Insert and Convert case runs at: an hour, whose 2 MB of data a processor's
// last cache can hold, and a hundred hours, whose 216 MB no cache holds.
inline constexpr std::int32_t kCaseFrameCounts[] = {kHourFrameCount, kHundredHoursFrameCount};
// "216,000 frames", "21.6 million frames": a length as a goal names it.
std::string FramesText(std::int32_t frame_count);
// The iterations of one repetition of a case at `frame_count`: enough of the short ones for a
// steady mean, two of the long ones (one in each order; the repetitions give the median).
std::int64_t IterationsFor(std::int32_t frame_count);

// The bytes of controller data of `shape`.
std::int64_t DataBytes(const MovieShape& shape);
// The byte just past the controller data: the file's length.
inline std::int64_t DataEnd(const MovieShape& shape) {
  return kMovieDataOffset + DataBytes(shape);
}

// Writes the movie `shape` at `path` in pieces of a mebibyte, so that a long one never sits in
// memory. False when the file could not be written.
bool WriteMovie(const std::string& path, const MovieShape& shape);
// Writes only the header of `shape` and gives the file its full length without writing the frames
// (a sparse file where the system has them). False on failure.
bool WriteHollowMovie(const std::string& path, const MovieShape& shape);
// Writes the controller data of `shape` into the movie at `path` again, in place, as WriteMovie
// wrote it (only the reset samples where resets are sparse), and makes it durable, so that a
// later command's sync does not carry these writes. False on failure.
bool RestoreMovie(const std::string& path, const MovieShape& shape);
// Makes the file or folder at `path` durable (fsync); false when that failed.
bool SyncPath(const std::string& path);
// Syncs the file system of the run's folder: what the steps before left to the journal (the
// blocks of a file let go) is committed now. False when that failed.
bool SettleRunFolder();
// The 16-bit little-endian word at 0-based byte `offset` of the file at `path`, or none.
std::optional<std::uint16_t> WordAt(const std::string& path, std::int64_t offset);

// The folder of this run's movies, made on first use under the system's temporary folder and
// removed with the program; the full path of `name` inside it.
const std::string& RunFolder();
std::string RunFile(const std::string& name);
// The movie `shape` for the use `role` (a word: "edited", "twin", ...), written and made durable
// on the first call for that shape and role and kept for the whole run, so that every repetition
// of every case that asks for it finds the same file; empty when it could not be written. The
// cases that write into it leave it as long as it was, and the words they write are their
// business (see DrawChangingPicture).
std::string RunMovie(const MovieShape& shape, const std::string& role);

// Two pictures whose words differ from each other in both bytes and from the filler (whose words
// are odd), neither a console reset: picture 0 presses the buttons of grid columns 1 to 7,
// picture 1 those of columns 8 to 15.
bool PictureHas(int picture, int column);
std::uint16_t PictureWord(int picture);
// The picture whose word is not `held`.
int PictureUnlike(std::uint16_t held);

// Answers the question about overwriting resets with `overwrite_resets` (Yes unless set) and
// counts it; every other box is counted as unexpected (a question so counted is answered No).
class ResetAnswers final : public Prompts {
 public:
  void Tell(const std::string& title, const std::string& text) override;
  bool Ask(const std::string& title, const std::string& text) override;

  bool overwrite_resets = true;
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
  // Sets the range and clicks Insert over a range that holds resets, with the question answered
  // No: true when it was asked once, no other box was shown and the start stayed.
  bool InsertRefused(std::int64_t start, std::int64_t end);
  // Leaves the boxes of players 1 to `players` checked and unchecks the others.
  void CheckFirstPlayers(int players);
  // Draws on the checked rows the picture whose word differs from player 1's word at frame 0 of
  // the file (a movie of five players), so that the next Insert changes every word it writes,
  // whatever the file holds; false when the file cannot be read.
  bool DrawChangingPicture();
  // True when player 1's words at frames 0 and `last` of the file are those of the grid's row 1.
  bool HoldsPicture(std::int64_t last) const;
  // `what`, followed by the text of the last unexpected box when one was shown: why a run failed.
  std::string Failure(const std::string& what) const;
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
