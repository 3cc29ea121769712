#include <gtest/gtest.h>

#include "support/SmvBuilder.h"

namespace padloom::testing {
namespace {

// The movie tests hold the program to the builder's layout, so the builder is held here to the
// format's own bytes, written out by hand.
TEST(SmvBuilder, PutsFieldsAndWordsWhereTheFormatSays) {
  // Players 1, 2 and 4 (three words a frame), data at offset 64.
  const Bytes movie = SmvBuilder()
                          .Fill(SmvFill::kZeros)
                          .FrameCount(10)
                          .Mask(0x0B)
                          .Option(0x04)
                          .DataOffset(64)
                          .Word(10, 2, 0xBEEF)
                          .Build();
  const Bytes header = {
      0x53, 0x4D, 0x56, 0x1A,              // signature
      1,    0,    0,    0,                 // version 1
      0,    0,    0,    0,    0, 0, 0, 0,  // identity, rerecord count: not set
      10,   0,    0,    0,                 // frame count
      0x0B, 0,    0,    0x04,              // mask, start flags, reserved, option byte
      0,    0,    0,    0,                 // savestate offset: not set
      64,   0,    0,    0,                 // controller data offset
  };
  ASSERT_EQ(movie.size(), 64u + 11 * 3 * 2) << "frames 0 to 10 of three words each";
  EXPECT_EQ(Bytes(movie.begin(), movie.begin() + 32), header);
  EXPECT_EQ(GetLe(movie, 128, 2), 0xBEEFu) << "player 4's word of frame 10: 64 + 2 * (10 * 3 + 2)";
  EXPECT_EQ(SmvBuilder::WordAt(movie, 10, SmvBuilder::SlotOf(0x0B, 4)), 0xBEEF);
  EXPECT_EQ(SmvBuilder::SlotOf(0x0B, 3), -1) << "player 3 is absent";

  const Bytes extended = SmvBuilder()
                             .Fill(SmvFill::kZeros)
                             .Version(5)
                             .SampleCount(0x01020304)
                             .Ports(1, 5)
                             .PortIds({0, 0xFF, 0xFF, 0xFF}, {1, 2, 3, 4})
                             .DataOffset(64)
                             .Build();
  const Bytes fields = {
      4, 3,    2,    1,     // sample count
      1, 5,                 // port 1 joypad, port 2 multitap
      0, 0xFF, 0xFF, 0xFF,  // port 1 IDs
      1, 2,    3,    4,     // port 2 IDs
  };
  EXPECT_EQ(Bytes(extended.begin() + 32, extended.begin() + 46), fields);
}

}  // namespace
}  // namespace padloom::testing
