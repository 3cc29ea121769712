#include <gtest/gtest.h>

#include "MovieFixture.h"
#include "movie/InputDevices.h"

namespace padloom::testing {
namespace {

using InputDevicesTest = MovieFixture;

TEST_F(InputDevicesTest, RefusesMoviesWhoseSamplesAreNotJoypadFrames) {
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
    const Bytes movie = SmvBuilder(row.movie).Option(0x00).Build();
    const std::string path = Write(movie);
    if (row.refusal.empty()) {
      Open(path, true, false);
      EXPECT_TRUE(session.open);
      EXPECT_EQ(session.length_caption, "Movie Length:  20 frames");
      commands.ClickOpen(chooser);
    } else {
      prompts.ExpectTell("Invalid File", row.refusal);
      Open(path);
      ExpectNoMovie();
    }
    EXPECT_TRUE(SameImage(movie, ReadFileBytes(path))) << "nothing is written";
  }
}

}  // namespace
}  // namespace padloom::testing
