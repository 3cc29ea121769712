// Undo and Redo of an Insert over the whole of an hour-long movie (216,000 frames at 60 a second,
// five players), beside their baseline: the Insert itself. With every player written the step is
// one run of changed bytes per chunk; with player 1 alone it is one short run per frame, each
// written back by a write of its own, so that the other players' words are never touched.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "common/Prompts.h"
#include "grid/PatternGrid.h"
#include "io/FileChannels.h"
#include "io/OsFileSystem.h"
#include "movie/FrameFields.h"
#include "movie/FrameInsertion.h"
#include "movie/MovieCommands.h"
#include "movie/MovieHistory.h"
#include "movie/MovieSession.h"
#include "support/SmvBuilder.h"
#include "support/TempDir.h"

namespace {

using namespace padloom;

constexpr std::int32_t kHour = 216000;

// Any box is a failure of the run: nothing here is refused or fails.
class NoPrompts final : public Prompts {
 public:
  int boxes = 0;
  void Tell(const std::string&, const std::string&) override { ++boxes; }
  bool Ask(const std::string&, const std::string&) override {
    ++boxes;
    return false;
  }
};

// An hour of five players open, with player 1 alone or all five checked (state.range(0)).
struct HourMovie {
  explicit HourMovie(benchmark::State& state) {
    testing::WriteFileBytes(
        path, testing::SmvBuilder().FrameCount(kHour).Mask(0x1F).Option(0x04).Build());
    ok = commands.OpenPath(path);
    for (int player = static_cast<int>(state.range(0)) + 1; player <= PatternGrid::kPlayers;
         ++player) {
      grid.SetChecked(player, false);
    }
    grid.Invert();
  }
  bool Insert() {
    frames.SetStart("0");
    frames.SetDuration(std::to_string(kHour + 1));
    insertion.ClickInsert();
    return frames.start() == std::to_string(kHour + 1) && prompts.boxes == 0;
  }

  testing::TempDir dir;
  std::string path = dir.File("hour.smv");
  io::OsFileSystem files;
  io::FileChannels channels{files};
  PatternGrid grid;
  FrameFields frames;
  MovieSession session;
  NoPrompts prompts;
  MovieCommands commands{grid, frames, session, channels, prompts};
  FrameInsertion insertion{grid, frames, session, commands, channels, prompts};
  MovieHistory history{commands, frames, session, channels, prompts};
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
    if (!movie.history.CanUndo() || movie.history.CanRedo() || movie.prompts.boxes != 0) {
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
    movie.grid.Invert();
    const bool first = movie.Insert();
    movie.grid.Invert();
    if (!first || !movie.Insert()) {
      state.SkipWithError("Insert did not write the whole movie");
      return;
    }
  }
}
BENCHMARK(BM_BaselineTwoInsertsWholeHour)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace
