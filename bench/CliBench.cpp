// padloom-cli's insert and convert on a movie of 100 hours (21.6 million frames at 60 a second,
// five controllers, 216 MB of data), each run as a whole process, as a script would run it, in
// turns with a baseline that is a process too and syncs as the command does:
// - insert of all five players over every frame, beside `dd bs=64K conv=notrunc,fsync` rewriting
//   the controller data of an equal movie in place (the two patterns alternate, so that every run
//   changes every word);
// - convert, beside `cp` of a movie as long as the copy, then `sync` of the copy and its folder.

#ifdef PADLOOM_CLI_PROGRAM
#ifndef _WIN32

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "BenchMovies.h"
#include "BenchRatios.h"
#include "cli/CliProcess.h"
#include "grid/PatternGrid.h"
#include "pattern/PatFormat.h"

namespace padloom::bench {
namespace {

constexpr std::int32_t kFrameCount = kHundredHoursFrameCount;
const std::string kInsertName = "BM_CliInsert/frames:" + std::to_string(kFrameCount);

// Runs `args` as a process with its output dropped and waits for it; true when it exited with 0.
bool Run(std::vector<std::string> args) {
  std::vector<char*> argv = testing::ArgvOf(args);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    return false;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The pattern file of `picture` for all five players, written once for the run; empty on failure.
std::string PatternFile(int picture) {
  const std::string path = RunFile("picture-" + std::to_string(picture) + ".pat");
  pat::Cells cells{};
  for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
    for (int column = 1; column <= PatternGrid::kColumns; ++column) {
      cells[static_cast<std::size_t>(PatternGrid::CellOf(player, column) - 1)] =
          PictureHas(picture, column);
    }
  }
  const pat::Bytes bytes = pat::Encode(kFivePlayers, cells);
  const testing::Bytes content(bytes.begin(), bytes.end());
  testing::WriteFileBytes(path, content);
  return testing::ReadFileBytes(path) == content ? path : std::string{};
}

void RunCliInsert(benchmark::State& state) {
  const MovieShape shape{kFrameCount, kFivePlayers, 0};
  const std::string movie = RunMovie(shape, "edited");
  const std::string twin = RunMovie(shape, "twin");
  const std::string patterns[] = {PatternFile(0), PatternFile(1)};
  if (movie.empty() || twin.empty() || patterns[0].empty() || patterns[1].empty()) {
    state.SkipWithError("cannot write the movies or the patterns");
    return;
  }
  std::string pattern;
  std::uint16_t written = 0;  // player 1's word in the pattern last chosen
  const std::string data = std::to_string(DataBytes(shape));
  const std::string at = std::to_string(kMovieDataOffset);
  RunBeside(
      state, kInsertName,
      {.measured =
           [&] {
             return Run({PADLOOM_CLI_PROGRAM, "insert", movie, "--pattern", pattern, "--start", "0",
                         "--end", std::to_string(kFrameCount)});
           },
       .baseline =
           [&] {
             // fsync at the end, as Insert's command does.
             return Run({"dd", "if=" + twin, "of=" + twin, "bs=64K", "iflag=skip_bytes,count_bytes",
                         "oflag=seek_bytes", "conv=notrunc,fsync", "skip=" + at, "seek=" + at,
                         "count=" + data, "status=none"});
           },
       .before_measured =
           [&] {
             const std::optional<std::uint16_t> held = WordAt(movie, kMovieDataOffset);
             if (!held) {
               return false;
             }
             pattern = patterns[PictureUnlike(*held)];
             written = PictureWord(PictureUnlike(*held));
             return true;
           },
       .failure = [] { return std::string("padloom-cli insert or dd failed"); }});
  if (!state.error_occurred() && WordAt(movie, kMovieDataOffset) != written) {
    state.SkipWithError("padloom-cli insert did not write the picture");
  }
  state.SetBytesProcessed(state.iterations() * DataBytes(shape));
}

struct ConvertCase {
  const char* key;
  const char* text;
  std::uint8_t source_mask;
  const char* players;  // the --players of the copy
  int kept;             // how many
  double at_most;
};

constexpr ConvertCase kCases[] = {
    {"same", "same 5 players", 0x1F, "1,2,3,4,5", 5, 1.1},
    {"drop_two", "players 2 and 4 dropped", 0x1F, "1,3,5", 3, 1.3},
    {"three_to_five", "3 players to 5", 0x07, "1,2,3,4,5", 5, 1.3},
};

std::string NameOf(const ConvertCase& convert) {
  return std::string("BM_CliConvert/") + convert.key + "/frames:" + std::to_string(kFrameCount);
}

void RunCliConvert(benchmark::State& state, const ConvertCase& convert) {
  const MovieShape source{kFrameCount, convert.source_mask, 0};
  const MovieShape output{kFrameCount, static_cast<std::uint8_t>((1u << convert.kept) - 1), 0};
  const std::string movie = RunMovie(source, "source");
  const std::string copied = RunMovie(output, "source");
  const std::string converted = RunFile(std::string("cli-converted-") + convert.key + ".smv");
  const std::string copy = RunFile(std::string("cli-copied-") + convert.key + ".smv");
  if (movie.empty() || copied.empty()) {
    state.SkipWithError("cannot write the movies");
    return;
  }
  RunBeside(state, NameOf(convert),
            {.measured =
                 [&] {
                   return Run({PADLOOM_CLI_PROGRAM, "convert", movie, "--players", convert.players,
                               "--output", converted});
                 },
             // Convert syncs its copy before it names it, then the folder.
             .baseline =
                 [&] {
                   return Run({"cp", copied, copy}) && Run({"sync", copy, RunFolder()});
                 },
             .failure = [] { return std::string("padloom-cli convert, cp or sync failed"); }});
  std::error_code error;
  if (!state.error_occurred() &&
      std::filesystem::file_size(converted, error) != std::filesystem::file_size(copy, error)) {
    state.SkipWithError("the converted movie and the copy are not of the same length");
  }
  state.SetBytesProcessed(state.iterations() * DataBytes(output));
}

int RegisterCliCases() {
  benchmark::RegisterBenchmark(kInsertName.c_str(), RunCliInsert)
      ->UseManualTime()
      ->Iterations(IterationsFor(kFrameCount))
      ->Unit(benchmark::kMillisecond);
  AddTimeGoal("padloom-cli insert, 5 players, " + FramesText(kFrameCount), kInsertName,
              "dd in place, fsync", 1.3);
  for (const ConvertCase& convert : kCases) {
    benchmark::RegisterBenchmark(
        NameOf(convert).c_str(),
        [&convert](benchmark::State& state) { RunCliConvert(state, convert); })
        ->UseManualTime()
        ->Iterations(IterationsFor(kFrameCount))
        ->Unit(benchmark::kMillisecond);
    AddTimeGoal(
        std::string("padloom-cli convert, ") + convert.text + ", " + FramesText(kFrameCount),
        NameOf(convert), "cp + sync", convert.at_most);
  }
  return 0;
}

[[maybe_unused]] const int kRegistered = RegisterCliCases();

}  // namespace
}  // namespace padloom::bench

#endif  // _WIN32
#endif  // PADLOOM_CLI_PROGRAM
