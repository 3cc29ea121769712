#include <benchmark/benchmark.h>

#include "io/FileChannels.h"
#include "io/OsFileSystem.h"
#include "movie/MovieCommands.h"
#include "movie/MovieConversion.h"
#include "support/TempDir.h"

namespace padloom {
namespace {

// An hour of play at 60 frames a second.
constexpr std::int32_t kFrameCount = 216'000;
constexpr std::uint32_t kDataOffset = 64;

testing::Bytes HourLongMovie() {
  testing::Bytes movie(kDataOffset);
  testing::PutLe(movie, 0, 0x1A564D53, 4);
  testing::PutLe(movie, 4, 1, 4);
  testing::PutLe(movie, 16, kFrameCount, 4);
  testing::PutLe(movie, 20, 0x1F, 1);
  testing::PutLe(movie, 28, kDataOffset, 4);
  movie.resize(kDataOffset + 2 * 5 * (std::size_t{kFrameCount} + 1));
  for (std::size_t at = kDataOffset; at < movie.size(); ++at) {
    movie[at] = static_cast<std::uint8_t>(at * 31);
  }
  return movie;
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
