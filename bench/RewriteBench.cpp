// An author's line too long for the room the movie has for it, applied as Movie > Properties
// applies it, to a five-controller movie of an hour and of a hundred hours: the movie is written
// anew beside its name, read again whole and renamed onto the name. Beside std::filesystem::
// copy_file of an equal movie, made as durable as the rewrite makes its own: an fsync of the copy
// and one of the folder. The baseline is the copy that the system does all of, of as many bytes.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "BenchMovies.h"
#include "BenchRatios.h"
#include "movie/HeaderCommands.h"
#include "movie/MovieHistory.h"

namespace padloom::bench {
namespace {

std::string NameOf(std::int32_t frame_count) {
  return "BM_AuthorRewrite/frames:" + std::to_string(frame_count);
}

void RunRewrite(benchmark::State& state, std::int32_t frame_count) {
  const MovieShape shape{frame_count, kFivePlayers, 0};
  const std::string path = RunMovie(shape, "rewritten");
  const std::string twin = RunMovie(shape, "copied");
  const std::string copy = RunFile("copy-" + std::to_string(frame_count) + ".smv");
  MovieDesk desk;
  if (path.empty() || twin.empty() || !desk.Open(path)) {
    state.SkipWithError("cannot write or open the movies");
    return;
  }
  // The history takes every rewrite back outside the time, so that each timed one makes room.
  MovieHistory history(desk.commands, desk.frames, desk.prompts);
  HeaderEntries entries;
  // The movies have no room for a line at all: any line makes a new file of them.
  if (!ReadHeaderEntries(desk.prompts, std::string(40, 'A'), std::nullopt, &entries)) {
    state.SkipWithError("the line is refused");
    return;
  }
  std::string why;
  const auto undone = [&] {
    if (history.CanUndo()) {
      history.Undo();
    }
    if (history.CanUndo() || desk.prompts.unexpected != 0) {
      why = desk.Failure("Undo of the rewrite did not go through");
      return false;
    }
    return true;
  };
  RunBeside(state, NameOf(frame_count),
            {.measured =
                 [&] {
                   const HeaderApplied applied =
                       ApplyHeaderEntries(desk.commands, desk.prompts, entries);
                   if (!applied.ok || !applied.author || !applied.author->rewritten ||
                       desk.prompts.unexpected != 0) {
                     why = desk.Failure("the line did not make a new file of the movie");
                     return false;
                   }
                   return true;
                 },
             .baseline =
                 [&] {
                   std::error_code error;
                   std::filesystem::copy_file(
                       twin, copy, std::filesystem::copy_options::overwrite_existing, error);
                   return !error && SyncPath(copy) && SyncPath(RunFolder());
                 },
             .before_measured = undone,
             .failure = [&] { return why; }});
  // The movie is left as long as it was, for whoever uses it next.
  const bool restored = undone();
  if (state.error_occurred()) {
    return;
  }
  if (!restored) {
    state.SkipWithError(why.c_str());
    return;
  }
  state.SetBytesProcessed(state.iterations() * DataEnd(shape));
}

int RegisterRewrites() {
  for (const std::int32_t frame_count : kCaseFrameCounts) {
    benchmark::RegisterBenchmark(
        NameOf(frame_count).c_str(),
        [frame_count](benchmark::State& state) { RunRewrite(state, frame_count); })
        ->UseManualTime()
        ->Iterations(IterationsFor(frame_count))
        ->Unit(benchmark::kMillisecond);
    AddTimeGoal("Author's line written anew, " + FramesText(frame_count), NameOf(frame_count),
                "copy_file + fsyncs", 1.75);
  }
  return 0;
}

[[maybe_unused]] const int kRegistered = RegisterRewrites();

}  // namespace
}  // namespace padloom::bench
