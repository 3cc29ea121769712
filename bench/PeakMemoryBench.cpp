// The peak memory of Insert, Convert and frames deleted and inserted over a whole movie of 216
// thousand and of 21.6 million frames, with console resets in it: a run of a command must not hold
// more when the movie is longer. Each command runs in a child process of its own, whose peak
// resident size the system reports when it ends. The movies are written once for the run; the
// resets that an Insert overwrote are put back before each measurement.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchMovies.h"
#include "BenchRatios.h"
#include "grid/PlayerSet.h"
#include "movie/ControllersTool.h"
#include "movie/FrameLengthEdit.h"

namespace padloom::bench {
namespace {

// A reset about every three minutes of play.
constexpr std::int64_t kResetEvery = 10'007;

MovieShape ShapeOf(const benchmark::State& state) {
  return {static_cast<std::int32_t>(state.range(0)), kFivePlayers, kResetEvery};
}

void Report(benchmark::State& state, const PeakMemory& memory) {
  if (!memory.ok) {
    state.SkipWithError("the command failed in the child");
    return;
  }
  state.counters["peak"] = benchmark::Counter(
      static_cast<double>(memory.peak), benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
  state.counters["at_fork"] =
      benchmark::Counter(static_cast<double>(memory.at_fork), benchmark::Counter::kDefaults,
                         benchmark::Counter::kIs1024);
}

// Insert over every frame with five players checked; the question about the resets is answered
// Yes.
bool InsertEveryFrame(const std::string& path, std::int32_t frame_count) {
  MovieDesk desk;
  return desk.Open(path) && desk.InsertEveryButton(0, frame_count) &&
         desk.prompts.reset_questions == 1;
}

// Convert dropping players 2 and 4: every frame is read, gathered and checked for resets.
bool ConvertDroppingTwo(const std::string& path, std::int32_t frame_count) {
  MovieDesk desk;
  if (!desk.Open(path)) {
    return false;
  }
  ControllersTool tool(desk.channels, desk.prompts);
  tool.Load(PlayersOf(desk.movie.header().mask), desk.commands.FileText(), frame_count,
            desk.movie.layout().ControllerOffset);
  tool.SetChecked(2, false);
  tool.SetChecked(4, false);
  return tool.ClickConvert();
}

// Deletes every frame but the last thousand, then inserts as many blank frames where they were:
// the movie written anew twice, and as long as it was afterwards.
bool DeleteAndInsertFrames(const std::string& path, std::int32_t frame_count) {
  MovieDesk desk;
  const std::int64_t frames = std::int64_t{frame_count} - 1'000;
  return desk.Open(path) && DeleteFrames(desk.movie, {0, frames - 1}).ok() &&
         InsertBlankFrames(desk.movie, 0, frames).ok();
}

void MeasurePeak(benchmark::State& state, ChildCommand command) {
  const MovieShape shape = ShapeOf(state);
  const std::string path = RunMovie(shape, "peak");
  if (path.empty()) {
    state.SkipWithError("cannot write the movie");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    const bool restored = RestoreMovie(path, shape);
    state.ResumeTiming();
    if (!restored) {
      state.SkipWithError("cannot put the movie's resets back");
      return;
    }
    Report(state, MeasureInChild(command, path, shape.frame_count));
  }
}

void BM_PeakInsert(benchmark::State& state) {
  MeasurePeak(state, InsertEveryFrame);
}
void BM_PeakConvert(benchmark::State& state) {
  MeasurePeak(state, ConvertDroppingTwo);
}
void BM_PeakFrameLength(benchmark::State& state) {
  MeasurePeak(state, DeleteAndInsertFrames);
}

// Frame counts: an hour of play, and a hundred hours.
BENCHMARK(BM_PeakInsert)
    ->Arg(kHourFrameCount)
    ->Arg(kHundredHoursFrameCount)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakConvert)
    ->Arg(kHourFrameCount)
    ->Arg(kHundredHoursFrameCount)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakFrameLength)
    ->Arg(kHourFrameCount)
    ->Arg(kHundredHoursFrameCount)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// "The same peak": a few pages of difference at most.
constexpr double kSamePeak = 1.05;

[[maybe_unused]] const int kGoals[] = {
    AddCounterGoal("Peak memory, Insert, 21.6 million frames", "BM_PeakInsert/21600000",
                   "BM_PeakInsert/216000", "peak", kSamePeak),
    AddCounterGoal("Peak memory, Convert, 21.6 million frames", "BM_PeakConvert/21600000",
                   "BM_PeakConvert/216000", "peak", kSamePeak),
    AddCounterGoal("Peak memory, frames deleted and inserted, 21.6 million frames",
                   "BM_PeakFrameLength/21600000", "BM_PeakFrameLength/216000", "peak", kSamePeak),
};

}  // namespace
}  // namespace padloom::bench
