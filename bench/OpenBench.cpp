// Open and Close of a five-controller movie of 1 million and of 100 million frames, each beside
// the same for 100 thousand frames. Opening reads the header and the file's length, never the
// frames, so the time must not grow with the movie. The movies are sparse files: a header, then a
// length that no write filled.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchMovies.h"
#include "BenchRatios.h"
#include "support/TempDir.h"

namespace padloom::bench {
namespace {

constexpr std::int32_t kSmallest = 100'000;

bool OpenAndClose(MovieDesk& desk, const std::string& path, std::int32_t frames) {
  return desk.Open(path) && desk.movie.header().FrameCount == frames - 1 &&
         desk.commands.Close() == 0;
}

void BM_OpenClose(benchmark::State& state) {
  testing::TempDir dir;
  const auto frames = static_cast<std::int32_t>(state.range(0));
  const std::string path = dir.File("long.smv");
  const std::string smallest = dir.File("short.smv");
  if (!WriteHollowMovie(path, {frames - 1, kFivePlayers, 0}) ||
      !WriteHollowMovie(smallest, {kSmallest - 1, kFivePlayers, 0})) {
    state.SkipWithError("cannot write the movies");
    return;
  }
  MovieDesk desk;
  RunBeside(state, "BM_OpenClose/" + std::to_string(frames),
            {.measured = [&] { return OpenAndClose(desk, path, frames); },
             .baseline = [&] { return OpenAndClose(desk, smallest, kSmallest); },
             .failure = [] { return std::string("a movie did not open or close"); }});
}

// Frames stored: 1 million and 100 million.
BENCHMARK(BM_OpenClose)
    ->Arg(1'000'000)
    ->Arg(100'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// "The same time": within what two runs of one size differ by here.
constexpr double kSameTime = 1.25;

[[maybe_unused]] const int kGoals[] = {
    AddTimeGoal("Open+Close, 1 million frames", "BM_OpenClose/1000000", "100 thousand", kSameTime),
    AddTimeGoal("Open+Close, 100 million frames", "BM_OpenClose/100000000", "100 thousand",
                kSameTime),
};

}  // namespace
}  // namespace padloom::bench
