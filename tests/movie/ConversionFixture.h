#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "grid/PlayerSet.h"
#include "io/FileChannels.h"
#include "io/OsFileSystem.h"
#include "support/FaultyFileSystem.h"
#include "support/ScriptedPrompts.h"
#include "support/SmvBuilder.h"
#include "support/TempDir.h"

namespace padloom::testing {

// The set of the players listed.
inline PlayerSet Set(std::initializer_list<int> players) {
  PlayerSet set{};
  for (int player : players) {
    set[static_cast<std::size_t>(player - 1)] = true;
  }
  return set;
}

// The word that a conversion source holds for `player` (1..5) in `frame`: never 0 and never
// 0xFFFF, and different for every player and nearby frame, so a word taken from the wrong place
// shows.
inline std::uint16_t FixtureWord(std::int64_t frame, int player) {
  return static_cast<std::uint16_t>((player << 12) | ((frame * 7 + 1) & 0x0FFF));
}

// A version 1 movie of the players of `mask` whose bytes before the data are noise that no field
// of ours reproduces, and whose frames hold FixtureWord. Bits 5 to 7 of the mask are set: they
// are no players and the copy writes them 0.
inline SmvBuilder ConversionSource(std::int32_t frame_count, std::uint8_t mask,
                                   std::uint32_t data_offset = 64) {
  return SmvBuilder()
      .Fill(SmvFill::kNoise)
      .FrameCount(frame_count)
      .Mask(static_cast<std::uint8_t>(mask | 0xE0))
      .DataOffset(data_offset)
      .PlayerWords(FixtureWord);
}

// The word of `player` in `frame` of a movie's bytes, read by the layout alone; -1 when absent.
inline int WordIn(const Bytes& movie, std::int64_t frame, int player) {
  const int slot = SmvBuilder::SlotOf(static_cast<std::uint8_t>(movie.at(smv_at::kMask)), player);
  return slot < 0 ? -1 : SmvBuilder::WordAt(movie, frame, slot);
}

// A temporary folder with the real file system behind a fault injector, and channels over it.
struct ConversionPlace {
  TempDir dir;
  io::OsFileSystem posix;
  FaultyFileSystem files{posix};
  std::unique_ptr<io::FileChannels> channels = std::make_unique<io::FileChannels>(files);
  ScriptedPrompts prompts;

  // Writes `movie` as `name` and opens it on channel 1 as the program holds its movie.
  std::string OpenSource(const std::string& name, const Bytes& movie) {
    const std::string path = WriteSource(name, movie);
    EXPECT_EQ(channels->Open(1, path), 0);
    return path;
  }
  // Writes the movie as `name` in the folder without opening it.
  std::string WriteSource(const std::string& name, const Bytes& movie) {
    const std::string path = dir.File(name);
    WriteFileBytes(path, movie);
    return path;
  }
};

}  // namespace padloom::testing
