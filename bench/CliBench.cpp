// padloom-cli's convert and insert on a movie of 100 hours (21.6 million frames at 60 a second,
// five controllers, about 216 MB), each run as a whole process beside `cp` of the same file, as
// a script would run them. Each iteration runs both; the time shown is the command's, and
// "ratio" is its total time over cp's. Convert makes its copy durable before naming it, which cp
// does not, so "ratio_sync" gives the ratio to cp followed by `sync` of the copy as well.
#ifdef PADLOOM_CLI_PROGRAM
#ifndef _WIN32

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "cli/CliProcess.h"
#include "pattern/PatFormat.h"
#include "support/SmvBuilder.h"
#include "support/TempDir.h"

namespace padloom {
namespace {

constexpr std::int32_t kFrameCount = 21'600'000;  // 100 hours
constexpr std::uint8_t kFivePads = 0x1F;
constexpr std::uint32_t kDataOffset = 64;
constexpr std::int64_t kDataBytes = (std::int64_t{kFrameCount} + 1) * 5 * 2;

// The movie and a pattern for all five players, written once for the whole run.
class HundredHours {
 public:
  static HundredHours& Get() {
    static HundredHours files;
    return files;
  }
  const std::string& movie() const { return m_movie; }
  const std::string& pattern() const { return m_pattern; }
  std::string File(const std::string& name) const { return m_dir.File(name); }
  bool ok() const { return m_ok; }

 private:
  HundredHours() : m_movie(m_dir.File("hundred.smv")), m_pattern(m_dir.File("all.pat")) {
    testing::Bytes header = testing::SmvBuilder()
                                .FrameCount(kFrameCount)
                                .Mask(kFivePads)
                                .Option(0x04)  // opening asks nothing
                                .DataOffset(kDataOffset, false)
                                .Build();
    header.resize(kDataOffset, 0);
    std::ofstream out(m_movie, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(header.data()),
              static_cast<std::streamsize>(header.size()));
    // Words that change from frame to frame and are never a console reset.
    std::vector<char> block(4 << 20);
    for (std::size_t at = 0; at < block.size(); ++at) {
      block[at] = static_cast<char>(at % 2 == 0 ? (at * 7) & 0xFE : (at / 2) % 0x7F);
    }
    for (std::int64_t left = kDataBytes; left > 0;) {
      const auto size = static_cast<std::streamsize>(
          std::min<std::int64_t>(left, static_cast<std::int64_t>(block.size())));
      out.write(block.data(), size);
      left -= size;
    }
    pat::Cells cells{};
    for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
      cells[static_cast<std::size_t>(PatternGrid::CellOf(player, player + 5) - 1)] = true;
    }
    const pat::Bytes bytes = pat::Encode(kFivePads, cells);
    testing::WriteFileBytes(m_pattern, testing::Bytes(bytes.begin(), bytes.end()));
    m_ok = out.good() && testing::ReadFileBytes(m_pattern).size() == bytes.size();
  }

  testing::TempDir m_dir;
  std::string m_movie;
  std::string m_pattern;
  bool m_ok = false;
};

// Runs `args` as a process with its output dropped and waits for it; the seconds it took, or a
// negative value when it could not be run or did not exit with 0.
double TimedRun(std::vector<std::string> args) {
  std::vector<char*> argv = testing::ArgvOf(args);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto begin = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    return -1;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took.count() : -1;
}

// Runs the command of `args` beside `cp` of the movie, alternately, once per iteration.
void BesideCp(benchmark::State& state, const std::vector<std::string>& args) {
  HundredHours& files = HundredHours::Get();
  if (!files.ok()) {
    state.SkipWithError("the movie could not be written");
    return;
  }
  double command_total = 0;
  double cp_total = 0;
  double sync_total = 0;
  for (auto _ : state) {
    const std::string copy = files.File("cp-copy.smv");
    const double cp = TimedRun({"cp", files.movie(), copy});
    const double sync = TimedRun({"sync", copy});
    const double command = TimedRun(args);
    if (cp < 0 || sync < 0 || command < 0) {
      state.SkipWithError("a process failed");
      return;
    }
    cp_total += cp;
    sync_total += sync;
    command_total += command;
    state.SetIterationTime(command);
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.SetBytesProcessed(state.iterations() * kDataBytes);
  state.counters["cp_ms"] = 1000 * cp_total / iterations;
  state.counters["cp_sync_ms"] = 1000 * (cp_total + sync_total) / iterations;
  state.counters["ratio"] = command_total / cp_total;
  state.counters["ratio_sync"] = command_total / (cp_total + sync_total);
}

void BM_CliConvertHundredHoursKeepAll(benchmark::State& state) {
  const HundredHours& files = HundredHours::Get();
  BesideCp(state, {PADLOOM_CLI_PROGRAM, "convert", files.movie(), "--players", "1,2,3,4,5",
                   "--output", files.File("kept.smv")});
}
void BM_CliConvertHundredHoursDropTwo(benchmark::State& state) {
  const HundredHours& files = HundredHours::Get();
  BesideCp(state, {PADLOOM_CLI_PROGRAM, "convert", files.movie(), "--players", "1,3,5", "--output",
                   files.File("dropped.smv")});
}
void BM_CliInsertHundredHoursFivePlayers(benchmark::State& state) {
  const HundredHours& files = HundredHours::Get();
  BesideCp(state, {PADLOOM_CLI_PROGRAM, "insert", files.movie(), "--pattern", files.pattern(),
                   "--start", "0", "--end", std::to_string(kFrameCount)});
}
BENCHMARK(BM_CliConvertHundredHoursKeepAll)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliConvertHundredHoursDropTwo)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliInsertHundredHoursFivePlayers)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace padloom

#endif  // _WIN32
#endif  // PADLOOM_CLI_PROGRAM
