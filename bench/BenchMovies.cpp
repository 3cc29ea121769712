/*
 * Builds movie files with known contents, drives the program's objects over them as a user at the
 * window would, and measures what a command costs in memory. A MovieShape fixes the sample size
 * and frame count, and WriteMovie and RestoreMovie both take their bytes from the same helpers, so
 * a restored movie matches the one first written. MovieDesk works on such a file and reads words
 * back from disk to judge the result. Memory is measured by a helper process reached over two
 * pipes: StartChildFactory must have run before MeasureInChild can succeed, and StopChildFactory
 * ends it.
 */
#include "BenchMovies.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "grid/ControllerWord.h"
#include "movie/MovieTexts.h"
#include "support/SmvBuilder.h"
#include "support/TempDir.h"

namespace padloom::bench {
namespace {

constexpr std::int64_t kWritePiece = 1 << 20;

// Each controller in the mask takes one 16-bit word per frame, so five players make a sample of 10
// bytes.
std::int64_t SampleBytes(const MovieShape& shape) {
  return 2 * testing::SmvBuilder::ControllersOf(shape.mask);
}

// Frame 0 is stored too, so a count of 216,000 means 216,001 samples. The count is widened before
// the addition, which keeps the largest 32-bit count from overflowing; a negative count stores
// nothing.
std::int64_t StoredFrames(const MovieShape& shape) {
  return shape.frame_count < 0 ? 0 : std::int64_t{shape.frame_count} + 1;
}

testing::Bytes HeaderOf(const MovieShape& shape) {
  return testing::SmvBuilder()
      .FrameCount(shape.frame_count)
      .Mask(shape.mask)
      .DataOffset(kMovieDataOffset, false)
      .Build();
}

// Testing reset_every first also keeps the remainder from dividing by zero.
bool IsReset(const MovieShape& shape, std::int64_t frame) {
  return shape.reset_every > 0 && frame > 0 && frame % shape.reset_every == 0;
}

// Whole frames that fit in one piece: 1,048,576 / 10 gives 104,857 with five players. The inner
// max avoids a division by zero for a mask without controllers, and the outer one keeps the loops
// that step by this value moving.
std::int64_t PieceFrames(const MovieShape& shape) {
  return std::max<std::int64_t>(1, kWritePiece / std::max<std::int64_t>(1, SampleBytes(shape)));
}

// Puts the samples of frames [first, first + count) of `shape` into `piece`.
void FillSamples(const MovieShape& shape, std::int64_t first, std::int64_t count,
                 std::vector<char>* piece) {
  const int controllers = testing::SmvBuilder::ControllersOf(shape.mask);
  const std::int64_t sample = SampleBytes(shape);
  piece->assign(static_cast<std::size_t>(count * sample), 0);
  for (std::int64_t frame = first; frame < first + count; ++frame) {
    for (int slot = 0; slot < controllers; ++slot) {
      // A reset frame holds 0xFFFF for every controller, not just the first.
      const std::uint16_t word =
          IsReset(shape, frame) ? 0xFFFF : testing::SmvBuilder::FillerWord(frame, slot);
      // Positions count from the start of the piece, not of the movie: with first = 100 and five
      // players, slot 3 of frame 102 lands at 2 * 10 + 6 = 26. The low byte goes first.
      const auto at = static_cast<std::size_t>((frame - first) * sample + 2 * slot);
      (*piece)[at] = static_cast<char>(word & 0xFF);
      (*piece)[at + 1] = static_cast<char>(word >> 8);
    }
  }
}

// Repeats pwrite until everything is out, since one call may take fewer bytes than asked. The
// offset is passed explicitly, so the descriptor's own position plays no part.
bool PwriteAll(int fd, const char* bytes, std::size_t size, std::int64_t offset) {
  while (size > 0) {
    const ssize_t put = ::pwrite(fd, bytes, size, static_cast<off_t>(offset));
    // Zero counts as failure as well; otherwise a call that makes no progress would loop forever.
    if (put <= 0) {
      return false;
    }
    bytes += put;
    size -= static_cast<std::size_t>(put);
    offset += put;
  }
  return true;
}

}  // namespace

std::string FramesText(std::int32_t frame_count) {
  if (frame_count >= 1'000'000) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f million frames", frame_count / 1e6);
    return text;
  }
  const std::string digits = std::to_string(frame_count);
  std::string text;
  for (std::size_t at = 0; at < digits.size(); ++at) {
    // A comma goes wherever the digits still to come are a multiple of three: in "216000" that is
    // at index 3, giving "216,000". The test on `at` prevents a leading comma.
    if (at > 0 && (digits.size() - at) % 3 == 0) {
      text += ',';
    }
    text += digits[at];
  }
  return text + " frames";
}

// Both counts are even, so a case that swaps the order of its two steps at each iteration runs
// each order equally often within a repetition.
std::int64_t IterationsFor(std::int32_t frame_count) {
  return frame_count > kHourFrameCount ? 2 : 20;
}

std::int64_t DataBytes(const MovieShape& shape) {
  return StoredFrames(shape) * SampleBytes(shape);
}

bool WriteMovie(const std::string& path, const MovieShape& shape) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const testing::Bytes header = HeaderOf(shape);
  out.write(reinterpret_cast<const char*>(header.data()),
            static_cast<std::streamsize>(header.size()));
  const std::int64_t piece_frames = PieceFrames(shape);
  std::vector<char> piece;
  for (std::int64_t first = 0; first < StoredFrames(shape); first += piece_frames) {
    FillSamples(shape, first, std::min(piece_frames, StoredFrames(shape) - first), &piece);
    out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
  }
  out.close();
  // Read after close, because closing flushes the last buffered bytes and can itself fail. Errors
  // of the open and of earlier writes stay set in the stream, so this one test covers them too.
  return static_cast<bool>(out);
}

// Opens without creating or truncating: the movie must already exist, and its header and length
// stay as they are.
bool RestoreMovie(const std::string& path, const MovieShape& shape) {
  const int fd = ::open(path.c_str(), O_WRONLY);
  if (fd < 0) {
    return false;
  }
  const std::int64_t sample = SampleBytes(shape);
  bool ok = true;
  // With five players, resets 410 frames apart (4,100 bytes) take the sparse way, while 409 apart
  // (4,090 bytes) rewrites everything.
  if (shape.reset_every > 0 && shape.reset_every * sample >= 4096) {
    // A reset a page or more apart: a write per reset sample costs less than the whole data.
    const std::vector<char> reset(static_cast<std::size_t>(sample), static_cast<char>(0xFF));
    // Samples between the resets are not touched, so this branch brings back the original only if
    // nothing but reset samples has changed. It starts at reset_every because frame 0 is never a
    // reset.
    for (std::int64_t frame = shape.reset_every; ok && frame < StoredFrames(shape);
         frame += shape.reset_every) {
      ok = PwriteAll(fd, reset.data(), reset.size(), kMovieDataOffset + frame * sample);
    }
  } else {
    const std::int64_t piece_frames = PieceFrames(shape);
    std::vector<char> piece;
    for (std::int64_t first = 0; ok && first < StoredFrames(shape); first += piece_frames) {
      FillSamples(shape, first, std::min(piece_frames, StoredFrames(shape) - first), &piece);
      ok = PwriteAll(fd, piece.data(), piece.size(), kMovieDataOffset + first * sample);
    }
  }
  ok = ok && ::fsync(fd) == 0;
  // close stands on the left of && so that the descriptor is released even after a failed write or
  // sync.
  return ::close(fd) == 0 && ok;
}

// syncfs needs only some descriptor on the file system, and it flushes that whole file system, not
// just this folder.
bool SettleRunFolder() {
  const int folder = ::open(RunFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) {
    return false;
  }
  const bool ok = ::syncfs(folder) == 0;
  ::close(folder);
  return ok;
}

// A read-only descriptor is enough for fsync, and it lets the same function serve folders, which
// cannot be opened for writing.
bool SyncPath(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) {
    return false;
  }
  const bool synced = ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}

// A read that yields fewer than two bytes, as at the end of the file, gives none instead of half a
// word.
std::optional<std::uint16_t> WordAt(const std::string& path, std::int64_t offset) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) {
    return std::nullopt;
  }
  unsigned char bytes[2] = {0, 0};
  const bool read = ::pread(fd, bytes, 2, static_cast<off_t>(offset)) == 2;
  ::close(fd);
  if (!read) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

// The path is fixed at the first call, so TMPDIR has to be set before anything asks for it. The
// static TempDir keeps the folder in place for the rest of the program.
const std::string& RunFolder() {
  static const testing::TempDir folder;
  static const std::string path = folder.path().string();
  return path;
}

std::string RunFile(const std::string& name) {
  return (std::filesystem::path(RunFolder()) / name).string();
}

// The name carries every field of the shape, as in "edited-216000-31-0.smv", so different shapes
// never share a file.
std::string RunMovie(const MovieShape& shape, const std::string& role) {
  static std::map<std::string, bool> written;  // by file name: whether it was written whole
  const std::string name = role + "-" + std::to_string(shape.frame_count) + "-" +
                           std::to_string(shape.mask) + "-" + std::to_string(shape.reset_every) +
                           ".smv";
  const std::string path = RunFile(name);
  // The entry starts as false and is set only by the first call. A failed write is therefore
  // remembered and not tried again: later calls get the empty string too.
  const auto [it, first] = written.try_emplace(name, false);
  if (first) {
    // The file's own sync does not cover its entry in the folder, so the folder is synced after
    // it.
    it->second = WriteMovie(path, shape) && SyncPath(path) && SyncPath(RunFolder());
  }
  return it->second ? path : std::string{};
}

bool PictureHas(int picture, int column) {
  return picture == 0 ? column <= 7 : column > 7;
}

std::uint16_t PictureWord(int picture) {
  std::uint16_t word = 0;
  for (int column = 1; column <= PatternGrid::kColumns; ++column) {
    if (PictureHas(picture, column)) {
      word = static_cast<std::uint16_t>(word | ColumnBit(column));
    }
  }
  return word;
}

// Any word other than picture 0's, the filler included, gives picture 0. Repeated draws over one
// file thus go filler, 0, 1, 0 and so on.
int PictureUnlike(std::uint16_t held) {
  return held == PictureWord(0) ? 1 : 0;
}

// The inner block closes the stream before the length is set. Bytes added by the resize read as
// zeros; for an hour with five players the file becomes 32 + 2,160,010 bytes long.
bool WriteHollowMovie(const std::string& path, const MovieShape& shape) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const testing::Bytes header = HeaderOf(shape);
    out.write(reinterpret_cast<const char*>(header.data()),
              static_cast<std::streamsize>(header.size()));
    if (!out) {
      return false;
    }
  }
  std::error_code error;
  std::filesystem::resize_file(
      path, static_cast<std::uintmax_t>(kMovieDataOffset + DataBytes(shape)), error);
  return !error;
}

void ResetAnswers::Tell(const std::string&, const std::string& text) {
  ++unexpected;
  last_text = text;
}

// The question is recognised by its title alone.
bool ResetAnswers::Ask(const std::string& title, const std::string& text) {
  if (title == movie_texts::kOverwriteResetTitle) {
    ++reset_questions;
    return overwrite_resets;
  }
  ++unexpected;
  last_text = text;
  return false;
}

// Runs while the base objects are still alive, which Close needs. Its result is dropped because a
// destructor has nobody to report it to.
MovieDesk::~MovieDesk() {
  if (movie.open()) {
    static_cast<void>(commands.Close());
  }
}

// The unexpected count is never set back here, so one stray box makes this and the later checks on
// the same desk fail.
bool MovieDesk::Open(const std::string& path) {
  return commands.OpenPath(path) && prompts.unexpected == 0;
}

// Both ends are included: frames 10 to 19 give a duration of 10, and the start must read "20"
// afterwards.
bool MovieDesk::InsertRange(std::int64_t start, std::int64_t end) {
  frames.SetStart(std::to_string(start));
  frames.SetDuration(std::to_string(end - start + 1));
  insertion.ClickInsert();
  return frames.start() == std::to_string(end + 1) && prompts.unexpected == 0;
}

bool MovieDesk::InsertEveryButton(std::int64_t start, std::int64_t end) {
  grid.Reset();
  grid.Invert();
  return InsertRange(start, end);
}

// The caller must set prompts.overwrite_resets to false first. The question count runs on over the
// desk's life, so it is compared with its value before the click.
bool MovieDesk::InsertRefused(std::int64_t start, std::int64_t end) {
  const int asked = prompts.reset_questions;
  frames.SetStart(std::to_string(start));
  frames.SetDuration(std::to_string(end - start + 1));
  insertion.ClickInsert();
  return prompts.reset_questions == asked + 1 && prompts.unexpected == 0 &&
         frames.start() == std::to_string(start);
}

void MovieDesk::CheckFirstPlayers(int players) {
  for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
    grid.SetChecked(player, player <= players);
  }
}

// Chooses by what the file holds now, not by what was drawn last, so it also works on a movie that
// an earlier case left changed.
bool MovieDesk::DrawChangingPicture() {
  const std::optional<std::uint16_t> held = WordAt(movie.path(), kMovieDataOffset);
  if (!held) {
    return false;
  }
  const int picture = PictureUnlike(*held);
  grid.Reset();
  for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
    if (grid.IsChecked(player)) {
      for (int column = 1; column <= PatternGrid::kColumns; ++column) {
        grid.Set(PatternGrid::CellOf(player, column), PictureHas(picture, column));
      }
    }
  }
  return true;
}

// Samples only the two ends of the range. A failed read gives an empty optional, which equals no
// word, so it counts as a mismatch.
bool MovieDesk::HoldsPicture(std::int64_t last) const {
  const std::uint16_t word = ControllerWordOf(grid, 1);
  const std::int64_t sample = 2 * testing::SmvBuilder::ControllersOf(movie.header().mask);
  return WordAt(movie.path(), kMovieDataOffset) == word &&
         WordAt(movie.path(), kMovieDataOffset + last * sample) == word;
}

std::string MovieDesk::Failure(const std::string& what) const {
  return prompts.last_text.empty() ? what : what + ": " + prompts.last_text;
}

namespace {

// What the benchmark asks of the factory, followed by `path_size` bytes of path.
struct Request {
  // A plain function pointer can cross the pipe because the factory is a fork of this program,
  // with the same code at the same addresses.
  ChildCommand command;
  std::int32_t frame_count;
  std::uint32_t path_size;
};

struct Response {
  int ok;
  long at_fork;  // kibibytes, as ru_maxrss
  long peak;
};

int g_requests = -1;   // this process writes requests here
int g_responses = -1;  // and reads the answers here
// Negative means no factory is running; MeasureInChild and StopChildFactory test it before
// touching the pipes.
pid_t g_factory = -1;

// Moves all `size` bytes at `bytes` through `transfer` (read or write), as many calls as it
// takes; false when a call fails or the other end is closed.
template <typename Byte, typename Transfer>
bool TransferAll(Transfer transfer, int fd, Byte* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t moved = transfer(fd, bytes, size);
    if (moved <= 0) {
      return false;
    }
    bytes += moved;
    size -= static_cast<std::size_t>(moved);
  }
  return true;
}

bool ReadAll(int fd, void* data, std::size_t size) {
  return TransferAll(::read, fd, static_cast<char*>(data), size);
}

bool WriteAll(int fd, const void* data, std::size_t size) {
  return TransferAll(::write, fd, static_cast<const char*>(data), size);
}

// Runs inside the factory. The factory's own figure is taken before the fork, and a failed fork
// leaves ok and peak at zero.
Response RunChild(const Request& request, const std::string& path) {
  rusage self{};
  ::getrusage(RUSAGE_SELF, &self);
  Response response{0, self.ru_maxrss, 0};
  const pid_t child = ::fork();
  if (child < 0) {
    return response;
  }
  if (child == 0) {
    // No exit handlers: what the program set up belongs to the benchmark process.
    ::_exit(request.command(path, request.frame_count) ? 0 : 1);
  }
  int status = 0;
  rusage usage{};
  // wait4 reports this one child's usage; RUSAGE_CHILDREN would give the largest peak among all
  // children waited for so far.
  if (::wait4(child, &status, 0, &usage) == child) {
    // A child ended by a signal counts as failed, though its peak is still passed on.
    response.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0;
    response.peak = usage.ru_maxrss;
  }
  return response;
}

// Serves one request at a time until the benchmark process closes its end of the pipe, which shows
// up as a failed read of the next request and is the normal way out.
[[noreturn]] void ServeRequests(int requests, int responses) {
  for (;;) {
    Request request{};
    if (!ReadAll(requests, &request, sizeof request)) {
      ::_exit(0);
    }
    std::string path(request.path_size, '\0');
    if (!ReadAll(requests, path.data(), path.size())) {
      ::_exit(1);
    }
    const Response response = RunChild(request, path);
    if (!WriteAll(responses, &response, sizeof response)) {
      ::_exit(1);
    }
  }
}

}  // namespace

void StartChildFactory() {
  int requests[2];
  int responses[2];
  if (::pipe(requests) != 0) {
    return;
  }
  if (::pipe(responses) != 0) {
    ::close(requests[0]);
    ::close(requests[1]);
    return;
  }
  const pid_t factory = ::fork();
  // The factory must drop its copy of the request pipe's write end: while it held one, it would
  // never see the end of the requests, and StopChildFactory would wait forever.
  if (factory == 0) {
    ::close(requests[1]);
    ::close(responses[0]);
    ServeRequests(requests[0], responses[1]);
  }
  ::close(requests[0]);
  ::close(responses[1]);
  // The globals stay at -1 after a failed start, so measurements report ok as false instead of
  // blocking.
  if (factory < 0) {
    ::close(requests[1]);
    ::close(responses[0]);
    return;
  }
  g_requests = requests[1];
  g_responses = responses[0];
  g_factory = factory;
}

// The pipes are closed before the wait, since the closed request pipe is what makes the factory
// exit. A second call does nothing.
void StopChildFactory() {
  if (g_factory < 0) {
    return;
  }
  ::close(g_requests);
  ::close(g_responses);
  int status = 0;
  ::waitpid(g_factory, &status, 0);
  g_factory = -1;
}

PeakMemory MeasureInChild(ChildCommand command, const std::string& path, std::int32_t frame_count) {
  PeakMemory memory;
  const Request request{command, frame_count, static_cast<std::uint32_t>(path.size())};
  Response response{};
  // The fixed-size request goes first because it tells the factory how many path bytes follow. The
  // read then blocks until the child has finished.
  if (g_factory < 0 || !WriteAll(g_requests, &request, sizeof request) ||
      !WriteAll(g_requests, path.data(), path.size()) ||
      !ReadAll(g_responses, &response, sizeof response)) {
    return memory;
  }
  // Linux gives ru_maxrss in kibibytes.
  memory.ok = response.ok != 0;
  memory.at_fork = std::int64_t{response.at_fork} * 1024;
  memory.peak = std::int64_t{response.peak} * 1024;
  return memory;
}

}  // namespace padloom::bench
