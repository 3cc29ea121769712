// Frames deleted from and blank frames inserted into a five-controller movie of a hundred hours
// (21.6 million frames, 216 MB), as DeleteFrames and InsertBlankFrames write it: anew beside its
// name, read again whole and renamed onto the name. Beside a durable copy of an equal movie made
// the plain way: read in chunks of a mebibyte, written to a new file, fsync, rename onto a name,
// and the folder synced, as the edit syncs its folder once the new file has the movie's name.
// The history takes every edit back outside the time (its Undo writes the movie anew once more),
// and each edit takes other frames than the last, so that the bytes written change.
//
// Each side replaces a file of 216 MB, whose blocks the file system frees when the file's last
// name and handle go; on a disk mounted with `discard` the journal commit that follows tells the
// disk about all of them, which takes as long as the copy or longer. The edit's movie holds the old
// file open until it has its new one, so the old file goes after the edit's last sync, and the
// baseline holds the file it replaces open as long; before each side the file system is synced,
// outside the time, so that neither side pays for what the other (or the Undo) left.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchMovies.h"
#include "BenchRatios.h"
#include "movie/FrameLengthEdit.h"
#include "movie/MovieHistory.h"

namespace padloom::bench {
namespace {

constexpr std::int32_t kFrameCount = kHundredHoursFrameCount;
// The frames each edit deletes or inserts: a minute of play.
constexpr std::int64_t kEditFrames = 3'600;

// Copies `from` into a new file `temporary`, makes it durable, renames it onto `onto` and syncs
// the folder: what any program does to replace a file whole and durably; the file replaced is held
// open until then, as the edit's movie holds its old file. False on any failure.
bool DurableCopy(const std::string& from, const std::string& temporary, const std::string& onto) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    return false;
  }
  const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) {
    ::close(in);
    return false;
  }
  static std::vector<char> chunk(std::size_t{1} << 20);
  bool ok = true;
  for (;;) {
    const ssize_t got = ::read(in, chunk.data(), chunk.size());
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    if (::write(out, chunk.data(), static_cast<std::size_t>(got)) != got) {
      ok = false;
      break;
    }
  }
  ok = ok && ::fsync(out) == 0;
  ok = ::close(out) == 0 && ok;
  ::close(in);
  const int replaced = ::open(onto.c_str(), O_RDONLY | O_CLOEXEC);  // none the first time
  ok = ok && std::rename(temporary.c_str(), onto.c_str()) == 0 && SyncPath(RunFolder());
  if (replaced >= 0) {
    ::close(replaced);
  }
  return ok;
}

enum class Edit { kDelete, kInsertBlank };

std::string NameOf(Edit edit) {
  return std::string(edit == Edit::kDelete ? "BM_DeleteFrames" : "BM_InsertBlankFrames") +
         "/frames:" + std::to_string(kFrameCount);
}

void RunEdit(benchmark::State& state, Edit edit) {
  const MovieShape shape{kFrameCount, kFivePlayers, 0};
  const std::string role = edit == Edit::kDelete ? "deleted" : "lengthened";
  const std::string path = RunMovie(shape, role);
  const std::string twin = RunMovie(shape, role + "-twin");
  const std::string temporary = RunFile(role + "-copy.tmp");
  const std::string copy = RunFile(role + "-copy.smv");
  MovieDesk desk;
  if (path.empty() || twin.empty() || !desk.Open(path)) {
    state.SkipWithError("cannot write or open the movies");
    return;
  }
  MovieHistory history(desk.commands, desk.frames, desk.prompts);
  std::string why;
  std::int64_t turn = 0;
  const auto undone = [&] {
    if (history.CanUndo()) {
      history.Undo();
    }
    if (history.CanUndo() || desk.prompts.unexpected != 0) {
      why = desk.Failure("Undo of the edit did not go through");
      return false;
    }
    return true;
  };
  const auto settled = [&] {
    if (!SettleRunFolder()) {
      why = "the file system of the run's folder could not be synced";
      return false;
    }
    return true;
  };
  RunBeside(state, NameOf(edit),
            {.measured =
                 [&] {
                   // Another place each time, all in the first half of the movie.
                   const std::int64_t frame = 1'000'000 + (turn++ % 16) * 600'000;
                   const FrameLengthResult result =
                       edit == Edit::kDelete
                           ? DeleteFrames(desk.movie, {frame, frame + kEditFrames - 1})
                           : InsertBlankFrames(desk.movie, frame, kEditFrames);
                   if (!result.ok()) {
                     why = "the edit failed: kind " +
                           std::to_string(static_cast<int>(result.kind)) + ", error " +
                           std::to_string(result.error);
                     return false;
                   }
                   return true;
                 },
             .baseline = [&] { return DurableCopy(twin, temporary, copy); },
             .before_measured = [&] { return undone() && settled(); },
             .before_baseline = settled,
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

int RegisterEdits() {
  for (const Edit edit : {Edit::kDelete, Edit::kInsertBlank}) {
    benchmark::RegisterBenchmark(NameOf(edit).c_str(),
                                 [edit](benchmark::State& state) { RunEdit(state, edit); })
        ->UseManualTime()
        ->Iterations(IterationsFor(kFrameCount))
        ->Unit(benchmark::kMillisecond);
    AddTimeGoal(
        std::string(edit == Edit::kDelete ? "Frames deleted, " : "Blank frames inserted, ") +
            FramesText(kFrameCount),
        NameOf(edit), "read + write + fsync + rename + folder sync", 1.5);
  }
  return 0;
}

[[maybe_unused]] const int kRegistered = RegisterEdits();

}  // namespace
}  // namespace padloom::bench
