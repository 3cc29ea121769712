// Insert over the whole of an hour-long movie (216,000 frames at 60 a second) with five players
// checked, on a real file, beside its baseline: the same bytes written as one block and flushed.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/Prompts.h"
#include "grid/PatternGrid.h"
#include "io/FileChannels.h"
#include "io/OsFileSystem.h"
#include "movie/FrameFields.h"
#include "movie/FrameInsertion.h"
#include "movie/MovieCommands.h"
#include "movie/MovieSession.h"
#include "support/SmvBuilder.h"
#include "support/TempDir.h"

namespace {

using namespace padloom;

constexpr std::int32_t kHour = 216000;
constexpr std::uint8_t kFivePlayers = 0x1F;
constexpr std::uint8_t kOptionAllowed = 0x04;  // no question when the movie is opened
constexpr std::uint32_t kDataOffset = 32;      // the baseline writes its block there too
constexpr std::int64_t kDataBytes = (std::int64_t{kHour} + 1) * 5 * 2;

// Any box is a failure of the run: a correct Insert over this range shows none.
class NoPrompts final : public Prompts {
 public:
  int boxes = 0;
  void Tell(const std::string&, const std::string&) override { ++boxes; }
  bool Ask(const std::string&, const std::string&) override {
    ++boxes;
    return false;
  }
};

void BM_InsertWholeHourFivePlayers(benchmark::State& state) {
  testing::TempDir dir;
  const std::string path = dir.File("hour.smv");
  io::OsFileSystem files;
  io::FileChannels channels(files);
  testing::WriteFileBytes(path, testing::SmvBuilder()
                                    .FrameCount(kHour)
                                    .Mask(kFivePlayers)
                                    .Option(kOptionAllowed)
                                    .DataOffset(kDataOffset)
                                    .Build());
  PatternGrid grid;
  FrameFields frames;
  MovieSession session;
  NoPrompts prompts;
  MovieCommands commands(grid, frames, session, channels, prompts);
  FrameInsertion insertion(grid, frames, session, commands, channels, prompts);
  if (!commands.OpenPath(path)) {
    state.SkipWithError("cannot open the movie");
    return;
  }
  grid.Invert();
  const std::string after = std::to_string(kHour + 1);
  for (auto _ : state) {
    frames.SetStart("0");
    frames.SetDuration(after);
    insertion.ClickInsert();
    if (frames.start() != after || prompts.boxes != 0) {
      state.SkipWithError("Insert did not write the whole movie");
      return;
    }
  }
  state.SetBytesProcessed(state.iterations() * kDataBytes);
  state.counters["words"] = static_cast<double>(kDataBytes / 2);
}
BENCHMARK(BM_InsertWholeHourFivePlayers)->Unit(benchmark::kMillisecond);

void BM_BaselineOneBlockWrite(benchmark::State& state) {
  testing::TempDir dir;
  const std::string path = dir.File("hour.smv");
  io::OsFileSystem files;
  io::Handle handle = 0;
  if (files.Open(path, io::OpenMode::kReadWrite, &handle) != 0) {
    state.SkipWithError("cannot open the file");
    return;
  }
  const std::vector<unsigned char> data(static_cast<std::size_t>(kDataBytes), 0x7F);
  for (auto _ : state) {
    std::size_t done = 0;
    if (files.WriteAt(handle, kDataOffset, data.data(), data.size(), &done) != 0 || done != data.size()) {
      state.SkipWithError("cannot write the file");
      break;
    }
  }
  files.Close(handle);
  state.SetBytesProcessed(state.iterations() * kDataBytes);
}
BENCHMARK(BM_BaselineOneBlockWrite)->Unit(benchmark::kMillisecond);

}  // namespace
