// The author's line that needs more room than the metadata has: the movie written anew beside its
// name. Other commands on the rewritten movie, its history with the steps around it, faults at
// every system call of the rewrite and of its Undo, and other programs acting meanwhile.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "HistoryFixture.h"
#include "io/FileChannels.h"
#include "io/FileError.h"
#include "io/OsFileSystem.h"
#include "movie/HeaderCommands.h"
#include "movie/HeaderEditTexts.h"
#include "movie/HistoryTexts.h"
#include "movie/MovieConversion.h"
#include "movie/MovieTexts.h"
#include "support/Utf16Bytes.h"
#include "view/InputReader.h"
#include "view/MovieSpanRead.h"

namespace padloom::testing {
namespace {

namespace texts = movie_texts;
namespace header = header_texts;

constexpr std::uint16_t kButtonA = 0x0080;  // the grid's column 6
constexpr std::size_t kHeader = smv_at::kExtendedHeaderSize;
constexpr std::size_t kSpace = 64;  // "ab" and 30 blanks

// A version 4 movie of players 1 and 2, frames 0 to 40: the line "ab" padded to 32 units, the ROM
// information, 24 bytes of savestate, then the words; every other byte a pattern.
SmvBuilder Movie4() {
  Bytes metadata = Utf16(u"ab" + std::u16string(30, u' '));
  Bytes rom(30, 0);
  PutLe(rom, 3, 0xCAFEF00D, 4);
  rom[7] = 'R';
  metadata.insert(metadata.end(), rom.begin(), rom.end());
  for (int at = 0; at < 24; ++at) {
    metadata.push_back(static_cast<std::uint8_t>(0xA0 + at));
  }
  return SmvBuilder()
      .Fill(SmvFill::kNoise)
      .Version(4)
      .Mask(0x03)
      .FrameCount(40)
      .SampleCount(40)
      .Ports(1, 1)
      .Option(0x45)
      .Metadata(metadata)
      .SavestateOffset(kHeader + kSpace + 30)
      .DataOffset(kHeader + kSpace + 30 + 24);
}

const std::string kLonger = "An author's line of forty-four characters!!";  // 43, then one more
const std::string kLine = kLonger + "!";

// The movie written anew as the recorder would have written it with `line` (ASCII, 32 characters
// or more): the header with both offsets moved, the line, then everything after the old line.
Bytes RewrittenImage(const Bytes& original, const std::string& line) {
  const std::size_t grown = 2 * line.size() - kSpace;
  Bytes image(original.begin(), original.begin() + kHeader);
  PutLe(image, smv_at::kSavestate, GetLe(original, smv_at::kSavestate, 4) + grown, 4);
  PutLe(image, smv_at::kDataOffset, GetLe(original, smv_at::kDataOffset, 4) + grown, 4);
  const Bytes units = Utf16(std::u16string(line.begin(), line.end()));
  image.insert(image.end(), units.begin(), units.end());
  image.insert(image.end(), original.begin() + kHeader + kSpace, original.end());
  return image;
}

class HeaderRewriteTest : public HistoryFixture {
 protected:
  void OpenMovie4() { OpenBuilt(Movie4()); }
  // Edit > Properties' Apply with the author's line `line`.
  bool ApplyAuthor(const std::string& line) {
    HeaderEntries entries;
    EXPECT_TRUE(ReadHeaderEntries(prompts, line, std::nullopt, &entries));
    return ApplyHeaderEntries(commands, prompts, entries).ok;
  }
  bool ApplyRerecords(const std::string& count) {
    HeaderEntries entries;
    EXPECT_TRUE(ReadHeaderEntries(prompts, std::nullopt, count, &entries));
    return ApplyHeaderEntries(commands, prompts, entries).ok;
  }
  std::set<std::string> Folder() const { return NamesIn(dir.path()); }
  // Writes `bytes` at `offset` of the movie through a file of its own, as another program would.
  void WriteElsewhere(std::size_t offset, const Bytes& bytes) {
    const int fd = ::open(path.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)),
              static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  }
  const std::set<std::string> kOnlyTheMovie{"movie.smv"};
};

TEST_F(HeaderRewriteTest, InsertAndUndoWorkOnTheRewrittenMovieAndTheStepsAroundItStay) {
  OpenMovie4();
  const Bytes original = expected;
  grid.SetChecked(2, false);
  Draw(1, {6});
  Insert("5", "5");
  const Bytes first_insert = File();

  ASSERT_TRUE(ApplyAuthor(kLine));
  const Bytes rewritten = File();
  EXPECT_TRUE(SameImage(RewrittenImage(first_insert, kLine), rewritten));
  EXPECT_EQ(history->UndoText(), "Undo Edit Author");

  // Insert after it writes the frames where the rewritten movie holds them.
  Insert("10", "10");
  const Bytes second_insert = File();
  for (std::int64_t frame = 0; frame <= 40; ++frame) {
    const bool inserted = (frame >= 5 && frame <= 9) || (frame >= 10 && frame <= 19);
    EXPECT_EQ(SmvBuilder::WordAt(second_insert, frame, 0),
              inserted ? kButtonA : SmvBuilder::WordAt(original, frame, 0))
        << "player 1, frame " << frame;
    EXPECT_EQ(SmvBuilder::WordAt(second_insert, frame, 1), SmvBuilder::WordAt(original, frame, 1))
        << "player 2 was not written, frame " << frame;
  }
  const std::size_t data = GetLe(rewritten, smv_at::kDataOffset, 4);
  EXPECT_EQ(Bytes(second_insert.begin(), second_insert.begin() + static_cast<std::ptrdiff_t>(data)),
            Bytes(rewritten.begin(), rewritten.begin() + static_cast<std::ptrdiff_t>(data)))
      << "nothing before the controller data changed";

  // Undo takes the three steps back in turn, each to the file as it was, and Redo gives them
  // again.
  history->Undo();
  EXPECT_TRUE(SameImage(rewritten, File())) << "the second Insert undone";
  history->Undo();
  EXPECT_TRUE(SameImage(first_insert, File())) << "the author's line undone";
  EXPECT_EQ(movie.layout().ControllerOffset, static_cast<std::int64_t>(built.DataOffset()) + 1);
  history->Undo();
  EXPECT_TRUE(SameImage(original, File())) << "the first Insert undone, on the old layout";
  EXPECT_FALSE(history->CanUndo());
  history->Redo();
  history->Redo();
  EXPECT_TRUE(SameImage(rewritten, File()));
  history->Redo();
  EXPECT_TRUE(SameImage(second_insert, File()));
  EXPECT_EQ(Folder(), kOnlyTheMovie);
}

TEST_F(HeaderRewriteTest, TheInputViewAndConvertReadTheRewrittenMovie) {
  OpenMovie4();
  ASSERT_TRUE(ApplyAuthor(kLine));
  const Bytes rewritten = File();
  std::vector<InputRow> rows;
  InputReader reader(movie.layout(), MovieSpanRead(movie));
  ASSERT_EQ(reader.Read(0, 41, &rows), 0);
  ASSERT_EQ(rows.size(), 41u);
  for (std::int64_t frame = 0; frame <= 40; ++frame) {
    for (int slot = 0; slot < 2; ++slot) {
      EXPECT_EQ(rows[static_cast<std::size_t>(frame)].words[static_cast<std::size_t>(slot)],
                SmvBuilder::WordAt(expected, frame, slot))
          << "the view shows the words the movie held, frame " << frame << " slot " << slot;
    }
  }
  const std::string copy = dir.File("copy.smv");
  PlayerSet player2{};
  player2[1] = true;
  ASSERT_TRUE(Convert(movie, player2, copy).ok());
  const Bytes converted = ReadFileBytes(copy);
  for (std::int64_t frame = 0; frame <= 40; ++frame) {
    EXPECT_EQ(SmvBuilder::WordAt(converted, frame, 0), SmvBuilder::WordAt(expected, frame, 1))
        << "player 2's word, frame " << frame;
  }
  EXPECT_EQ(Bytes(converted.begin() + kHeader, converted.begin() + kHeader + 88),
            Bytes(rewritten.begin() + kHeader, rewritten.begin() + kHeader + 88))
      << "the copy keeps the new line";
}

// What a fault leaves.
enum class Outcome {
  kReadFailed,    // told as a failed read; the movie as it was
  kWriteFailed,   // told as a failed write; the movie as it was
  kGone,          // the path could not be looked at: told as replaced, the movie closed
  kReopenFailed,  // the new file has the name but did not open: told, the movie closed
  kWritten,       // the fault does not stop it
};

struct Fault {
  const char* name;
  FsOp op;
  int nth;  // counted from the rewrite's first look at the movie's name
  int os_error;
  Outcome outcome;
  bool unnamed_only = false;
  // Where unnamed files are refused, the refused open is the first open: the others come one later.
  int hidden_nth = 0;
  int Nth(bool unnamed) const { return unnamed || hidden_nth == 0 ? nth : hidden_nth; }
};

// Every system call of a rewrite after it has looked at the name, in the order the rewrite makes
// them.
const Fault kFaults[] = {
    {"creating the new file", FsOp::kOpen, 1, EACCES, Outcome::kWriteFailed, false, 2},
    {"writing its first bytes", FsOp::kWrite, 1, ENOSPC, Outcome::kWriteFailed},
    {"writing the rest", FsOp::kWrite, 2, EIO, Outcome::kWriteFailed},
    {"making it durable", FsOp::kSync, 1, EIO, Outcome::kWriteFailed},
    {"the movie's size for the second reading", FsOp::kSize, 1, EIO, Outcome::kReadFailed},
    {"reading the movie again", FsOp::kRead, 1, EIO, Outcome::kReadFailed},
    {"the look at the movie's name", FsOp::kIdentity, 1, EIO, Outcome::kGone},
    {"the new file's identity", FsOp::kIdentity, 3, EIO, Outcome::kWriteFailed},
    {"the sync before it takes the name", FsOp::kSync, 2, EIO, Outcome::kWriteFailed},
    {"linking the unnamed file", FsOp::kLink, 1, EIO, Outcome::kWriteFailed, true},
    {"closing it", FsOp::kClose, 1, EIO, Outcome::kWriteFailed},
    {"the last look at the name", FsOp::kKind, 1, EIO, Outcome::kWriteFailed},
    {"the rename", FsOp::kRename, 1, EIO, Outcome::kWriteFailed},
    {"the folder's sync", FsOp::kSyncFolder, 1, EIO, Outcome::kWritten},
    {"closing the old file", FsOp::kClose, 2, EIO, Outcome::kWritten},
    {"opening the new one", FsOp::kOpen, 2, EACCES, Outcome::kReopenFailed, false, 3},
};

class HeaderRewriteFaultTest : public HeaderRewriteTest {
 protected:
  // From the rewrite's first look at the name on (io::MayReplace as its new file begins), the
  // fault's call fails, with unnamed new files or with hidden ones; Hit() tells afterwards
  // whether that call was made.
  void FailDuringRewrite(const Fault& fault, bool unnamed) {
    if (!unnamed) {
      files.RefuseUnnamedFiles(EOPNOTSUPP);
    }
    m_nth = fault.Nth(unnamed);
    files.After(FsOp::kKind, 1, [this, fault] {
      m_base = files.Count(fault.op);
      files.FailNth(fault.op, m_nth, fault.os_error);
    });
    m_fault = fault;
  }
  bool Hit() const { return files.Count(m_fault.op) - m_base >= m_nth; }
  // The box that `outcome` tells.
  void ExpectBox(const Fault& fault) {
    const int error = io::FileErrorFromOs(fault.os_error, true);
    switch (fault.outcome) {
      case Outcome::kReadFailed:
        prompts.ExpectTell(texts::kFileIoErrorTitle, texts::ReadErrorText(error));
        break;
      case Outcome::kWriteFailed:
        prompts.ExpectTell(texts::kFileIoErrorTitle, texts::WriteErrorText(error));
        break;
      case Outcome::kGone:
        prompts.ExpectTell(texts::kChangedTitle, texts::ReplacedText(path));
        break;
      case Outcome::kReopenFailed: {
        MovieCheck check;
        check.kind = MovieCheck::Kind::kReadError;
        check.error = error;
        prompts.ExpectTell(texts::kFileIoErrorTitle, header::ReopenFailedText(path, check));
        break;
      }
      case Outcome::kWritten:
        break;
    }
  }

  Fault m_fault{};
  int m_nth = 0;
  int m_base = 0;
};

TEST_F(HeaderRewriteFaultTest, AFaultAtAnyCallLeavesTheMovieWholeAndNothingBesideIt) {
  for (const bool unnamed : {true, false}) {
    for (const Fault& fault : kFaults) {
      if (fault.unnamed_only && !unnamed) {
        continue;
      }
      SCOPED_TRACE(std::string(unnamed ? "unnamed new file, " : "hidden new file, ") + fault.name);
      OpenMovie4();
      const Bytes original = expected;
      FailDuringRewrite(fault, unnamed);
      ExpectBox(fault);
      const bool ok = ApplyAuthor(kLine);
      EXPECT_TRUE(Hit()) << "the call the row names was made";
      files.Heal();
      EXPECT_EQ(ok, fault.outcome == Outcome::kWritten);
      const bool written =
          fault.outcome == Outcome::kWritten || fault.outcome == Outcome::kReopenFailed;
      EXPECT_TRUE(SameImage(written ? RewrittenImage(original, kLine) : original, File()))
          << "the movie is whole: the old file or the new one";
      EXPECT_EQ(Folder(), kOnlyTheMovie) << "nothing new is left in the folder";
      const bool open = fault.outcome != Outcome::kGone && fault.outcome != Outcome::kReopenFailed;
      EXPECT_EQ(movie.open(), open);
      EXPECT_EQ(history->CanUndo(), fault.outcome == Outcome::kWritten);
      if (open) {
        // Nothing half done stays in the way: the same edit goes through now, and back.
        EXPECT_TRUE(ApplyAuthor(kLine));
        EXPECT_TRUE(SameImage(RewrittenImage(original, kLine), File()));
        history->Undo();
        EXPECT_TRUE(SameImage(original, File()));
        commands.Close();
      }
      EXPECT_TRUE(prompts.AllShown());
    }
  }
}

TEST_F(HeaderRewriteFaultTest, AFaultDuringTheUndoOfARewriteKeepsTheStep) {
  const Fault faults[] = {
      {"creating the new file", FsOp::kOpen, 1, EACCES, Outcome::kWriteFailed},
      {"writing the rest", FsOp::kWrite, 2, ENOSPC, Outcome::kWriteFailed},
      {"reading the movie again", FsOp::kRead, 1, EIO, Outcome::kReadFailed},
      {"the rename", FsOp::kRename, 1, EIO, Outcome::kWriteFailed},
      {"opening the new one", FsOp::kOpen, 2, EACCES, Outcome::kReopenFailed},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.name);
    OpenMovie4();
    const Bytes original = expected;
    ASSERT_TRUE(ApplyAuthor(kLine));
    const Bytes rewritten = File();
    FailDuringRewrite(fault, true);
    ExpectBox(fault);
    history->Undo();
    EXPECT_TRUE(Hit());
    files.Heal();
    const bool reopened = fault.outcome != Outcome::kReopenFailed;
    EXPECT_TRUE(SameImage(reopened ? rewritten : original, File()));
    EXPECT_EQ(Folder(), kOnlyTheMovie);
    EXPECT_EQ(movie.open(), reopened);
    EXPECT_EQ(history->CanUndo(), reopened) << "a failed write or read keeps the step";
    if (reopened) {
      history->Undo();
      EXPECT_TRUE(SameImage(original, File())) << "tried again, the Undo goes through";
      commands.Close();
    }
  }
}

TEST_F(HeaderRewriteTest, AnotherProgramsChangeRefusesTheRewriteAndItsReplays) {
  const Bytes theirs{0x5A, 0xA5};
  // While the new file is written, another program writes into the movie's input: the second
  // reading finds it, and the movie keeps its name with their bytes.
  OpenMovie4();
  const std::size_t word = built.WordOffset(3, 1);
  files.After(FsOp::kWrite, 2, [&] { WriteElsewhere(word, theirs); });
  prompts.ExpectTell(texts::kChangedTitle, header::ChangedDuringRewriteText(path));
  EXPECT_FALSE(ApplyAuthor(kLine));
  PutLe(expected, word, 0xA55A, 2);
  EXPECT_TRUE(FileAsExpected());
  EXPECT_EQ(Folder(), kOnlyTheMovie);
  EXPECT_FALSE(history->CanUndo());

  // Right after the lock is taken the other program changes the rerecord count: the bytes the
  // line was planned on are not the file's.
  files.After(FsOp::kLock, 1, [&] { WriteElsewhere(smv_at::kRerecords, theirs); });
  prompts.ExpectTell(texts::kChangedTitle, header::ChangedDuringRewriteText(path));
  EXPECT_FALSE(ApplyAuthor(kLine));
  PutLe(expected, smv_at::kRerecords, 0xA55A, 2);
  EXPECT_TRUE(FileAsExpected());

  // Once it is written anew, a change anywhere refuses its Undo, and after an Undo its Redo.
  ASSERT_TRUE(ApplyAuthor(kLine));
  Bytes rewritten = File();
  const std::size_t last = rewritten.size() - 1;
  WriteElsewhere(last, {0x77});
  rewritten[last] = 0x77;
  prompts.ExpectTell(texts::kChangedTitle,
                     history_texts::ChangedText("the movie", header::kAuthorStep, true));
  history->Undo();
  EXPECT_TRUE(SameImage(rewritten, File())) << "nothing was written";
  EXPECT_FALSE(history->CanUndo());

  ASSERT_TRUE(ApplyAuthor(kLine + "?"));
  history->Undo();
  Bytes undone = File();
  WriteElsewhere(undone.size() - 1, {0x11});
  undone.back() = 0x11;
  prompts.ExpectTell(texts::kChangedTitle,
                     history_texts::ChangedText("the movie", header::kAuthorStep, false));
  history->Redo();
  EXPECT_TRUE(SameImage(undone, File()));
  EXPECT_FALSE(history->CanRedo());
  EXPECT_EQ(Folder(), kOnlyTheMovie);
}

TEST_F(HeaderRewriteTest, AnotherPadloomsLockRefusesBothEdits) {
  OpenMovie4();
  movie.writer().SetLockWait(std::chrono::milliseconds(50));
  io::OsFileSystem others_files;
  io::FileChannels other(others_files);
  ASSERT_EQ(other.OpenExisting(1, path), 0);
  ASSERT_EQ(other.Lock(1), 0);
  prompts.ExpectTell(texts::kInUseTitle, texts::InUseText(path));
  EXPECT_FALSE(ApplyAuthor(kLine));
  prompts.ExpectTell(texts::kInUseTitle, texts::InUseText(path));
  EXPECT_FALSE(ApplyRerecords("5"));
  prompts.ExpectTell(texts::kInUseTitle, texts::InUseText(path));
  EXPECT_FALSE(ApplyAuthor("short"));
  EXPECT_TRUE(FileAsExpected());
  EXPECT_EQ(Folder(), kOnlyTheMovie);
  EXPECT_FALSE(history->CanUndo());
  ASSERT_EQ(other.Unlock(1), 0);
  EXPECT_TRUE(ApplyRerecords("5")) << "once the other is done";
}

TEST_F(HeaderRewriteTest, InPlaceWritesAreToldWhenTheyFailOrTheFileIsCutOrReplaced) {
  OpenMovie4();
  const Bytes original = expected;
  // The write itself fails: nothing reached the file, and there is nothing to undo.
  files.FailNth(FsOp::kWrite, 1, EIO);
  prompts.ExpectTell(texts::kFileIoErrorTitle, texts::WriteErrorText(io::kDeviceIo));
  EXPECT_FALSE(ApplyRerecords("77"));
  files.Heal();
  EXPECT_TRUE(SameImage(original, File()));
  EXPECT_FALSE(history->CanUndo());

  // The sync fails: the count is written, told, and can be undone.
  files.FailNth(FsOp::kSync, 1, EIO);
  prompts.ExpectTell(texts::kFileIoErrorTitle, texts::WriteErrorText(io::kDeviceIo));
  EXPECT_FALSE(ApplyRerecords("77"));
  files.Heal();
  PutLe(expected, smv_at::kRerecords, 77, 4);
  EXPECT_TRUE(FileAsExpected());
  ASSERT_TRUE(history->CanUndo());
  history->Undo();
  EXPECT_TRUE(SameImage(original, File()));

  // Cut after the check, under the lock: the count is not written past the new end.
  files.After(FsOp::kLock, 1, [&] { ASSERT_EQ(::truncate(path.c_str(), 14), 0); });
  prompts.ExpectTell(texts::kChangedTitle, header::CutHeaderText(path, header::kRerecordStep));
  EXPECT_FALSE(ApplyRerecords("5"));
  EXPECT_TRUE(SameImage(Bytes(original.begin(), original.begin() + 14), File()))
      << "the file was not made longer";
  commands.Close();

  // The author's line likewise, cut inside its metadata.
  OpenMovie4();
  files.After(FsOp::kLock, 1, [&] { ASSERT_EQ(::truncate(path.c_str(), 100), 0); });
  prompts.ExpectTell(texts::kChangedTitle, header::CutHeaderText(path, header::kAuthorStep));
  EXPECT_FALSE(ApplyAuthor("me"));
  EXPECT_TRUE(SameImage(Bytes(original.begin(), original.begin() + 100), File()));
  commands.Close();

  // Replaced by another file once the count is written: told, and the other file kept.
  OpenMovie4();
  const Bytes others = SmvBuilder().Build();
  files.After(FsOp::kSync, 1, [&] {
    WriteFileBytes(dir.File("other.smv"), others);
    ASSERT_EQ(::rename(dir.File("other.smv").c_str(), path.c_str()), 0);
  });
  prompts.ExpectTell(texts::kChangedTitle, texts::ReplacedDuringText(path, header::kRerecordStep));
  EXPECT_FALSE(ApplyRerecords("5"));
  EXPECT_TRUE(SameImage(others, File()));
}

TEST_F(HeaderRewriteTest, AnAuthorsLineWithNoPlaceIsRefusedAndTheCountStillWritten) {
  // The savestate offset lies inside the header: the metadata has no place.
  OpenBuilt(SmvBuilder().Fill(SmvFill::kNoise).SavestateOffset(20).DataOffset(64));
  prompts.ExpectTell(texts::kInvalidFileTitle, header::kAuthorUnreadableText);
  EXPECT_FALSE(ApplyAuthor("me"));
  EXPECT_TRUE(FileAsExpected());
  EXPECT_TRUE(ApplyRerecords("4000000000"));
  PutLe(expected, smv_at::kRerecords, 4000000000u, 4);
  EXPECT_TRUE(FileAsExpected());
}

TEST_F(HeaderRewriteTest, TypedValuesThatCannotBeWrittenReachNoFile) {
  OpenMovie4();
  const struct {
    const char* name;
    std::optional<std::string> author;
    std::optional<std::string> rerecords;
    std::string text;
  } rows[] = {
      {"a NUL", std::string("a\0b", 3), std::nullopt, header::ControlCharacterText(0, 2)},
      {"too long", std::string(1001, 'x'), std::nullopt, header::TooLongText(1001, 1000)},
      {"a count past 32 bits", std::nullopt, "4294967296", header::kRerecordText},
      {"a negative count", std::nullopt, "-1", header::kRerecordText},
      {"no count", std::nullopt, "", header::kRerecordText},
      {"a count that is no number", std::nullopt, "12a", header::kRerecordText},
      {"a good line beside a bad count", "fine", "1e3", header::kRerecordText},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    prompts.ExpectTell(texts::kInvalidEntryTitle, row.text);
    HeaderEntries entries;
    EXPECT_FALSE(ReadHeaderEntries(prompts, row.author, row.rerecords, &entries));
    EXPECT_TRUE(FileAsExpected());
  }
}

TEST_F(HeaderRewriteTest, TheNewFileTakesTheOldOnesPlaceBehindALinkAndKeepsItsPermissions) {
  built = Movie4();
  expected = built.Build();
  std::filesystem::create_directory(dir.path() / "runs");
  const std::string target = dir.File("runs/level.smv");
  WriteFileBytes(target, expected);
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  path = dir.File("movie.smv");
  ASSERT_EQ(::symlink("runs/level.smv", path.c_str()), 0);
  Open(path);
  ASSERT_TRUE(movie.open());

  ASSERT_TRUE(ApplyAuthor(kLine));
  EXPECT_TRUE(std::filesystem::is_symlink(path)) << "the link stays a link";
  EXPECT_EQ(std::filesystem::read_symlink(path), "runs/level.smv");
  EXPECT_TRUE(SameImage(RewrittenImage(expected, kLine), ReadFileBytes(target)))
      << "the file it leads to is the new one";
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u) << "as the movie was";
  EXPECT_EQ(NamesIn(dir.path() / "runs"), std::set<std::string>{"level.smv"});

  history->Undo();
  EXPECT_TRUE(SameImage(expected, ReadFileBytes(target)));
  EXPECT_TRUE(std::filesystem::is_symlink(path));
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(HeaderRewriteTest, OffsetsThatWouldPass32BitsRefuseALongerLine) {
  // A sparse file of nearly 4 GiB whose one frame lies at its end, after 64 bytes of metadata.
  constexpr std::uint32_t kFar = 0xFFFFFFF0;
  Bytes head = SmvBuilder().FrameCount(0).SavestateOffset(96).DataOffset(kFar, false).Build();
  const Bytes blanks = Utf16(std::u16string(32, u' '));
  head.insert(head.end(), blanks.begin(), blanks.end());
  path = Write(head);
  ASSERT_EQ(::truncate(path.c_str(), off_t{kFar} + 2), 0);
  Open(path);
  ASSERT_TRUE(movie.open());
  prompts.ExpectTell(texts::kInvalidFileTitle, header::kTooLargeText);
  EXPECT_FALSE(ApplyAuthor(kLine));
  EXPECT_EQ(std::filesystem::file_size(path), std::uintmax_t{kFar} + 2);
  Bytes first(96);
  std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(first.data()), 96);
  EXPECT_EQ(first, head) << "nothing was written";
  EXPECT_EQ(Folder(), kOnlyTheMovie);
  EXPECT_TRUE(ApplyAuthor("me")) << "a line that fits goes in place";
}

}  // namespace
}  // namespace padloom::testing
