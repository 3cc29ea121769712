// Another program writes, cuts, replaces or locks the movie while a command works on it: only the
// words the command means to write change, and whatever happened is told.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>

#include "HistoryFixture.h"
#include "io/FileChannels.h"
#include "io/OsFileSystem.h"
#include "movie/MovieTexts.h"
#include "view/InputReader.h"
#include "view/MovieSpanRead.h"

namespace padloom::testing {
namespace {

namespace texts = movie_texts;

// What another program writes into player 2's slot (slot 1) of a three-player movie.
constexpr std::uint16_t kTheirs = 0x0A0A;
// The word that the grid's Button A (column 6) gives.
constexpr std::uint16_t kButtonA = 0x0080;

// Writes `word` into `slot` of frames `first` to `last` of the movie at `path` through a file of
// its own, two bytes at a time, as another program would.
void WriteWordsElsewhere(const std::string& path, const SmvBuilder& built, std::int64_t first,
                         std::int64_t last, int slot, std::uint16_t word) {
  const int fd = ::open(path.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(word & 0xFF),
                                 static_cast<std::uint8_t>(word >> 8)};
  for (std::int64_t frame = first; frame <= last; ++frame) {
    ASSERT_EQ(::pwrite(fd, bytes, 2, static_cast<off_t>(built.WordOffset(frame, slot))), 2);
  }
  ::close(fd);
}

class OtherWriterTest : public HistoryFixture {
 protected:
  // Three pads: player 1 is drawn (Button A), players 2 and 3 are not checked.
  void OpenThree(std::int32_t frame_count) {
    OpenBuilt(SmvBuilder().Mask(0x07).FrameCount(frame_count).Option(0x04));
    grid.Reset();
    grid.SetChecked(2, false);
    grid.SetChecked(3, false);
    Draw(1, {6});
  }
  void Cut(std::uint64_t size) { ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0); }
};

TEST_F(OtherWriterTest, AnotherProgramsWordsBesideTheInsertStay) {
  // Three pads of 6 bytes a frame: 200,000 frames take two chunks of Insert.
  OpenThree(200'000);
  const std::string header_word = "header";
  // Between the Insert's writes of its two chunks, the other program rewrites player 2's words
  // over the whole range, and the rerecord count in the header.
  files.After(FsOp::kMap, 1, [&] {
    WriteWordsElsewhere(path, built, 0, 200'000, 1, kTheirs);
    const int fd = ::open(path.c_str(), O_RDWR);
    const std::uint8_t rerecords[4] = {9, 9, 9, 9};
    EXPECT_EQ(::pwrite(fd, rerecords, 4, 12), 4);
    ::close(fd);
  });
  Insert("0", "200001");
  ExpectWords(0, 200'000, 0, kButtonA);
  ExpectWords(0, 200'000, 1, kTheirs);
  PutLe(expected, 12, 0x09090909, 4);
  EXPECT_TRUE(FileAsExpected()) << "player 1's words are the Insert's and every other byte is "
                                   "the other program's";

  // Undo takes back player 1's words alone.
  const Bytes inserted = expected;
  history->Undo();
  const Bytes before = built.Build();
  for (std::int64_t frame = 0; frame <= 200'000; ++frame) {
    PutLe(expected, built.WordOffset(frame, 0), SmvBuilder::WordAt(before, frame, 0), 2);
  }
  EXPECT_TRUE(FileAsExpected()) << "the other program's words stay through the Undo";
}

TEST_F(OtherWriterTest, ASecondPadloomWaitsThenRefusesAndReadersGoOn) {
  OpenThree(100);
  movie.writer().SetLockWait(std::chrono::milliseconds(50));
  Insert("50", "3");
  ExpectWords(50, 52, 0, kButtonA);
  // Another Padloom writing the same movie holds its lock.
  io::OsFileSystem others_files;
  io::FileChannels other(others_files);
  ASSERT_EQ(other.OpenExisting(1, path), 0);
  ASSERT_EQ(other.Lock(1), 0);

  prompts.ExpectTell(texts::kInUseTitle, texts::InUseText(path));
  Range("10", "5");
  insertion.ClickInsert();
  prompts.ExpectAsk(texts::kDisableTitle, texts::kDisableText, true);
  prompts.ExpectTell(texts::kInUseTitle, texts::InUseText(path));
  commands.ToggleUDLR();
  prompts.ExpectTell(texts::kInUseTitle, texts::InUseText(path));
  history->Undo();
  EXPECT_TRUE(history->CanUndo()) << "a refused Undo keeps its step";
  EXPECT_TRUE(FileAsExpected()) << "nothing written while the other held the lock";
  EXPECT_EQ(frames.start(), "10") << "a refused Insert does not move on";

  // Reading never waits for the lock.
  std::vector<InputRow> rows;
  InputReader reader(movie.layout(), MovieSpanRead(movie));
  EXPECT_EQ(reader.Read(0, 101, &rows), 0);
  EXPECT_EQ(rows.size(), 101u);

  ASSERT_EQ(other.Unlock(1), 0);
  Range("10", "5");
  insertion.ClickInsert();
  ExpectWords(10, 14, 0, kButtonA);
  EXPECT_TRUE(FileAsExpected()) << "once the other is done, the Insert goes through";
}

TEST_F(OtherWriterTest, AMovieCutDuringAnInsertIsNotGrownBack) {
  struct Row {
    const char* name;
    int nth_map;       // the cut comes right after this mapping of the Insert's
    std::int64_t end;  // the frame where the file is cut: it keeps frames 0 to end - 1
    std::int64_t written_to;
  };
  // 174,762 frames make a chunk; the range is 10 to 300,000.
  const Row rows[] = {
      {"cut under the first chunk's stores", 1, 100'000, 100'000},
      {"cut before the second chunk", 1, 250'000, 250'000},
      {"cut at the start of the second chunk", 1, 174'772, 174'772},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OpenThree(300'000);
    const auto size = static_cast<std::uint64_t>(built.WordOffset(row.end, 0));
    files.After(FsOp::kMap, row.nth_map, [&] { Cut(size); });
    prompts.ExpectTell(texts::kChangedTitle,
                       texts::CutDuringText(path, "Insert", 10, row.written_to, 300'000));
    Range("10", "299991");
    insertion.ClickInsert();
    ExpectWords(10, row.written_to - 1, 0, kButtonA);
    expected.resize(size);
    EXPECT_TRUE(FileAsExpected()) << "written up to the new end, and no byte past it";
    EXPECT_TRUE(prompts.AllShown());
    commands.ClickOpen(chooser);
  }
}

TEST_F(OtherWriterTest, AMovieReplacedOrDeletedDuringAnInsertIsTold) {
  struct Row {
    const char* name;
    bool replaced;  // by another file renamed onto its name; else deleted
  };
  for (const Row row : {Row{"replaced", true}, Row{"deleted", false}}) {
    SCOPED_TRACE(row.name);
    OpenThree(1000);
    const std::string other = dir.File("other.smv");
    const Bytes others_bytes = SmvBuilder().Mask(0x01).FrameCount(3).Build();
    WriteFileBytes(other, others_bytes);
    files.After(FsOp::kMap, 1, [&] {
      if (row.replaced) {
        EXPECT_EQ(::rename(other.c_str(), path.c_str()), 0);
      } else {
        EXPECT_EQ(::unlink(path.c_str()), 0);
      }
    });
    prompts.ExpectTell(texts::kChangedTitle, texts::ReplacedDuringText(path, "Insert"));
    Range("0", "1000");
    insertion.ClickInsert();
    EXPECT_TRUE(prompts.AllShown());
    if (row.replaced) {
      EXPECT_TRUE(SameImage(others_bytes, ReadFileBytes(path))) << "the file at the name is the "
                                                                   "other program's, untouched";
    } else {
      EXPECT_FALSE(::access(path.c_str(), F_OK) == 0) << "nothing made again at the name";
    }
    prompts.ExpectTell(texts::kChangedTitle, texts::ReplacedText(path));
    insertion.ClickInsert();
    EXPECT_FALSE(movie.open()) << "the next command finds the movie gone and closes it";
  }
}

TEST_F(OtherWriterTest, EveryWritingCommandEndsDurable) {
  struct Row {
    const char* name;
    bool toggle;  // Toggle U+D/L+R, else an Insert of frames 0 to 9
    std::string told;
  };
  const Row rows[] = {
      {"Insert", false, texts::WriteErrorText(57)},
      {"Toggle", true, texts::kToggleErrorText},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OpenThree(100);
    files.FailNth(FsOp::kSync, 1, EIO);
    if (row.toggle) {
      prompts.ExpectAsk(texts::kDisableTitle, texts::kDisableText, true);
      prompts.ExpectTell(texts::kFileIoErrorTitle, row.told);
      commands.ToggleUDLR();
      expected[smv_at::kOption] = 0x00;
    } else {
      prompts.ExpectTell(texts::kFileIoErrorTitle, row.told);
      Range("0", "10");
      insertion.ClickInsert();
      ExpectWords(0, 9, 0, kButtonA);
      EXPECT_EQ(frames.start(), "0") << "a failed Insert does not move on";
    }
    files.Heal();
    EXPECT_TRUE(prompts.AllShown()) << "a sync that fails is the command's failure";
    EXPECT_TRUE(FileAsExpected()) << "the bytes went out; the disk did not confirm them";
    commands.ClickOpen(chooser);
  }
}

TEST_F(OtherWriterTest, AMovieReplacedDuringToggleOrUndoIsTold) {
  struct Row {
    const char* name;
    bool undo;  // Undo of an Insert, else Toggle U+D/L+R
    std::string command;
  };
  const Row rows[] = {
      {"Toggle", false, "Toggle U+D/L+R"},
      {"Undo", true, "Undo Insert frames 0-9"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OpenThree(100);
    if (row.undo) {
      Insert("0", "10");
    }
    const std::string other = dir.File("other.smv");
    const Bytes others_bytes = SmvBuilder().Mask(0x01).FrameCount(3).Build();
    WriteFileBytes(other, others_bytes);
    // The other program renames its file onto the movie's name as the command's writes end.
    files.After(FsOp::kSync, 1, [&] { EXPECT_EQ(::rename(other.c_str(), path.c_str()), 0); });
    if (row.undo) {
      prompts.ExpectTell(texts::kChangedTitle, texts::ReplacedDuringText(path, row.command));
      history->Undo();
    } else {
      prompts.ExpectAsk(texts::kDisableTitle, texts::kDisableText, true);
      prompts.ExpectTell(texts::kChangedTitle, texts::ReplacedDuringText(path, row.command));
      commands.ToggleUDLR();
    }
    EXPECT_TRUE(prompts.AllShown()) << "the command says its writes are not at the name";
    EXPECT_TRUE(SameImage(others_bytes, ReadFileBytes(path)));
    commands.ClickOpen(chooser);
  }
}

}  // namespace
}  // namespace padloom::testing
