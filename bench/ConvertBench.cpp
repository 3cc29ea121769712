// Convert of a movie of an hour and of a hundred hours through the Controllers dialog's Convert
// button, beside std::filesystem::copy_file of a movie as long as Convert's copy, made as durable
// as Convert makes its own: an fsync of the copy and one of the folder, which Convert does before
// and after it gives its copy its name. The baseline is the copy that the system does all of, of
// the bytes that Convert writes.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "BenchMovies.h"
#include "BenchRatios.h"
#include "grid/PlayerSet.h"
#include "movie/ControllersTool.h"

namespace padloom::bench {
namespace {

struct ConvertCase {
  const char* key;   // in the benchmark's name
  const char* text;  // in the goal's
  std::uint8_t source_mask;
  PlayerSet kept;
  double at_most;
};

constexpr ConvertCase kCases[] = {
    // Within the system: the frames are copied as they are.
    {"same", "same 5 players", 0x1F, {true, true, true, true, true}, 1.1},
    // Frame by frame: every sample is gathered, smaller.
    {"drop_two", "players 2 and 4 dropped", 0x1F, {true, false, true, false, true}, 1.3},
    // Frame by frame: every sample is spread, larger.
    {"three_to_five", "3 players to 5", 0x07, {true, true, true, true, true}, 1.3},
};

std::string NameOf(const ConvertCase& convert, std::int32_t frame_count) {
  return std::string("BM_Convert/") + convert.key + "/frames:" + std::to_string(frame_count);
}

void RunConvert(benchmark::State& state, const ConvertCase& convert, std::int32_t frame_count) {
  const MovieShape source{frame_count, convert.source_mask, 0};
  // A movie of the copy's length: players 1 to n, as many as the copy holds.
  const MovieShape output{frame_count, static_cast<std::uint8_t>((1u << CountOf(convert.kept)) - 1),
                          0};
  const std::string path = RunMovie(source, "source");
  const std::string copied = RunMovie(output, "source");
  const std::string converted =
      RunFile(std::string("converted-") + convert.key + "-" + std::to_string(frame_count) + ".smv");
  const std::string copy =
      RunFile(std::string("copied-") + convert.key + "-" + std::to_string(frame_count) + ".smv");
  MovieDesk movie;
  if (path.empty() || copied.empty() || !movie.Open(path)) {
    state.SkipWithError("cannot write or open the movies");
    return;
  }
  ControllersTool tool(movie.channels, movie.prompts);
  tool.Load(PlayersOf(convert.source_mask), movie.commands.FileText(),
            movie.movie.header().FrameCount, movie.movie.layout().ControllerOffset);
  for (int player = 1; player <= 5; ++player) {
    tool.SetChecked(player, convert.kept[static_cast<std::size_t>(player - 1)]);
  }
  // Both copies in the run's folder, whose names both sides sync.
  tool.SetOutputPath(converted);
  RunBeside(state, NameOf(convert, frame_count),
            {.measured = [&] { return tool.ClickConvert() && movie.prompts.unexpected == 0; },
             .baseline =
                 [&] {
                   std::error_code error;
                   std::filesystem::copy_file(
                       copied, copy, std::filesystem::copy_options::overwrite_existing, error);
                   return !error && SyncPath(copy) && SyncPath(RunFolder());
                 },
             .failure = [&] { return movie.Failure("a conversion or a copy failed"); }});
  if (state.error_occurred()) {
    return;
  }
  std::error_code error;
  const auto size = static_cast<std::uintmax_t>(DataEnd(output));
  if (std::filesystem::file_size(converted, error) != size ||
      std::filesystem::file_size(copy, error) != size) {
    state.SkipWithError("Convert's copy and the baseline's are not of the output's length");
  }
  state.SetBytesProcessed(state.iterations() * DataBytes(output));
}

int RegisterConverts() {
  for (const std::int32_t frame_count : kCaseFrameCounts) {
    for (const ConvertCase& convert : kCases) {
      benchmark::RegisterBenchmark(NameOf(convert, frame_count).c_str(),
                                   [&convert, frame_count](benchmark::State& state) {
                                     RunConvert(state, convert, frame_count);
                                   })
          ->UseManualTime()
          ->Iterations(IterationsFor(frame_count))
          ->Unit(benchmark::kMillisecond);
      AddTimeGoal(std::string("Convert, ") + convert.text + ", " + FramesText(frame_count),
                  NameOf(convert, frame_count), "copy_file + fsyncs", convert.at_most);
    }
  }
  return 0;
}

[[maybe_unused]] const int kRegistered = RegisterConverts();

}  // namespace
}  // namespace padloom::bench
