// padloom-cli diff as its own process: what it prints of a movie and a copy with one button
// changed, in text and JSON, its exit statuses (0 the same input, 1 different input, 2 trouble or
// a wrong command line), and that it never writes either movie.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/CliProcess.h"
#include "support/RealMovies.h"
#include "support/SmvBuilder.h"
#include "support/TempDir.h"

namespace padloom::testing {
namespace {

namespace fs = std::filesystem;

// The player (1..5) of `slot` among the players of `mask`.
int PlayerOfSlot(std::uint8_t mask, int slot) {
  for (int player = 1; player <= 5; ++player) {
    if (SmvBuilder::SlotOf(mask, player) == slot) {
      return player;
    }
  }
  return 0;
}

// True when the sample at `at` of `controllers` words is all 0xFF: a console reset.
bool IsReset(const Bytes& movie, std::size_t at, int controllers) {
  for (std::size_t i = 0; i < 2 * static_cast<std::size_t>(controllers); ++i) {
    if (movie.at(at + i) != 0xFF) {
      return false;
    }
  }
  return true;
}

// Two movies in a folder, and what both held before the command ran.
struct Pair {
  TempDir dir;
  std::string first = dir.File("first.smv");
  std::string second = dir.File("second.smv");
  Bytes first_bytes;
  Bytes second_bytes;

  Pair(const Bytes& a, const Bytes& b) : first_bytes(a), second_bytes(b) {
    WriteFileBytes(first, a);
    WriteFileBytes(second, b);
  }
  ProcessResult Diff(std::vector<std::string> extra = {}) const {
    std::vector<std::string> args{"diff", first, second};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunCli(args, dir);
  }
  // Neither movie changed.
  bool Untouched() const {
    return ReadFileBytes(first) == first_bytes && ReadFileBytes(second) == second_bytes;
  }
};

TEST(CliDiff, OneChangedButtonOfEachRealMovieIsNamedByFrameAndPlayer) {
  const std::vector<RealMovie> movies = RealMovies();
  ASSERT_EQ(movies.size(), 10u);
  for (const RealMovie& real : movies) {
    SCOPED_TRACE(real.Name());
    // The last player's A button in the first frame from the middle on that is no reset and
    // does not become one.
    const int slot = real.Controllers() - 1;
    ASSERT_GE(slot, 0);
    std::int64_t frame = real.FrameCount() / 2;
    Bytes changed = real.bytes;
    for (;; ++frame) {
      ASSERT_LE(frame, real.FrameCount()) << "a frame to change";
      changed = real.bytes;
      const std::size_t at = real.SampleOffset(frame) + 2 * static_cast<std::size_t>(slot);
      changed[at] ^= 0x80;
      if (!IsReset(real.bytes, real.SampleOffset(frame), real.Controllers()) &&
          !IsReset(changed, real.SampleOffset(frame), real.Controllers())) {
        break;
      }
    }
    const int player = PlayerOfSlot(real.Mask(), slot);
    const std::string frames = std::to_string(real.FrameCount() + 1);
    const std::string at = std::to_string(frame);

    const Pair same(real.bytes, real.bytes);
    const ProcessResult unchanged = same.Diff();
    EXPECT_EQ(unchanged.status, 0) << unchanged.err;
    EXPECT_EQ(unchanged.out, "input: same (" + frames + " frames)\nheader: same\n");
    EXPECT_EQ(unchanged.err, "");

    const Pair pair(real.bytes, changed);
    const ProcessResult text = pair.Diff();
    EXPECT_EQ(text.status, 1) << text.err;
    EXPECT_EQ(text.out, "input: differs\nfirst difference: frame " + at +
                            "\ndiffering frames: 1 of " + frames + "\nstretches: 1\nframe " + at +
                            ": players " + std::to_string(player) + "\nheader: same\n");
    EXPECT_EQ(text.err, "");

    const ProcessResult json = pair.Diff({"--json"});
    EXPECT_EQ(json.status, 1);
    const nlohmann::json diff = nlohmann::json::parse(json.out);
    EXPECT_EQ(diff["first_difference"], frame);
    EXPECT_EQ(diff["differing_frames"], 1);
    EXPECT_EQ(diff["input_same"], false);
    ASSERT_EQ(diff["stretches"].size(), 1u);
    EXPECT_EQ(diff["stretches"][0]["first"], frame);
    EXPECT_EQ(diff["stretches"][0]["last"], frame);
    EXPECT_EQ(diff["stretches"][0]["players"], nlohmann::json({player}));
    EXPECT_EQ(diff["header"], nlohmann::json::array());
    EXPECT_TRUE(pair.Untouched()) << "diff writes nothing";
  }
}

// Built movies beside each other: other versions, players and lengths, a header field that
// differs alone, and many stretches.
TEST(CliDiff, PrintsStretchesAndHeaderFieldsWithCmpsExitStatus) {
  const SmvBuilder base = SmvBuilder().FrameCount(3000).Mask(0x03).RerecordCount(4321);
  SmvBuilder changed = SmvBuilder(base).Version(5).Mask(0x07).FrameCount(3100).RerecordCount(4400);
  for (std::int64_t frame = 1200; frame <= 1260; ++frame) {
    changed.Word(frame, 0, 0x0100).Word(frame, 1, 0x0200);
  }
  changed.Reset(2000);
  // Player 3, which the first movie lacks, holds the filler words everywhere: each frame differs
  // for it, so build it pressing nothing but in frame 2500.
  changed.PlayerWords([](std::int64_t frame, int player) {
    return player == 3 ? static_cast<std::uint16_t>(frame == 2500 ? 0x0010 : 0)
                       : SmvBuilder::FillerWord(frame, player - 1);
  });
  const Pair pair(base.Build(), changed.Build());
  const ProcessResult result = pair.Diff();
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_EQ(result.out,
            "input: differs\n"
            "first difference: frame 1200\n"
            "differing frames: 163 of 3101\n"
            "stretches: 4\n"
            "frames 1200-1260: players 1, 2\n"
            "frame 2000: resets differ\n"
            "frame 2500: players 3\n"
            "frames 3001-3100: only in the second movie\n"
            "header: version: 1 -> 5\n"
            "header: frame count: 3000 -> 3100\n"
            "header: controllers: 1, 2 -> 1, 2, 3\n"
            "header: controller data offset: 48 -> 80\n"
            "header: rerecord count: 4321 -> 4400\n"
            "header: savestate offset: 48 -> 80\n"
            "header: ports: absent -> joypad, joypad\n"
            "header: sample count: absent -> 3100\n");
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(pair.Untouched());

  const Pair header_only(base.Build(), SmvBuilder(base).RerecordCount(9).Build());
  const ProcessResult same_input = header_only.Diff();
  EXPECT_EQ(same_input.status, 0) << "the input is the same: as cmp, 0, with the header's lines";
  EXPECT_EQ(same_input.out, "input: same (3001 frames)\nheader: rerecord count: 4321 -> 9\n");
  const nlohmann::json json = nlohmann::json::parse(header_only.Diff({"--json"}).out);
  EXPECT_EQ(json["input_same"], true);
  EXPECT_TRUE(json["first_difference"].is_null());
  EXPECT_EQ(json["header"], nlohmann::json::parse(R"([{"key": "rerecord_count",
      "label": "rerecord count", "first": 4321, "second": 9}])"));
}

TEST(CliDiff, AListOfMoreThanTenThousandStretchesIsCutAndSaysSo) {
  const SmvBuilder base = SmvBuilder().FrameCount(30'000).Mask(0x01);
  SmvBuilder changed(base);
  for (std::int64_t frame = 0; frame <= 30'000; frame += 2) {
    changed.Word(frame, 0, 0x0800);
  }
  const Pair pair(base.Build(), changed.Build());
  const ProcessResult result = pair.Diff();
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find("stretches: 15001\n"), std::string::npos) << "every one counted";
  EXPECT_NE(result.out.find("frame 19998: players 1\n"), std::string::npos) << "the 10000th";
  EXPECT_EQ(result.out.find("frame 20000:"), std::string::npos) << "the 10001st is not listed";
  EXPECT_NE(result.out.find("not listed: 5001 more stretches (the list keeps the first 10000)\n"),
            std::string::npos);
  const nlohmann::json json = nlohmann::json::parse(pair.Diff({"--json"}).out);
  EXPECT_EQ(json["stretch_count"], 15001);
  EXPECT_EQ(json["stretches"].size(), 10'000u);
  EXPECT_EQ(json["stretches_truncated"], true);
}

TEST(CliDiff, TroubleExitsWithTwoAndNamesTheMovie) {
  const Bytes movie = SmvBuilder().FrameCount(100).Build();
  const struct {
    const char* name;
    Bytes second;  // empty: no second file at all
    std::string err;
  } rows[] = {
      {"a movie that is missing", {}, "padloom-cli: {second}: File not found\n"},
      {"a file that is no movie", Bytes(100, 0),
       "padloom-cli: {second}: File is not a valid SMV file\n"},
      {"a header that claims more frames than the file holds",
       SmvBuilder().FrameCount(1000).StoredFrames(10).Build(),
       "padloom-cli: {second}: The header claims 1001 frames of 1 controllers from offset 48, "
       "ending at offset 2050, but the file holds only 68 bytes.\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Pair pair(movie, row.second);
    if (row.second.empty()) {
      fs::remove(pair.second);
    }
    const ProcessResult result = pair.Diff();
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    std::string err = row.err;
    err.replace(err.find("{second}"), 8, pair.second);
    EXPECT_EQ(result.err, err);
    EXPECT_EQ(ReadFileBytes(pair.first), movie) << "the first movie is never written";
    if (row.second.empty()) {
      EXPECT_FALSE(fs::exists(pair.second)) << "no file is created";
    }
    // The same problem with the movies the other way round names the same file.
    const ProcessResult swapped = RunCli({"diff", pair.second, pair.first}, pair.dir);
    EXPECT_EQ(swapped.status, 2);
    EXPECT_EQ(swapped.err, err);
  }

  TempDir dir;
  const ProcessResult usage = RunCli({"diff", dir.File("a.smv")}, dir);
  EXPECT_EQ(usage.status, 2) << "one movie is a wrong command line";
  EXPECT_NE(usage.err, "");

  // Output that cannot be written is trouble too, not a difference.
  const Pair pair(movie, movie);
  const std::string command = std::string("'") + PADLOOM_CLI_PROGRAM + "' diff '" + pair.first +
                              "' '" + pair.second + "' >/dev/full 2>/dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
}  // namespace padloom::testing
