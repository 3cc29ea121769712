// Insert of player 1 over every frame of a five-controller movie full of console resets (every
// 4th frame), the question about them answered Yes (the resets are overwritten) or No (nothing is
// written after the scan), beside an Insert of player 1 over every frame of an equal movie without
// resets. Neither side has the history listening. A Yes leaves no reset behind, so the movie's data
// is written again, and synced, before each measured Insert, outside its time.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchMovies.h"
#include "BenchRatios.h"

namespace padloom::bench {
namespace {

constexpr std::int64_t kResetEvery = 4;

std::string NameOf(bool overwrite, std::int32_t frame_count) {
  return std::string("BM_InsertOverResets/") + (overwrite ? "yes" : "no") +
         "/frames:" + std::to_string(frame_count);
}

void RunOverResets(benchmark::State& state, bool overwrite, std::int32_t frame_count) {
  const MovieShape with_resets{frame_count, kFivePlayers, kResetEvery};
  const MovieShape plain{frame_count, kFivePlayers, 0};
  // A movie of its own for each answer: the one answered No keeps its resets throughout.
  const std::string path = RunMovie(with_resets, overwrite ? "resets-overwritten" : "resets-kept");
  const std::string plain_path = RunMovie(plain, "edited");
  if (path.empty() || plain_path.empty()) {
    state.SkipWithError("cannot write the movies");
    return;
  }
  MovieDesk over;
  MovieDesk beside;
  if (!over.Open(path) || !beside.Open(plain_path)) {
    state.SkipWithError("cannot open the movies");
    return;
  }
  over.CheckFirstPlayers(1);
  beside.CheckFirstPlayers(1);
  over.prompts.overwrite_resets = overwrite;
  const auto overwritten = [&] {
    const int asked = over.prompts.reset_questions;
    return over.InsertRange(0, frame_count) && over.prompts.reset_questions == asked + 1;
  };
  const auto refused = [&] { return over.InsertRefused(0, frame_count); };
  RunBeside(
      state, NameOf(overwrite, frame_count),
      {.measured = overwrite ? Step(overwritten) : Step(refused),
       .baseline = [&] { return beside.InsertRange(0, frame_count); },
       .before_measured =
           [&] {
             return (!overwrite || RestoreMovie(path, with_resets)) && over.DrawChangingPicture();
           },
       .before_baseline = [&] { return beside.DrawChangingPicture(); },
       .failure =
           [&] {
             return over.Failure(overwrite ? "the resets were not asked about once and overwritten"
                                           : "the resets were not asked about once and kept") +
                    beside.Failure("; or the Insert without resets failed");
           }});
  if (state.error_occurred()) {
    return;
  }
  // Player 1's word of the first reset sample (five players: 10 bytes a frame).
  const std::int64_t first_reset = kMovieDataOffset + kResetEvery * 10;
  if (overwrite ? !over.HoldsPicture(frame_count) : WordAt(path, first_reset) != 0xFFFF) {
    state.SkipWithError(overwrite ? "the movie does not hold the picture over its resets"
                                  : "a refused Insert changed the movie");
  }
}

int RegisterOverResets() {
  for (const std::int32_t frame_count : kCaseFrameCounts) {
    for (const bool overwrite : {true, false}) {
      benchmark::RegisterBenchmark(NameOf(overwrite, frame_count).c_str(),
                                   [overwrite, frame_count](benchmark::State& state) {
                                     RunOverResets(state, overwrite, frame_count);
                                   })
          ->UseManualTime()
          ->Iterations(IterationsFor(frame_count))
          ->Unit(benchmark::kMillisecond);
      AddTimeGoal(std::string("Insert over resets, ") + (overwrite ? "Yes, " : "No, ") +
                      FramesText(frame_count),
                  NameOf(overwrite, frame_count), "Insert, no resets", 1.2);
    }
  }
  return 0;
}

[[maybe_unused]] const int kRegistered = RegisterOverResets();

}  // namespace
}  // namespace padloom::bench
