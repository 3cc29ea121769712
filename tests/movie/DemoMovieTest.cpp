/*
 * Checks the writer of a blank two-player movie by the bytes it leaves on disk. The first test
 * compares them with an image from the fixtures' own builder, then opens the movie as a user would
 * and looks at the length, players and option byte. The others write over a longer file and make a
 * write fail.
 */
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
  EXPECT_EQ(GetLe(demo, smv_at::kSignature, 4), 0x1A564D53u);
  EXPECT_EQ(GetLe(demo, smv_at::kVersion, 4), 1u) << "version 1";
  // The identity and the option byte are the writer's own choice (the question below checks
  // bit 2); every other byte is as a recorder writes it.
  const Bytes built = SmvBuilder()
                          .Identity(GetLe(demo, smv_at::kIdentity, 4))
                          .RerecordCount(0)
                          .FrameCount(3000)
                          .Mask(0x03)
                          .Option(demo.at(smv_at::kOption))
                          .DataOffset(32)
                          .PlayerWords(SmvBuilder::NoInput)
                          .Build();
  EXPECT_TRUE(SameImage(built, demo)) << "each field at its offset, nothing else written";
  // Reads the 12004 input bytes directly, so this check does not lean on the builder's idea of no
  // input.
  for (std::size_t at = 32; at < demo.size(); ++at) {
    ASSERT_EQ(demo[at], 0) << "empty input at offset " << at;
  }

  // The option question is expected here and answered Yes, which changes the file; `demo` keeps
  // the bytes from before.
  Open(path, true, true);
  EXPECT_TRUE(movie.open());
  EXPECT_EQ(commands.LengthLabel(), "Movie Length:  3000 frames");
  EXPECT_EQ(movie.layout().ControllerCount, 2);
  // Counted from 1: the data offset 32 in the header is byte 33 here.
  EXPECT_EQ(movie.layout().ControllerOffset, 33);
  EXPECT_TRUE(grid.IsEnabled(1));
  EXPECT_TRUE(grid.IsEnabled(2));
  for (int player = 3; player <= 5; ++player) {
    EXPECT_FALSE(grid.IsEnabled(player)) << "player " << player;
  }
  Bytes allowed = demo;
  allowed[smv_at::kOption] |= 0x04;
  EXPECT_TRUE(SameImage(allowed, ReadFileBytes(path))) << "Yes sets bit 2 alone";
}

TEST_F(DemoMovieTest, ReplacesALongerFile) {
  path = dir.File("demo.smv");
  ASSERT_EQ(WriteDemoMovie(channels, 2, path), 0);
  const Bytes demo = ReadFileBytes(path);
  Bytes longer = demo;
  // The 0xAA tail would survive a writer that does not cut the file, and the mask 0x1F one that
  // keeps the old header.
  longer.resize(demo.size() + 100, 0xAA);
  longer[smv_at::kMask] = 0x1F;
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
