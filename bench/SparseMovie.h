#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempDir.h"

namespace padloom::bench {

inline constexpr std::int32_t kThousandFrames = 1'000;
inline constexpr std::int32_t kTenMillionFrames = 10'000'000;  // 46 hours at 60 frames a second
inline constexpr std::uint32_t kDataOffset = 64;
inline constexpr int kPads = 2;

// Writes a version 1 movie of `frame_count` + 1 frames for pads 1 and 2, with Left+Right allowed
// (no question on opening). The data is a hole in the file, all zero, except a few words at the
// start and at the end, so that a movie of 10 million frames costs no disk.
inline void WriteSparseMovie(const std::string& path, std::int32_t frame_count) {
  testing::Bytes header(kDataOffset, 0);
  testing::PutLe(header, 0, 0x1A564D53, 4);  // signature "SMV" 0x1A
  testing::PutLe(header, 4, 1, 4);           // version 1
  testing::PutLe(header, 16, static_cast<std::uint32_t>(frame_count), 4);
  testing::PutLe(header, 20, 0x03, 1);         // pads 1 and 2
  testing::PutLe(header, 23, 0x04, 1);         // Left+Right/Up+Down allowed
  testing::PutLe(header, 28, kDataOffset, 4);  // controller data offset
  testing::WriteFileBytes(path, header);
  const std::uint64_t sample = 2 * kPads;
  const std::uint64_t size = kDataOffset + sample * (static_cast<std::uint64_t>(frame_count) + 1);
  std::filesystem::resize_file(path, size);
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  const char words[] = {char(0x80), 0x02, 0x00, char(0x80)};  // Left + A; B
  for (std::uint64_t frame : {std::uint64_t{0}, std::uint64_t(frame_count)}) {
    file.seekp(static_cast<std::streamoff>(kDataOffset + sample * frame));
    file.write(words, sizeof words);
  }
}

// The two movies a case compares, written as above in a folder of their own and opened as `Movie`
// opens them (its constructor takes the folder and a frame count; ok() says it is open): 1
// thousand frames, the baseline, and 10 million.
template <typename Movie>
struct SparsePair {
  // False, and the run marked as failed, when either movie could not be written or opened.
  bool Ready(benchmark::State& state) const {
    if (!small.ok() || !large.ok()) {
      state.SkipWithError("cannot write or open the movies");
      return false;
    }
    return true;
  }

  testing::TempDir dir;
  Movie small{dir, kThousandFrames};
  Movie large{dir, kTenMillionFrames};
};

}  // namespace padloom::bench
