#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "io/FileChannels.h"
#include "io/OsFileSystem.h"
#include "movie/PlayerMask.h"
#include "support/FaultyFileSystem.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

namespace padloom::testing {

// The word that a fixture movie holds for `player` (1..5) in `frame`: never 0 and never 0xFFFF,
// and different for every player and nearby frame, so a word taken from the wrong place shows.
// The set of the players listed.
inline PlayerSet Set(std::initializer_list<int> players) {
  PlayerSet set{};
  for (int player : players) {
    set[static_cast<std::size_t>(player - 1)] = true;
  }
  return set;
}

inline std::uint16_t FixtureWord(std::int64_t frame, int player) {
  return static_cast<std::uint16_t>((player << 12) | ((frame * 7 + 1) & 0x0FFF));
}

// The fields of a movie that a test builds in code.
struct FixtureHeader {
  std::uint32_t version = 1;
  std::int32_t frame_count = 0;
  std::uint8_t mask = 0x03;
  std::uint32_t data_offset = 64;
};

// A movie of `header` whose other header bytes are a pattern that no field of ours reproduces, and
// whose frames hold `word(frame, player)` for each present player.
inline Bytes MakeMovie(const FixtureHeader& header,
                       const std::function<std::uint16_t(std::int64_t, int)>& word = FixtureWord) {
  Bytes bytes(header.data_offset);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
  }
  PutLe(bytes, 0, 0x1A564D53, 4);                                       // signature "SMV" 0x1A
  PutLe(bytes, 4, header.version, 4);                                   // version
  PutLe(bytes, 16, static_cast<std::uint32_t>(header.frame_count), 4);  // frame count
  // The controller mask, with bits 5 to 7 set: they are no players and the copy writes them 0.
  PutLe(bytes, 20, header.mask | 0xE0u, 1);
  PutLe(bytes, 28, header.data_offset, 4);  // controller data offset
  const PlayerSet present = PlayersOf(header.mask);
  for (std::int64_t frame = 0; frame <= header.frame_count; ++frame) {
    for (int player = 1; player <= 5; ++player) {
      if (present[static_cast<std::size_t>(player - 1)]) {
        const std::size_t at = bytes.size();
        PutLe(bytes, at, word(frame, player), 2);
      }
    }
  }
  return bytes;
}

// The word of `player` in `frame` of a movie's bytes, read by the layout alone; -1 when absent.
inline int WordIn(const Bytes& movie, std::int64_t frame, int player) {
  const auto mask = static_cast<std::uint8_t>(GetLe(movie, 20, 1));
  if (!HasPlayer(mask, player)) {
    return -1;
  }
  int count = 0;
  int rank = 0;
  for (int p = 1; p <= 5; ++p) {
    if (HasPlayer(mask, p)) {
      rank += p < player ? 1 : 0;
      ++count;
    }
  }
  const std::size_t at = GetLe(movie, 28, 4) + 2 * static_cast<std::size_t>(frame * count + rank);
  return static_cast<int>(GetLe(movie, at, 2));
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
