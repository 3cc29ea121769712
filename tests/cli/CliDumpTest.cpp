/*
 * Checks the text of a dump against rows worked out from the movie's own bytes, so the expected
 * lines do not come from the dump's file reading. The expected side still shares the view's row
 * formatting with the program, so a change to the row text alone shows only where a literal line
 * is compared. Real movies and the largest frame numbers go through the program as its own
 * process, while the long built movie runs the same command inside the test process. In each test
 * the movie's bytes must be in memory before the command runs, since they give the expected lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <span>
#include <sstream>
#include <string>

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "cli/CliProcess.h"
#include "io/OsFileSystem.h"
#include "support/RealMovies.h"
#include "support/SmvBuilder.h"
#include "support/TempDir.h"
#include "view/InputReader.h"
#include "view/InputRow.h"
#include "view/RowText.h"

namespace padloom::testing {
namespace {

namespace fs = std::filesystem;

// The input view's rows of frames `first` to `last` of `movie`, from its bytes by the layout of
// its own header.
std::string LinesOf(const Bytes& movie, std::int64_t first, std::int64_t last) {
  // The mask decides how many words a frame holds, so it is read from the movie itself and works
  // for real and built movies alike.
  const auto mask = static_cast<std::uint8_t>(GetLe(movie, smv_at::kMask, 1));
  const int controllers = SmvBuilder::ControllersOf(mask);
  std::string lines;
  for (std::int64_t frame = first; frame <= last; ++frame) {
    // Slot 0 is the frame's first word, and the span runs on over the other controllers' words:
    // with two controllers it covers 4 bytes from here.
    const std::size_t at = SmvBuilder::WordOffsetIn(movie, frame, 0);
    const std::span<const std::uint8_t> sample(movie.data() + at,
                                               2 * static_cast<std::size_t>(controllers));
    lines += RowLine(RowOfSample(frame, sample, controllers)) + "\n";
  }
  return lines;
}

TEST(CliDump, EachRealMovieDumpsTheRowsOfItsBytes) {
  const std::vector<RealMovie> movies = RealMovies();
  for (const RealMovie& real : movies) {
    SCOPED_TRACE(real.Name());
    TempDir dir;
    const std::string copy = dir.File("movie.smv");
    fs::copy_file(real.file, copy);
    const Bytes movie = ReadFileBytes(copy);
    const std::int64_t last = real.FrameCount();

    const ProcessResult whole = RunCli({"dump", copy}, dir);
    EXPECT_EQ(whole.status, 0);
    EXPECT_EQ(whole.err, "");
    EXPECT_EQ(whole.out, LinesOf(movie, 0, last)) << "one line per frame, 0 to the frame count";

    // The middle part, both ends included: with a last frame of 100 this asks for 33 to 67, which
    // is 35 lines.
    const std::int64_t from = last / 3;
    const std::int64_t to = last - last / 3;
    const ProcessResult part =
        RunCli({"dump", copy, "--from", std::to_string(from), "--to", std::to_string(to)}, dir);
    EXPECT_EQ(part.status, 0);
    EXPECT_EQ(part.out, LinesOf(movie, from, to));
    EXPECT_TRUE(ReadFileBytes(copy) == movie) << "a dump writes nothing";
  }
  // Without this count an empty list of movies would pass, as the loop would compare nothing.
  EXPECT_EQ(movies.size(), 10u);
}

// Returns the standard output text and hands back the exit status and messages through the
// pointers, which must not be null.
std::string DumpInProcess(const std::vector<std::string>& args, int* status, std::string* err) {
  const cli::ParsedArguments parsed = cli::ParseArguments(args);
  EXPECT_TRUE(parsed.request.has_value()) << parsed.err;
  io::OsFileSystem files;
  std::ostringstream out;
  std::ostringstream messages;
  *status = cli::RunRequest(files, *parsed.request, out, messages);
  *err = messages.str();
  return out.str();
}

TEST(CliDump, RangesAreClippedToTheMovieAndChunksJoinWithoutAGap) {
  TempDir dir;
  // More frames than one read of the dump takes (the rows of one view read), resets included.
  constexpr std::int32_t kFrameCount = 150'000;
  // The resets and the range 65530 to 65540 are written for this chunk size. Frames 0 to 65535
  // fill the first chunk and 65536 starts the second, so another size must stop the build rather
  // than leave the join untested.
  static_assert(InputReader::kMaxRows == 65'536);
  const Bytes movie = SmvBuilder().FrameCount(kFrameCount).Reset(65'535).Reset(65'536).Build();
  const std::string path = dir.File("long.smv");
  WriteFileBytes(path, movie);
  const struct {
    std::vector<std::string> args;
    std::int64_t first;
    std::int64_t last;  // below first: no line
  } rows[] = {
      {{"dump", path}, 0, kFrameCount},
      {{"dump", path, "--from", "65530", "--to", "65540"}, 65'530, 65'540},
      {{"dump", path, "--from", "149990", "--to", "700000"}, 149'990, kFrameCount},
      {{"dump", path, "--from", "700000"}, 1, 0},
      {{"dump", path, "--from", "10", "--to", "9"}, 1, 0},
      {{"dump", path, "--to", "0"}, 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.args.size() > 2 ? row.args[3] : "whole");
    int status = -1;
    std::string err;
    const std::string out = DumpInProcess(row.args, &status, &err);
    // An empty range, such as 10 to 9, is no failure: status 0 and no lines.
    EXPECT_EQ(status, 0);
    // A --to past the end is told where the movie ends.
    const bool past = row.args.size() > 5 && std::stoll(row.args[5]) > kFrameCount;
    EXPECT_EQ(err, past ? "padloom-cli: " + path + ": the movie ends at frame 150000; --to " +
                              row.args[5] + " dumps up to it\n"
                        : "");
    EXPECT_EQ(out, row.last < row.first ? "" : LinesOf(movie, row.first, row.last));
    if (row.args.size() == 2) {
      // Literal text, so this also pins the row's format: the frame number is right-aligned in ten
      // columns.
      EXPECT_NE(out.find("     65535  reset\n     65536  reset\n"), std::string::npos)
          << "the resets on each side of the first chunk's end";
    }
  }
}

// The largest frame numbers a command line can name: the dump ends with the movie's last frame at
// once, as a loop over the range asked would not.
TEST(CliDump, RangesReachingTheLargestFrameEndWithTheMovie) {
  TempDir dir;
  const Bytes movie = SmvBuilder().FrameCount(10).Build();
  const std::string path = dir.File("ten.smv");
  WriteFileBytes(path, movie);
  // This is 9223372036854775807, where adding one to the end of the range would overflow.
  const std::string largest = std::to_string(std::numeric_limits<std::int64_t>::max());
  const struct {
    std::vector<std::string> args;
    std::int64_t first;
    std::int64_t last;  // below first: no line
  } rows[] = {
      {{"dump", path, "--to", largest}, 0, 10},
      {{"dump", path, "--from", "10", "--to", largest}, 10, 10},
      {{"dump", path, "--from", "11"}, 1, 0},  // just past the end
      {{"dump", path, "--from", "11", "--to", largest}, 1, 0},
      {{"dump", path, "--from", largest}, 1, 0},
      {{"dump", path, "--from", largest, "--to", largest}, 1, 0},
  };
  for (const auto& row : rows) {
    std::string line;
    // The options start at index 2, after the command and the path.
    for (std::size_t at = 2; at < row.args.size(); ++at) {
      line += " " + row.args[at];
    }
    SCOPED_TRACE("dump" + line);
    // Walking the asked range frame by frame could not finish within the five seconds given here.
    const ProcessResult run = RunCli(row.args, dir, std::chrono::seconds(5));
    EXPECT_EQ(run.status, 0);
    // The message depends on --to alone: 11 to the largest frame prints no line yet still gets it,
    // while --from 11 by itself stays silent.
    const bool past = std::find(row.args.begin(), row.args.end(), "--to") != row.args.end();
    EXPECT_EQ(run.err, past ? "padloom-cli: " + path + ": the movie ends at frame 10; --to " +
                                  largest + " dumps up to it\n"
                            : "")
        << "every --to here lies past the end";
    EXPECT_EQ(run.out, row.last < row.first ? "" : LinesOf(movie, row.first, row.last));
  }
  // One check after the loop covers the six runs, since they share this file and nothing rewrites
  // it between them.
  EXPECT_TRUE(ReadFileBytes(path) == movie) << "a dump writes nothing";
}

}  // namespace
}  // namespace padloom::testing
