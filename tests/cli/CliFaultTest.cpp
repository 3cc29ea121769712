// Faults at the system calls while a command of padloom-cli runs in this process: the message is
// the window's, the exit status 1, and the files are what the window leaves under the same fault.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "editor/Editor.h"
#include "io/OsFileSystem.h"
#include "movie/ConversionTexts.h"
#include "movie/FrameFields.h"
#include "movie/FrameInsertion.h"
#include "movie/MovieCommands.h"
#include "movie/MovieFixture.h"
#include "movie/MovieTexts.h"
#include "pattern/PatFormat.h"
#include "pattern/PatternCommands.h"
#include "support/FakeChooser.h"
#include "support/FaultyFileSystem.h"
#include "support/ScriptedPrompts.h"
#include "support/SmvBuilder.h"
#include "support/TempDir.h"

namespace padloom::testing {
namespace {

namespace fs = std::filesystem;
namespace texts = movie_texts;

struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the command line in this process over `files`.
CliRun RunIn(io::FileSystem& files, const std::vector<std::string>& args) {
  const cli::ParsedArguments parsed = cli::ParseArguments(args);
  EXPECT_TRUE(parsed.request.has_value()) << parsed.err;
  CliRun run;
  if (!parsed.request) {
    return run;
  }
  std::ostringstream out;
  std::ostringstream err;
  run.status = cli::RunRequest(files, *parsed.request, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// A dump with --json that fails part way stays one JSON object: the frames read so far, then what
// went wrong.
TEST(CliFaults, AFailedJsonDumpIsStillOneObject) {
  TempDir dir;
  const std::string path = dir.File("m.smv");
  WriteFileBytes(path, SmvBuilder().FrameCount(70'000).Mask(0x01).Option(0x04).Build());
  io::OsFileSystem posix;
  FaultyFileSystem files(posix);
  files.FailNth(FsOp::kRead, 3, EIO);  // after the header, in the rows
  const CliRun run = RunIn(files, {"dump", path, "--json"});
  EXPECT_EQ(run.status, cli::kExitFailed);
  EXPECT_EQ(run.err, "") << "with --json every message is in the answer";
  nlohmann::json answer;
  ASSERT_NO_THROW(answer = nlohmann::json::parse(run.out)) << run.out.substr(0, 200);
  ASSERT_TRUE(answer.is_object());
  EXPECT_EQ(answer["movie"], path);
  EXPECT_TRUE(answer["frames"].is_array());
  ASSERT_EQ(answer["errors"].size(), 1u);
  EXPECT_EQ(answer["errors"][0]["file"], path);
  EXPECT_EQ(answer["errors"][0]["message"], texts::ReadErrorText(57));
}

// A movie of five pads over more than one chunk of Insert (1 MiB), so that a range spans writes.
const SmvBuilder kLongMovie = SmvBuilder().FrameCount(250'000).Mask(0x1F).Option(0x04);

pat::Bytes AllPlayersPattern() {
  pat::Cells cells{};
  for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
    cells[static_cast<std::size_t>(PatternGrid::CellOf(player, player) - 1)] = true;
  }
  return pat::Encode(0x1F, cells);
}

// Insert under a fault, on the command line and in the window from the same start: the same
// message and the same file, the words before a failed write written and none after it.
TEST(CliFaults, InsertFailsAsTheWindowsInsertDoes) {
  const struct {
    const char* why;
    FsOp op;
    int nth;
    int os_error;
    std::string text;
    bool some_written;
  } rows[] = {
      {"the first write of the range", FsOp::kWrite, 1, ENOSPC, texts::WriteErrorText(61), false},
      {"a later write of the range", FsOp::kWrite, 2, ENOSPC, texts::WriteErrorText(61), true},
      // The reads before are the movie's header at open and the pattern file's.
      {"the command's look at the movie", FsOp::kRead, 4, EIO, texts::ReadErrorText(57), false},
      {"a read of the reset scan", FsOp::kRead, 6, EIO, texts::ReadErrorText(57), false},
  };
  const Bytes movie = kLongMovie.Build();
  const pat::Bytes pattern = AllPlayersPattern();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.why);
    TempDir dir;
    const std::string cli_movie = dir.File("cli.smv");
    const std::string window_movie = dir.File("window.smv");
    const std::string pattern_path = dir.File("all.pat");
    WriteFileBytes(cli_movie, movie);
    WriteFileBytes(window_movie, movie);
    WriteFileBytes(pattern_path, Bytes(pattern.begin(), pattern.end()));

    io::OsFileSystem posix;
    FaultyFileSystem cli_files(posix);
    cli_files.FailNth(row.op, row.nth, row.os_error);
    const CliRun run = RunIn(cli_files, {"insert", cli_movie, "--pattern", pattern_path, "--start",
                                         "10", "--duration", "200000"});
    EXPECT_EQ(run.status, cli::kExitFailed);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "padloom-cli: " + cli_movie + ": " + row.text + "\n");

    {
      FaultyFileSystem files(posix);
      files.FailNth(row.op, row.nth, row.os_error);
      ScriptedPrompts prompts;
      Editor editor(files, prompts, EditorOptions{{}, false});
      io::FileChannels& channels = editor.channels;
      FrameFields& frames = editor.frames;
      MovieCommands& commands = editor.commands;
      FrameInsertion& insertion = editor.insertion;
      PatternCommands& patterns = editor.patterns;
      FakeChooser chooser(channels);
      chooser.Then(window_movie);
      commands.ClickOpen(chooser);
      chooser.Then(pattern_path);
      patterns.ClickLoad(chooser);
      frames.SetStart("10");
      frames.SetDuration("200000");
      prompts.ExpectTell(texts::kFileIoErrorTitle, row.text);
      insertion.ClickInsert();
    }
    const Bytes written = ReadFileBytes(cli_movie);
    EXPECT_TRUE(SameImage(ReadFileBytes(window_movie), written))
        << "the window's file under the same fault";
    EXPECT_EQ(written != movie, row.some_written) << "the words before a failed write stay";
  }
}

// The copy is whole or absent: a full disk leaves an earlier copy of that name as it was and no
// temporary file, whether the copy has the window's name or one of its own.
TEST(CliFaults, AFailedConvertKeepsTheEarlierCopy) {
  for (const bool own_name : {false, true}) {
    SCOPED_TRACE(own_name ? "--output" : "the window's name");
    TempDir dir;
    const Bytes movie = kLongMovie.Build();
    const std::string path = dir.File("run.smv");
    WriteFileBytes(path, movie);
    const std::string copy = own_name ? dir.File("copy.smv") : dir.File("run(1, 2).smv");
    const Bytes earlier(5000, 0xAB);
    WriteFileBytes(copy, earlier);
    const std::set<std::string> names = NamesIn(dir.path());

    io::OsFileSystem posix;
    FaultyFileSystem files(posix);
    files.LimitDisk(100'000);
    std::vector<std::string> args{"convert", path, "--players", "1,2"};
    if (own_name) {
      args.insert(args.end(), {"--output", copy});
    }
    const CliRun run = RunIn(files, args);
    EXPECT_EQ(run.status, cli::kExitFailed);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "padloom-cli: " + copy + ": " + conversion_texts::kErrorOpeningFile + copy + "\n")
        << "named by the copy, the file that failed";
    EXPECT_TRUE(SameImage(earlier, ReadFileBytes(copy)));
    EXPECT_TRUE(SameImage(movie, ReadFileBytes(path)));
    EXPECT_EQ(NamesIn(dir.path()), names) << "no temporary file is left";

    files.Heal();
    const CliRun retry = RunIn(files, args);
    EXPECT_EQ(retry.status, cli::kExitOk);
    EXPECT_EQ(retry.out, copy + "\n");
    EXPECT_EQ(ReadFileBytes(copy).size(), movie.size() - 2 * 3 * 250'001)
        << "the whole copy, two pads a frame";
  }
}

TEST(CliFaults, OptionAndInfoReportTheWindowsMessages) {
  const struct {
    const char* why;
    std::vector<std::string> args;  // the movie's path follows the command
    FsOp op;
    int nth;
    int os_error;
    std::string err;
  } rows[] = {
      {"the option byte's write",
       {"option", "off"},
       FsOp::kWrite,
       1,
       ENOSPC,
       "Error writing data to file\n"},
      {"the header's read at open",
       {"info"},
       FsOp::kRead,
       1,
       EIO,
       "Error 57 when trying to read file\n"},
      {"the file's size at open",
       {"info"},
       FsOp::kSize,
       1,
       EIO,
       "Error 57 when trying to read file\n"},
      // Open reads the size once for the header; info reads it again to place the metadata.
      {"the file's size for the metadata",
       {"info"},
       FsOp::kSize,
       2,
       EIO,
       "Error 57 when trying to read file\n"},
      {"the open itself", {"dump"}, FsOp::kOpen, 1, EACCES, "Path/File access error\n"},
  };
  const Bytes movie = SmvBuilder().Option(0x04).Build();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.why);
    TempDir dir;
    const std::string path = dir.File("m.smv");
    WriteFileBytes(path, movie);
    std::vector<std::string> args{row.args[0], path};
    args.insert(args.end(), row.args.begin() + 1, row.args.end());
    io::OsFileSystem posix;
    FaultyFileSystem files(posix);
    files.FailNth(row.op, row.nth, row.os_error);
    const CliRun run = RunIn(files, args);
    EXPECT_EQ(run.status, cli::kExitFailed);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "padloom-cli: " + path + ": " + row.err) << "named by the movie";
    EXPECT_TRUE(SameImage(movie, ReadFileBytes(path)));
  }
}

// A writing command ends with its bytes on the disk or says it could not: the sync and the close
// of the movie are its last writes. And a movie that vanishes while the command opens it is never
// made again, empty, under its name.
TEST(CliFaults, TheEndOfAWriteAndTheOpenAreChecked) {
  struct Row {
    const char* why;
    std::vector<std::string> args;  // the movie's path follows the command
    std::function<void(FaultyFileSystem&, const std::string& path)> fault;
    std::string err;
    bool written;  // the words went out before the failure
    bool gone;     // the movie is gone from its name
  };
  const std::string pattern_args = "--pattern";
  const Row rows[] = {
      {"insert: the sync fails",
       {"insert", "--start", "0", "--duration", "10"},
       [](FaultyFileSystem& files, const std::string&) { files.FailNth(FsOp::kSync, 1, EIO); },
       "Error 57 when writing to the file\n",
       true,
       false},
      {"insert: the movie's close fails after the sync",
       {"insert", "--start", "0", "--duration", "10"},
       [](FaultyFileSystem& files, const std::string&) {
         files.After(FsOp::kSync, 1, [&files] { files.FailNth(FsOp::kClose, 1, EIO); });
       },
       "Error 57 when writing to the file\n",
       true,
       false},
      {"option: the sync fails",
       {"option", "off"},
       [](FaultyFileSystem& files, const std::string&) { files.FailNth(FsOp::kSync, 1, EIO); },
       "Error writing data to file\n",
       true,
       false},
      {"insert: the movie vanishes between its two opens",
       {"insert", "--start", "0", "--duration", "10"},
       [](FaultyFileSystem& files, const std::string& path) {
         files.After(FsOp::kOpen, 1, [path] { ::unlink(path.c_str()); });
       },
       "File not found\n",
       false,
       true},
  };
  const Bytes movie = SmvBuilder().Mask(0x01).FrameCount(50).Option(0x04).Build();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    TempDir dir;
    const std::string path = dir.File("m.smv");
    const std::string pattern = dir.File("a.pat");
    WriteFileBytes(path, movie);
    const pat::Bytes pattern_bytes = AllPlayersPattern();
    WriteFileBytes(pattern, Bytes(pattern_bytes.begin(), pattern_bytes.end()));
    std::vector<std::string> args{row.args[0], path};
    if (row.args[0] == "insert") {
      args.insert(args.end(), {"--pattern", pattern});
    }
    args.insert(args.end(), row.args.begin() + 1, row.args.end());
    io::OsFileSystem posix;
    FaultyFileSystem files(posix);
    row.fault(files, path);
    const CliRun run = RunIn(files, args);
    EXPECT_EQ(run.status, cli::kExitFailed);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "padloom-cli: " + path + ": " + row.err) << "named by the movie";
    if (row.gone) {
      EXPECT_NE(::access(path.c_str(), F_OK), 0) << "no file made again under the movie's name";
      continue;
    }
    EXPECT_EQ(!SameImage(movie, ReadFileBytes(path)), row.written);
  }
}

}  // namespace
}  // namespace padloom::testing
