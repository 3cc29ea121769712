#include <gtest/gtest.h>

#include "MovieFixture.h"
#include "movie/MovieHeader.h"

namespace padloom::testing {
namespace {

class MovieHeaderTest : public MovieFixture {
 protected:
  // Writes and opens `movie`, whose option bit is clear. With `refusal` empty it opens after the
  // option question (answered No), shows `length` unless that is empty, and is closed again;
  // otherwise the "Invalid File" box says `refusal` and no movie is open. Nothing is written.
  void ExpectOpenedOrRefused(const Bytes& movie, const std::string& refusal,
                             const std::string& length = "") {
    const std::string file = Write(movie);
    if (refusal.empty()) {
      Open(file, true, false);
      EXPECT_TRUE(editor.movie.open());
      if (!length.empty()) {
        EXPECT_EQ(commands.LengthLabel(), length);
      }
      commands.ClickOpen(chooser);
    } else {
      prompts.ExpectTell("Invalid File", refusal);
      Open(file);
      ExpectNoMovie();
    }
    EXPECT_TRUE(SameImage(movie, ReadFileBytes(file))) << "nothing is written";
  }
};

TEST_F(MovieHeaderTest, RefusesMoviesWhoseSamplesAreNotJoypadFrames) {
  const std::string kOther = movie_texts::kOtherDeviceText;
  const std::string kSamples = movie_texts::kSampleCountText;
  struct Row {
    const char* name;
    SmvBuilder movie;
    std::string refusal;  // empty: the movie opens
  };
  const Row rows[] = {
      {"v4 mouse on port 1", SmvBuilder().Version(4).Ports(2, 1), kOther},
      {"v5 Super Scope on port 2", SmvBuilder().Version(5).Ports(1, 3), kOther},
      {"v4 Justifier on port 2", SmvBuilder().Version(4).Ports(0, 4), kOther},
      {"v5 mouse and multitap", SmvBuilder().Version(5).Ports(5, 2), kOther},
      {"v4 one sample more than frames", SmvBuilder().Version(4).SampleCount(21), kSamples},
      {"v5 far more samples", SmvBuilder().Version(5).SampleCount(0xFFFFFFFF), kSamples},
      {"v4 sample count 0", SmvBuilder().Version(4).SampleCount(0), ""},
      {"v5 fewer samples", SmvBuilder().Version(5).SampleCount(19), ""},
      {"v4 joypad and multitap", SmvBuilder().Version(4).Mask(0x1F).Ports(1, 5), ""},
      {"v5 no device on port 2", SmvBuilder().Version(5).Ports(1, 0), ""},
      {"v4 device type 6", SmvBuilder().Version(4).Ports(1, 6),
       movie_texts::UnknownDeviceText(2, 6)},
      {"v5 device type 255 on port 1", SmvBuilder().Version(5).Ports(255, 1),
       movie_texts::UnknownDeviceText(1, 255)},
      // Mouse and Super Scope bytes in a version 1 movie's metadata, where the port types of
      // a version 4 header lie.
      {"v1 ignores what lies at the port offsets",
       SmvBuilder().Version(1).DataOffset(64).Metadata({'x', 0, 'x', 0, 2, 3}), ""},
      {"v5 multitap with its four IDs",
       SmvBuilder().Version(5).Mask(0x1F).Ports(1, 5).PortIds({0, 0xFF, 0xFF, 0xFF}, {1, 2, 3, 4}),
       ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The option bit is clear: a refused movie must be refused before the question is asked.
    ExpectOpenedOrRefused(SmvBuilder(row.movie).Option(0x00).Build(), row.refusal,
                          "Movie Length:  20 frames");
  }
}

TEST_F(MovieHeaderTest, AHeaderThatLiesAboutItsDataIsRefused) {
  struct Row {
    const char* name;
    SmvBuilder movie;
    std::int64_t cut = 0;   // bytes cut off the end of the built file
    std::int64_t grow = 0;  // bytes added after the last frame
    std::string refusal;    // empty: the movie opens
  };
  // Two players and 21 frames: 84 bytes of data after the header and its metadata.
  const SmvBuilder v1 = SmvBuilder().Mask(0x03).FrameCount(20);
  const SmvBuilder v5 = SmvBuilder(v1).Version(5).SampleCount(20).Ports(1, 1);
  const std::uint32_t v1_offset = v1.DataOffset();
  const auto past_end = [](const SmvBuilder& movie, std::int64_t size) {
    return movie_texts::DataPastEndText(20, 2, movie.DataOffset(),
                                        std::int64_t{movie.DataOffset()} + 84,
                                        static_cast<std::uint64_t>(size));
  };
  const std::int64_t v1_size = std::int64_t{v1_offset} + 84;
  const Row rows[] = {
      {"v1 whole", v1, 0, 0, ""},
      {"v1 longer than it needs", v1, 0, 100, ""},
      {"v1 one byte short", v1, 1, 0, past_end(v1, v1_size - 1)},
      {"v1 last frame missing", v1, 4, 0, past_end(v1, v1_size - 4)},
      {"v5 one byte short", v5, 1, 0, past_end(v5, std::int64_t{v5.DataOffset()} + 83)},
      {"v1 data at offset 0", v1, 0, 0, movie_texts::DataInHeaderText(0, 32)},
      {"v1 data at offset 31", SmvBuilder(v1).DataOffset(31, false), 0, 0,
       movie_texts::DataInHeaderText(31, 32)},
      {"v1 data at offset 32", SmvBuilder(v1).DataOffset(32), 0, 0, ""},
      {"v4 data at offset 63", SmvBuilder(v5).Version(4).DataOffset(63, false), 0, 0,
       movie_texts::DataInHeaderText(63, 64)},
      {"v4 data at offset 64", SmvBuilder(v5).Version(4).DataOffset(64), 0, 0, ""},
      {"a negative frame count holds no frame", SmvBuilder(v1).FrameCount(-5), 0, 0, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Bytes movie = SmvBuilder(row.movie).Option(0x00).Build();
    if (row.refusal == movie_texts::DataInHeaderText(0, 32)) {
      // The builder takes 0 for its own offset: the stored offset is zeroed after building.
      PutLe(movie, 28, 0, 4);
    }
    movie.resize(
        static_cast<std::size_t>(static_cast<std::int64_t>(movie.size()) - row.cut + row.grow),
        0x5A);
    ExpectOpenedOrRefused(movie, row.refusal);
  }
}

}  // namespace
}  // namespace padloom::testing
