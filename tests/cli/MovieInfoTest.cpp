#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/MovieInfo.h"
#include "movie/HeaderFacts.h"

namespace padloom::cli {
namespace {

MovieHeader Version5() {
  MovieHeader header;
  header.version = 5;
  header.FrameCount = 500;
  header.mask = 0x1D;  // players 1, 3, 4 and 5
  header.option = 0x04;
  header.data_offset = 64;
  header.sample_count = 501;
  header.port_types = {1, 5};
  return header;
}

TEST(MovieInfo, TheTextFormHasOneLinePerValue) {
  EXPECT_EQ(InfoText("run.smv", Version5()),
            "movie: run.smv\n"
            "version: 5\n"
            "frame count: 500\n"
            "controllers: 1, 3, 4, 5\n"
            "allow left+right/up+down: on\n"
            "controller data offset: 64\n"
            "ports: joypad, multitap\n"
            "sample count: 501\n");
  MovieHeader version1;
  version1.version = 1;
  version1.FrameCount = 0;
  version1.sample_count = 7;  // not a field of version 1, so not shown
  EXPECT_EQ(InfoText("a b.smv", version1),
            "movie: a b.smv\n"
            "version: 1\n"
            "frame count: 0\n"
            "controllers: none\n"
            "allow left+right/up+down: off\n"
            "controller data offset: 0\n");
}

TEST(MovieInfo, TheJsonFormHoldsTheSameValues) {
  const nlohmann::json info = nlohmann::json::parse(InfoJson("dir/run \"1\".smv", Version5()));
  EXPECT_EQ(info["movie"], "dir/run \"1\".smv");
  EXPECT_EQ(info["version"], 5);
  EXPECT_EQ(info["frame_count"], 500);
  EXPECT_EQ(info["controllers"], nlohmann::json({1, 3, 4, 5}));
  EXPECT_EQ(info["allow_udlr"], true);
  EXPECT_EQ(info["controller_data_offset"], 64);
  EXPECT_EQ(info["ports"], nlohmann::json({"joypad", "multitap"}));
  EXPECT_EQ(info["sample_count"], 501);

  MovieHeader version1;
  version1.version = 1;
  version1.FrameCount = -1;
  version1.mask = 0xE0;  // no players: bits 5 to 7 name none
  const nlohmann::json old = nlohmann::json::parse(InfoJson("m", version1));
  EXPECT_EQ(old["frame_count"], -1);
  EXPECT_EQ(old["controllers"], nlohmann::json::array());
  EXPECT_FALSE(old.contains("ports")) << "version 1 has no ports";
  EXPECT_FALSE(old.contains("sample_count"));

  // A path that is not UTF-8 still gives JSON that parses.
  EXPECT_NO_THROW(nlohmann::json::parse(InfoJson("caf\xE9.smv", version1)));
}

TEST(MovieInfo, PortNames) {
  const char* names[] = {"none", "joypad", "mouse", "superscope", "justifier", "multitap"};
  for (std::uint8_t type = 0; type < 6; ++type) {
    EXPECT_EQ(PortName(type), names[type]);
  }
  EXPECT_EQ(PortName(200), "type 200");
}

}  // namespace
}  // namespace padloom::cli
