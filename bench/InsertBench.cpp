// Insert over every frame of a five-controller movie of an hour and of a hundred hours, with
// player 1 alone checked and with all five, with the undo history listening (as in the window)
// and without it (as padloom-cli), beside its baseline: the controller data of an equal movie read
// and written back in 64 KiB blocks, one pread and one pwrite per block, then synced as Insert's
// command syncs at its end: what the plainest program that rewrites those bytes in place costs.
// Every Insert writes the picture that differs from what the file holds, so that each repetition
// changes every word it writes and the history has every one of them to keep.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchMovies.h"
#include "BenchRatios.h"
#include "io/OsFileSystem.h"
#include "movie/MovieHistory.h"

namespace padloom::bench {
namespace {

constexpr std::size_t kBlock = 64 * 1024;

// The baseline: rewrites the controller data of the movie at `path` in place.
class Rewrite {
 public:
  Rewrite(const std::string& path, const MovieShape& shape)
      : m_fd(::open(path.c_str(), O_RDWR)), m_end(DataEnd(shape)), m_block(kBlock) {}
  ~Rewrite() {
    if (m_fd >= 0) {
      ::close(m_fd);
    }
  }
  Rewrite(const Rewrite&) = delete;
  Rewrite& operator=(const Rewrite&) = delete;

  bool ok() const { return m_fd >= 0; }
  // Reads each block and writes it back, then syncs through the same file system call that
  // Insert's command ends with. False when a call failed.
  bool Run() {
    for (std::int64_t at = kMovieDataOffset; at < m_end; at += static_cast<std::int64_t>(kBlock)) {
      const auto size = static_cast<std::size_t>(std::min<std::int64_t>(kBlock, m_end - at));
      if (::pread(m_fd, m_block.data(), size, at) != static_cast<ssize_t>(size) ||
          ::pwrite(m_fd, m_block.data(), size, at) != static_cast<ssize_t>(size)) {
        return false;
      }
    }
    return m_files.Sync(m_fd) == 0;
  }

 private:
  int m_fd;
  std::int64_t m_end;
  std::vector<unsigned char> m_block;
  io::OsFileSystem m_files;
};

struct InsertCase {
  int players = 1;  // players 1 to this are checked
  bool history = false;
  std::int32_t frame_count = kHourFrameCount;
};

std::string NameOf(const InsertCase& insert) {
  return std::string(insert.history ? "BM_InsertWithHistory" : "BM_Insert") +
         "/players:" + std::to_string(insert.players) +
         "/frames:" + std::to_string(insert.frame_count);
}

std::string GoalOf(const InsertCase& insert) {
  return "Insert, " + std::to_string(insert.players) +
         (insert.players == 1 ? " player, " : " players, ") +
         (insert.history ? "history, " : "no history, ") + FramesText(insert.frame_count);
}

void RunInsert(benchmark::State& state, const InsertCase& insert) {
  const MovieShape shape{insert.frame_count, kFivePlayers, 0};
  const std::string path = RunMovie(shape, "edited");
  const std::string twin = RunMovie(shape, "twin");
  if (path.empty() || twin.empty()) {
    state.SkipWithError("cannot write the movies");
    return;
  }
  MovieDesk desk;
  Rewrite rewrite(twin, shape);
  if (!desk.Open(path) || !rewrite.ok()) {
    state.SkipWithError("cannot open the movies");
    return;
  }
  desk.CheckFirstPlayers(insert.players);
  std::unique_ptr<MovieHistory> history;
  if (insert.history) {
    history = std::make_unique<MovieHistory>(desk.commands, desk.frames, desk.prompts);
  }
  RunBeside(state, NameOf(insert),
            {.measured = [&] { return desk.InsertRange(0, insert.frame_count); },
             .baseline = [&] { return rewrite.Run(); },
             .before_measured = [&] { return desk.DrawChangingPicture(); },
             .failure =
                 [&] {
                   return desk.Failure("Insert did not write every frame, or the rewrite failed");
                 }});
  if (state.error_occurred()) {
    return;
  }
  if (!desk.HoldsPicture(insert.frame_count)) {
    state.SkipWithError("the movie does not hold the picture that Insert wrote");
    return;
  }
  if (history) {
    // 1 when the history kept the last Insert, so that Undo could take it back.
    state.counters["undoable"] = history->CanUndo() ? 1 : 0;
  }
  state.SetBytesProcessed(state.iterations() * DataBytes(shape));
}

int RegisterInserts() {
  for (const std::int32_t frame_count : kCaseFrameCounts) {
    for (const bool history : {true, false}) {
      for (const int players : {1, 5}) {
        const InsertCase insert{players, history, frame_count};
        benchmark::RegisterBenchmark(
            NameOf(insert).c_str(), [insert](benchmark::State& state) { RunInsert(state, insert); })
            ->UseManualTime()
            ->Iterations(IterationsFor(frame_count))
            ->Unit(benchmark::kMillisecond);
        // With the history, Insert also reads the bytes it replaces and the history keeps them.
        AddTimeGoal(GoalOf(insert), NameOf(insert), "64 KiB rewrite + sync", history ? 1.5 : 1.3);
      }
    }
  }
  return 0;
}

[[maybe_unused]] const int kRegistered = RegisterInserts();

}  // namespace
}  // namespace padloom::bench
