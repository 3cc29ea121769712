#include <gtest/gtest.h>

#include <cerrno>

#include "MovieFixture.h"
#include "io/FileError.h"
#include "movie/DemoMovie.h"

namespace padloom::testing {
namespace {

using DemoMovieTest = MovieFixture;

TEST_F(DemoMovieTest, OpensWithTwoPlayersAndItsLength) {
  path = dir.File("demo.smv");
  ASSERT_EQ(WriteDemoMovie(channels, 2, path), 0);
  EXPECT_FALSE(channels.IsOpen(2));
  const Bytes demo = ReadFileBytes(path);
  ASSERT_EQ(demo.size(), 32u + 3001u * 2u * 2u) << "a 32-byte header, then 3001 frames of 2 words";
  EXPECT_EQ(GetLe(demo, 0, 4), 0x1A564D53u);
  EXPECT_EQ(GetLe(demo, 4, 4), 1u) << "version 1";
  for (std::size_t at = 32; at < demo.size(); ++at) {
    ASSERT_EQ(demo[at], 0) << "empty input at offset " << at;
  }

  Open(path, true, true);
  EXPECT_TRUE(session.open);
  EXPECT_EQ(movie_texts::LengthLabel(session), "Movie Length:  3000 frames");
  EXPECT_EQ(session.header.ControllerCount, 2);
  EXPECT_EQ(session.header.ControllerOffset, 33);
  EXPECT_TRUE(grid.IsEnabled(1));
  EXPECT_TRUE(grid.IsEnabled(2));
  for (int player = 3; player <= 5; ++player) {
    EXPECT_FALSE(grid.IsEnabled(player)) << "player " << player;
  }
  Bytes allowed = demo;
  allowed[23] |= 0x04;
  EXPECT_TRUE(SameImage(allowed, ReadFileBytes(path))) << "Yes sets bit 2 alone";
}

TEST_F(DemoMovieTest, ReplacesALongerFile) {
  path = dir.File("demo.smv");
  ASSERT_EQ(WriteDemoMovie(channels, 2, path), 0);
  const Bytes demo = ReadFileBytes(path);
  Bytes longer = demo;
  longer.resize(demo.size() + 100, 0xAA);
  longer[20] = 0x1F;
  WriteFileBytes(path, longer);
  ASSERT_EQ(WriteDemoMovie(channels, 2, path), 0);
  EXPECT_TRUE(SameImage(demo, ReadFileBytes(path)));
}

TEST_F(DemoMovieTest, ReportsAFailedWrite) {
  files.FailNth(FsOp::kWrite, 1, ENOSPC);
  EXPECT_EQ(WriteDemoMovie(channels, 2, dir.File("demo.smv")), io::kDiskFull);
  EXPECT_FALSE(channels.IsOpen(2)) << "the channel is closed on failure too";
}

}  // namespace
}  // namespace padloom::testing
