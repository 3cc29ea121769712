// Undo, and Redo, of an Insert of player 1 over every frame of a five-controller movie of an hour
// and of a hundred hours, beside their baseline: that Insert itself, with the history listening,
// timed in turns with them. Player 1's words lie among the others', so the step is one short run
// per frame, and Undo and Redo write back only those bytes. A step that the history did not keep
// (one that is more than its bound) leaves nothing to undo: that is reported as the case's
// failure, never timed as an Undo that did nothing.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "BenchMovies.h"
#include "BenchRatios.h"
#include "movie/MovieHistory.h"

namespace padloom::bench {
namespace {

std::string NameOf(bool redo, std::int32_t frame_count) {
  return std::string(redo ? "BM_Redo" : "BM_Undo") + "/frames:" + std::to_string(frame_count);
}

void RunReplay(benchmark::State& state, bool redo, std::int32_t frame_count) {
  const MovieShape shape{frame_count, kFivePlayers, 0};
  const std::string path = RunMovie(shape, "edited");
  MovieDesk desk;
  if (path.empty() || !desk.Open(path)) {
    state.SkipWithError("cannot write or open the movie");
    return;
  }
  desk.CheckFirstPlayers(1);
  MovieHistory history(desk.commands, desk.frames, desk.prompts);
  std::string why;
  const auto insert = [&] { return desk.InsertRange(0, frame_count); };
  // An Insert outside the time when the history holds none to undo; false when it kept none.
  const auto undoable = [&] {
    if (!history.CanUndo() && !(desk.DrawChangingPicture() && insert())) {
      why = desk.Failure("Insert failed");
      return false;
    }
    if (!history.CanUndo()) {
      why = "the history did not keep the Insert (\"" + history.UndoText() +
            "\"), so there is nothing to undo";
      return false;
    }
    return true;
  };
  std::optional<std::uint16_t> held;
  // The replay went through: no box, the step moved to the other list, player 1's words changed.
  const auto replayed = [&](bool went) {
    if (!went || desk.prompts.unexpected != 0 || WordAt(path, kMovieDataOffset) == held) {
      why = desk.Failure(redo ? "Redo did not write the step again" : "Undo did not write it back");
      return false;
    }
    return true;
  };
  Sides sides;
  if (redo) {
    sides.before_measured = [&] {
      if (!history.CanRedo()) {
        if (!undoable()) {
          return false;
        }
        history.Undo();
        if (!history.CanRedo() || desk.prompts.unexpected != 0) {
          why = desk.Failure("Undo, before the Redo, did not go through");
          return false;
        }
      }
      held = WordAt(path, kMovieDataOffset);
      return true;
    };
    sides.measured = [&] {
      history.Redo();
      return replayed(history.CanUndo());
    };
  } else {
    sides.before_measured = [&] {
      if (!undoable()) {
        return false;
      }
      held = WordAt(path, kMovieDataOffset);
      return true;
    };
    sides.measured = [&] {
      history.Undo();
      return replayed(history.CanRedo());
    };
  }
  sides.before_baseline = [&] { return desk.DrawChangingPicture(); };
  sides.baseline = [&] {
    if (!insert()) {
      why = desk.Failure("Insert failed");
      return false;
    }
    return true;
  };
  sides.failure = [&] { return why; };
  RunBeside(state, NameOf(redo, frame_count), sides);
  state.SetBytesProcessed(state.iterations() * DataBytes(shape));
}

int RegisterReplays() {
  for (const std::int32_t frame_count : kCaseFrameCounts) {
    for (const bool redo : {false, true}) {
      benchmark::RegisterBenchmark(
          NameOf(redo, frame_count).c_str(),
          [redo, frame_count](benchmark::State& state) { RunReplay(state, redo, frame_count); })
          ->UseManualTime()
          ->Iterations(IterationsFor(frame_count))
          ->Unit(benchmark::kMillisecond);
      AddTimeGoal(
          std::string(redo ? "Redo" : "Undo") + " of a 1-player Insert, " + FramesText(frame_count),
          NameOf(redo, frame_count), "that Insert", 2.0);
    }
  }
  return 0;
}

[[maybe_unused]] const int kRegistered = RegisterReplays();

}  // namespace
}  // namespace padloom::bench
