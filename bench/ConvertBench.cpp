#include <benchmark/benchmark.h>

#include "io/FileChannels.h"
#include "io/OsFileSystem.h"
#include "movie/MovieCommands.h"
#include "movie/MovieConversion.h"
#include "support/SmvBuilder.h"
#include "support/TempDir.h"

namespace padloom {
namespace {

// An hour of play at 60 frames a second.
constexpr std::int32_t kFrameCount = 216'000;
constexpr std::uint32_t kDataOffset = 64;

testing::Bytes HourLongMovie() {
  return testing::SmvBuilder().FrameCount(kFrameCount).Mask(0x1F).DataOffset(kDataOffset).Build();
}

// Copies a five-controller movie of an hour, real files on the temporary folder, keeping `kept`.
void ConvertHour(benchmark::State& state, PlayerSet kept) {
  testing::TempDir dir;
  const std::string source = dir.File("hour.smv");
  testing::WriteFileBytes(source, HourLongMovie());
  io::OsFileSystem files;
  io::FileChannels channels(files);
  if (channels.Open(kMovieChannel, source) != 0) {
    state.SkipWithError("cannot open the source");
    return;
  }
  const std::string copy = ConvertedFileName(source, kept);
  for (auto _ : state) {
    MovieConversion conversion(channels, PlayerSet{true, true, true, true, true}, kept, kFrameCount,
                               kDataOffset + 1);
    if (!conversion.WriteCopy(copy).ok()) {
      state.SkipWithError("the conversion failed");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * (kFrameCount + 1));
}

void BM_ConvertHourKeepAll(benchmark::State& state) {
  ConvertHour(state, {true, true, true, true, true});
}
void BM_ConvertHourDropTwo(benchmark::State& state) {
  ConvertHour(state, {true, false, true, false, true});
}
BENCHMARK(BM_ConvertHourKeepAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertHourDropTwo)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace padloom
