// Insert over every frame of a five-controller movie of an hour and of a hundred hours, with
// player 1 alone checked and with all five, with the undo history listening (as in the window)
// and without it (as padloom-cli), beside its baseline: the controller data of an equal movie read
// and written back in 64 KiB blocks, one pread and one pwrite per block, then synced as Insert's
// command syncs at its end: what the plainest program that rewrites those bytes in place costs.
// Every Insert writes the picture that differs from what the file holds, so that each repetition
// changes every word it writes and the history has every one of them to keep.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchMovies.h"
#include "BenchRatios.h"
#include "io/OsFileSystem.h"
#include "movie/InsertChoices.h"
#include "movie/MovieHistory.h"

namespace padloom::bench {
namespace {

constexpr std::size_t kBlock = 64 * 1024;

// The baseline: rewrites the controller data of the movie at `path` in place.
class Rewrite {
 public:
  Rewrite(const std::string& path, const MovieShape& shape)
      : m_fd(::open(path.c_str(), O_RDWR)), m_end(DataEnd(shape)), m_block(kBlock) {}
  ~Rewrite() {
    if (m_fd >= 0) {
      ::close(m_fd);
    }
  }
  Rewrite(const Rewrite&) = delete;
  Rewrite& operator=(const Rewrite&) = delete;

  bool ok() const { return m_fd >= 0; }
  // Reads each block and writes it back, then syncs through the same file system call that
  // Insert's command ends with. False when a call failed.
  bool Run() {
    for (std::int64_t at = kMovieDataOffset; at < m_end; at += static_cast<std::int64_t>(kBlock)) {
      const auto size = static_cast<std::size_t>(std::min<std::int64_t>(kBlock, m_end - at));
      if (::pread(m_fd, m_block.data(), size, at) != static_cast<ssize_t>(size) ||
          ::pwrite(m_fd, m_block.data(), size, at) != static_cast<ssize_t>(size)) {
        return false;
      }
    }
    return m_files.Sync(m_fd) == 0;
  }

 private:
  int m_fd;
  std::int64_t m_end;
  std::vector<unsigned char> m_block;
  io::OsFileSystem m_files;
};

struct InsertCase {
  int players = 1;  // players 1 to this are checked
  bool history = false;
  std::int32_t frame_count = kHourFrameCount;
  InsertMode mode = InsertMode::kReplace;
  bool autofire = false;  // pressed 2 frames, released 1
};

// "add", "remove", "autofire" or empty for a plain Insert.
std::string ModeOf(const InsertCase& insert) {
  if (insert.autofire) {
    return "autofire";
  }
  return insert.mode == InsertMode::kAdd      ? "add"
         : insert.mode == InsertMode::kRemove ? "remove"
                                              : "";
}

std::string NameOf(const InsertCase& insert) {
  const std::string mode = ModeOf(insert);
  return std::string(insert.history ? "BM_InsertWithHistory" : "BM_Insert") +
         (mode.empty() ? "" : "/" + mode) + "/players:" + std::to_string(insert.players) +
         "/frames:" + std::to_string(insert.frame_count);
}

std::string GoalOf(const InsertCase& insert) {
  const std::string mode = ModeOf(insert);
  return "Insert" + (mode.empty() ? "" : " " + mode) + ", " + std::to_string(insert.players) +
         (insert.players == 1 ? " player, " : " players, ") +
         (insert.history ? "history, " : "no history, ") + FramesText(insert.frame_count);
}

void RunInsert(benchmark::State& state, const InsertCase& insert) {
  const MovieShape shape{insert.frame_count, kFivePlayers, 0};
  const std::string path = RunMovie(shape, "edited");
  const std::string twin = RunMovie(shape, "twin");
  if (path.empty() || twin.empty()) {
    state.SkipWithError("cannot write the movies");
    return;
  }
  MovieDesk desk;
  Rewrite rewrite(twin, shape);
  if (!desk.Open(path) || !rewrite.ok()) {
    state.SkipWithError("cannot open the movies");
    return;
  }
  desk.CheckFirstPlayers(insert.players);
  std::unique_ptr<MovieHistory> history;
  if (insert.history) {
    history = std::make_unique<MovieHistory>(desk.commands, desk.frames, desk.prompts);
  }
  InsertChoices& choices = desk.insertion.choices();
  if (insert.autofire) {
    choices.SetAutofire(2, 1);
  }
  // Add sets the picture's buttons where a Remove of it, untimed, has just cleared them, and
  // Remove clears them where an Add has set them: every word changes in every repetition.
  const auto prepare = [&] {
    if (!desk.DrawChangingPicture()) {
      return false;
    }
    if (insert.mode == InsertMode::kReplace) {
      return true;
    }
    choices.SetMode(insert.mode == InsertMode::kAdd ? InsertMode::kRemove : InsertMode::kAdd);
    const bool undone = desk.InsertRange(0, insert.frame_count);
    choices.SetMode(insert.mode);
    return undone;
  };
  RunBeside(state, NameOf(insert),
            {.measured = [&] { return desk.InsertRange(0, insert.frame_count); },
             .baseline = [&] { return rewrite.Run(); },
             .before_measured = prepare,
             .failure =
                 [&] {
                   return desk.Failure("Insert did not write every frame, or the rewrite failed");
                 }});
  if (state.error_occurred()) {
    return;
  }
  if (insert.mode == InsertMode::kReplace && !insert.autofire &&
      !desk.HoldsPicture(insert.frame_count)) {
    state.SkipWithError("the movie does not hold the picture that Insert wrote");
    return;
  }
  if (history) {
    // 1 when the history kept the last Insert, so that Undo could take it back.
    state.counters["undoable"] = history->CanUndo() ? 1 : 0;
  }
  state.SetBytesProcessed(state.iterations() * DataBytes(shape));
}

int RegisterInserts() {
  std::vector<InsertCase> cases;
  for (const std::int32_t frame_count : kCaseFrameCounts) {
    for (const bool history : {true, false}) {
      for (const int players : {1, 5}) {
        cases.push_back({players, history, frame_count});
      }
      // The Insert menu's choices, for one player, where the words go in one by one.
      cases.push_back({1, history, frame_count, InsertMode::kAdd});
      cases.push_back({1, history, frame_count, InsertMode::kRemove});
      cases.push_back({1, history, frame_count, InsertMode::kReplace, true});
    }
  }
  for (const InsertCase& insert : cases) {
    benchmark::RegisterBenchmark(NameOf(insert).c_str(),
                                 [insert](benchmark::State& state) { RunInsert(state, insert); })
        ->UseManualTime()
        ->Iterations(IterationsFor(insert.frame_count))
        ->Unit(benchmark::kMillisecond);
    // With the history, Insert also reads the bytes it replaces and the history keeps them.
    AddTimeGoal(GoalOf(insert), NameOf(insert), "64 KiB rewrite + sync",
                insert.history ? 1.5 : 1.3);
  }
  return 0;
}

[[maybe_unused]] const int kRegistered = RegisterInserts();

}  // namespace
}  // namespace padloom::bench
