#pragma once

// The movies recorded by others in tests/data/real-movies, read by the fixtures' own layout
// (smv_at), not the program's, so that a reading of them checks the program instead of agreeing
// with it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/SmvBuilder.h"
#include "support/TempDir.h"

namespace padloom::testing {

// One recorded movie: its file and its bytes, with the header fields the tests read.
struct RealMovie {
  std::filesystem::path file;
  Bytes bytes;

  std::string Name() const { return file.filename().string(); }
  // The stored frame count, as signed as the header holds it.
  std::int64_t FrameCount() const {
    return static_cast<std::int32_t>(GetLe(bytes, smv_at::kFrameCount, 4));
  }
  std::uint8_t Mask() const { return bytes.at(smv_at::kMask); }
  // The option bit that allows opposite directions: set, no question on opening.
  bool AllowsOpposites() const { return (bytes.at(smv_at::kOption) & 0x04) != 0; }
  std::size_t DataOffset() const { return GetLe(bytes, smv_at::kDataOffset, 4); }
  int Controllers() const { return SmvBuilder::ControllersOf(Mask()); }
  // The bytes of one frame's sample: a word per controller.
  std::size_t SampleBytes() const { return 2 * static_cast<std::size_t>(Controllers()); }
  // The 0-based offset of `frame`'s sample.
  std::size_t SampleOffset(std::int64_t frame) const {
    return DataOffset() + static_cast<std::size_t>(frame) * SampleBytes();
  }
};

// Every .smv of the recorded movies, read whole, in the order of their names.
inline std::vector<RealMovie> RealMovies() {
  std::vector<RealMovie> movies;
  for (const auto& entry : std::filesystem::directory_iterator(PADLOOM_REAL_MOVIES_DIR)) {
    if (entry.path().extension() == ".smv") {
      movies.push_back({entry.path(), ReadFileBytes(entry.path().string())});
    }
  }
  std::sort(movies.begin(), movies.end(),
            [](const RealMovie& a, const RealMovie& b) { return a.file < b.file; });
  return movies;
}

}  // namespace padloom::testing
