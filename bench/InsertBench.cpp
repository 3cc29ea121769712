// Insert over every frame of an hour-long five-controller movie with all five players checked,
// beside its baseline: the controller data of an equal movie read and written back in 64 KiB
// blocks, one pread and one pwrite per block, as the plainest program that rewrites those bytes
// would do it.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchMovies.h"
#include "BenchRatios.h"
#include "movie/MovieHistory.h"
#include "support/TempDir.h"

namespace padloom::bench {
namespace {

constexpr std::size_t kBlock = 64 * 1024;

// With `history`, the undo history listens as in the program's window: Insert then reads every
// chunk for the bytes it replaces, and the history keeps them.
void InsertEveryFrame(benchmark::State& state, bool history) {
  testing::TempDir dir;
  const MovieShape shape{kHourFrameCount, kFivePlayers, 0};
  const std::string path = dir.File("hour.smv");
  const std::string rewritten = dir.File("rewritten.smv");
  if (!WriteMovie(path, shape) || !WriteMovie(rewritten, shape)) {
    state.SkipWithError("cannot write the movies");
    return;
  }
  MovieDesk movie;
  const int fd = ::open(rewritten.c_str(), O_RDWR);
  if (!movie.Open(path) || fd < 0) {
    state.SkipWithError("cannot open the movies");
    return;
  }
  std::unique_ptr<MovieHistory> undo;
  if (history) {
    undo = std::make_unique<MovieHistory>(movie.commands, movie.frames, movie.prompts);
  }
  std::vector<unsigned char> block(kBlock);
  const std::int64_t end = kMovieDataOffset + DataBytes(shape);
  RunBeside(
      state, [&] { return movie.InsertEveryButton(0, kHourFrameCount); },
      [&] {
        for (std::int64_t at = kMovieDataOffset; at < end;
             at += static_cast<std::int64_t>(kBlock)) {
          const auto size = static_cast<std::size_t>(std::min<std::int64_t>(kBlock, end - at));
          if (::pread(fd, block.data(), size, at) != static_cast<ssize_t>(size) ||
              ::pwrite(fd, block.data(), size, at) != static_cast<ssize_t>(size)) {
            return false;
          }
        }
        return true;
      },
      "Insert did not write every frame, or the rewrite failed");
  ::close(fd);
  state.SetBytesProcessed(state.iterations() * DataBytes(shape));
}

void BM_InsertEveryFrame(benchmark::State& state) {
  InsertEveryFrame(state, false);
}
void BM_InsertEveryFrameWithHistory(benchmark::State& state) {
  InsertEveryFrame(state, true);
}

BENCHMARK(BM_InsertEveryFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertEveryFrameWithHistory)->UseManualTime()->Unit(benchmark::kMillisecond);

[[maybe_unused]] const int kGoals[] = {
    AddTimeGoal("Insert, every frame, 5 players", "BM_InsertEveryFrame", "64 KiB rewrite", 1.5),
    // Not a goal of the issue: with the history listening, Insert reads the range twice (the reset
    // scan, then the bytes it replaces) where the baseline reads it once.
    AddTimeGoal("Insert, as above, with the undo history", "BM_InsertEveryFrameWithHistory",
                "64 KiB rewrite", 2.5),
};

}  // namespace
}  // namespace padloom::bench
