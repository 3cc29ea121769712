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
    MovieBuilder movie;
    std::string refusal;          // empty: the movie opens
    bool metadata_ports = false;  // mouse and Super Scope bytes in a version 1 movie's metadata
  };
  const Row rows[] = {
      {"v4 mouse on port 1", MovieBuilder().Version(4).Ports(2, 1), kOther},
      {"v5 Super Scope on port 2", MovieBuilder().Version(5).Ports(1, 3), kOther},
      {"v4 Justifier on port 2", MovieBuilder().Version(4).Ports(0, 4), kOther},
      {"v5 mouse and multitap", MovieBuilder().Version(5).Ports(5, 2), kOther},
      {"v4 one sample more than frames", MovieBuilder().Version(4).SampleCount(21), kSamples},
      {"v5 far more samples", MovieBuilder().Version(5).SampleCount(0xFFFFFFFF), kSamples},
      {"v4 sample count 0", MovieBuilder().Version(4).SampleCount(0), ""},
      {"v5 fewer samples", MovieBuilder().Version(5).SampleCount(19), ""},
      {"v4 joypad and multitap", MovieBuilder().Version(4).Mask(0x1F).Ports(1, 5), ""},
      {"v1 ignores what lies at the port offsets", MovieBuilder().Version(1).DataOffset(64), "",
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The option bit is clear: a refused movie must be refused before the question is asked.
    Bytes movie = MovieBuilder(row.movie).Option(0x00).Build();
    if (row.metadata_ports) {
      movie[0x24] = 2;
      movie[0x25] = 3;
    }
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
