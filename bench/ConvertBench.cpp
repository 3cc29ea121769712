// Convert of an hour-long movie through the Controllers dialog's Convert button, beside
// std::filesystem::copy_file of the hour-long five-controller movie: the bytes a copy moves when
// the system does all of it.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "BenchMovies.h"
#include "BenchRatios.h"
#include "grid/PlayerSet.h"
#include "movie/ControllersTool.h"
#include "support/TempDir.h"

namespace padloom::bench {
namespace {

constexpr std::uint8_t kThreePlayers = 0x07;

// Makes the file or folder at `path` durable; false when that failed.
bool Synced(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) {
    return false;
  }
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

// Converts the hour-long movie of `source_mask` into a copy with `kept` on every iteration, in
// turns with a copy_file of the five-controller movie; with `durable`, the baseline also makes its
// copy and the folder's names durable, as Convert does before it renames.
void ConvertHour(benchmark::State& state, std::uint8_t source_mask, const PlayerSet& kept,
                 bool durable = false) {
  testing::TempDir dir;
  const MovieShape source{kHourFrameCount, source_mask, 0};
  const MovieShape five{kHourFrameCount, kFivePlayers, 0};
  const std::string path = dir.File("hour.smv");
  const std::string five_path = dir.File("five.smv");
  const std::string five_copy = dir.File("five copy.smv");
  if (!WriteMovie(path, source) || !WriteMovie(five_path, five)) {
    state.SkipWithError("cannot write the movies");
    return;
  }
  MovieDesk movie;
  if (!movie.Open(path)) {
    state.SkipWithError("cannot open the movie");
    return;
  }
  ControllersTool tool(movie.channels, movie.prompts);
  tool.Load(PlayersOf(source_mask), movie.commands.FileText(), movie.movie.header().FrameCount,
            movie.movie.layout().ControllerOffset);
  for (int player = 1; player <= 5; ++player) {
    tool.SetChecked(player, kept[static_cast<std::size_t>(player - 1)]);
  }
  RunBeside(
      state, [&] { return tool.ClickConvert(); },
      [&] {
        std::error_code error;
        std::filesystem::copy_file(five_path, five_copy,
                                   std::filesystem::copy_options::overwrite_existing, error);
        return !error && (!durable || (Synced(five_copy) && Synced(dir.path().string())));
      },
      "a conversion or a copy failed");
  std::error_code error;
  const MovieShape copy{kHourFrameCount, MaskOf(kept), 0};
  if (state.error_occurred() ||
      std::filesystem::file_size(tool.NewFileName(), error) !=
          static_cast<std::uintmax_t>(kMovieDataOffset + DataBytes(copy))) {
    state.SkipWithError(("no whole copy: " + movie.prompts.last_text).c_str());
  }
}

void BM_ConvertSamePlayers(benchmark::State& state) {
  ConvertHour(state, kFivePlayers, {true, true, true, true, true});
}
void BM_ConvertDropTwo(benchmark::State& state) {
  ConvertHour(state, kFivePlayers, {true, false, true, false, true});
}
// From three players to five: the copy is as long as the five-controller movie.
void BM_ConvertAddTwo(benchmark::State& state) {
  ConvertHour(state, kThreePlayers, {true, true, true, true, true});
}

// The same, beside a copy made as durable as Convert makes its own: on a real disk the two
// flushes, not the copying, are most of the time of both.
void BM_ConvertSamePlayersDurable(benchmark::State& state) {
  ConvertHour(state, kFivePlayers, {true, true, true, true, true}, true);
}

void BM_ConvertDropTwoDurable(benchmark::State& state) {
  ConvertHour(state, kFivePlayers, {true, false, true, false, true}, true);
}
void BM_ConvertAddTwoDurable(benchmark::State& state) {
  ConvertHour(state, kThreePlayers, {true, true, true, true, true}, true);
}

BENCHMARK(BM_ConvertSamePlayers)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertSamePlayersDurable)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertDropTwoDurable)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertAddTwoDurable)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertDropTwo)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertAddTwo)->UseManualTime()->Unit(benchmark::kMillisecond);

[[maybe_unused]] const int kGoals[] = {
    AddTimeGoal("Convert, same 5 players", "BM_ConvertSamePlayers", "copy_file", 1.2),
    AddTimeGoal("Convert, players 2 and 4 dropped", "BM_ConvertDropTwo", "copy_file", 1.5),
    AddTimeGoal("Convert, 3 players to 5", "BM_ConvertAddTwo", "copy_file", 1.5),
    AddTimeGoal("Convert, same 5 players, durable", "BM_ConvertSamePlayersDurable",
                "copy_file + fsync", 1.2),
    AddTimeGoal("Convert, 2 and 4 dropped, durable", "BM_ConvertDropTwoDurable",
                "copy_file + fsync", 1.5),
    AddTimeGoal("Convert, 3 players to 5, durable", "BM_ConvertAddTwoDurable", "copy_file + fsync",
                1.5),
};

}  // namespace
}  // namespace padloom::bench
