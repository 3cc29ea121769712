// Insert over every frame of an hour-long five-controller movie with all five players checked,
// beside its baseline: the controller data of an equal movie read and written back in 64 KiB
// blocks, one pread and one pwrite per block, as the plainest program that rewrites those bytes
// would do it.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "BenchMovies.h"
#include "BenchRatios.h"
#include "support/TempDir.h"

namespace padloom::bench {
namespace {

constexpr std::size_t kBlock = 64 * 1024;

void BM_InsertEveryFrame(benchmark::State& state) {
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

BENCHMARK(BM_InsertEveryFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

[[maybe_unused]] const int kGoals[] = {
    AddTimeGoal("Insert, every frame, 5 players", "BM_InsertEveryFrame", "64 KiB rewrite", 1.5),
};

}  // namespace
}  // namespace padloom::bench
