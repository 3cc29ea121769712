// Undo and Redo of an Insert over the whole of an hour-long movie (216,000 frames at 60 a second,
// five players), beside their baseline: the Insert itself. With every player written the step is
// one run of changed bytes per chunk; with player 1 alone it is one short run per frame, each
// written back by a write of its own, so that the other players' words are never touched.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchMovies.h"
#include "movie/MovieHistory.h"
#include "support/TempDir.h"

namespace {

using namespace padloom;

// An hour of five players open, with player 1 alone or all five checked (state.range(0)).
struct HourMovie {
  explicit HourMovie(benchmark::State& state) {
    ok = bench::WriteMovie(path, bench::MovieShape{}) && desk.Open(path);
    for (int player = static_cast<int>(state.range(0)) + 1; player <= PatternGrid::kPlayers;
         ++player) {
      desk.grid.SetChecked(player, false);
    }
    desk.grid.Invert();
  }
  // Insert over every frame; any box is a failure of the run, as nothing here is refused.
  bool Insert() { return desk.InsertRange(0, bench::kHourFrameCount); }
  bool NoBoxes() const { return desk.prompts.unexpected == 0 && desk.prompts.reset_questions == 0; }

  testing::TempDir dir;
  std::string path = dir.File("hour.smv");
  bench::MovieDesk desk;
  MovieHistory history{desk.commands, desk.frames, desk.prompts};
  bool ok = false;
};

void BM_UndoAndRedoWholeHour(benchmark::State& state) {
  HourMovie movie(state);
  if (!movie.ok || !movie.Insert()) {
    state.SkipWithError("Insert did not write the whole movie");
    return;
  }
  for (auto _ : state) {
    movie.history.Undo();
    movie.history.Redo();
    if (!movie.history.CanUndo() || movie.history.CanRedo() || !movie.NoBoxes()) {
      state.SkipWithError("Undo or Redo did not go through");
      return;
    }
  }
}
BENCHMARK(BM_UndoAndRedoWholeHour)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

// The baseline: two Inserts of the range, as many bytes changed as one Undo and one Redo.
void BM_BaselineTwoInsertsWholeHour(benchmark::State& state) {
  HourMovie movie(state);
  if (!movie.ok) {
    state.SkipWithError("cannot open the movie");
    return;
  }
  for (auto _ : state) {
    movie.desk.grid.Invert();
    const bool first = movie.Insert();
    movie.desk.grid.Invert();
    if (!first || !movie.Insert()) {
      state.SkipWithError("Insert did not write the whole movie");
      return;
    }
  }
}
BENCHMARK(BM_BaselineTwoInsertsWholeHour)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace
