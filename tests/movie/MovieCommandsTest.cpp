/*
 * Drives the movie commands through opening, closing and the option toggle, then compares the
 * movie file byte for byte with the image expected. A test writes a built movie, queues the boxes
 * it expects and the faults it wants, and only then issues the command, since a box or fault set
 * up afterwards would come too late. The editor, grid, channels, prompts and fault layer belong to
 * one fixture, so the rows of a table share them: rows that open a movie close it again, and
 * injected faults are healed before the next row.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "MovieFixture.h"
#include "grid/PlayerSet.h"
#include "movie/MovieCommands.h"

namespace padloom::testing {
namespace {

namespace texts = movie_texts;

using MovieCommandsTest = MovieFixture;

TEST_F(MovieCommandsTest, AsksTheChooserForAMovieOnChannelOne) {
  // An empty answer stands for Cancel in the chooser.
  chooser.Then("");
  commands.ClickOpen(chooser);
  // Stops the test here if no request came, because the next line indexes the list.
  ASSERT_EQ(chooser.requests().size(), 1u);
  const ChooserRequest& request = chooser.requests()[0];
  EXPECT_EQ(request.file_number, 1);
  EXPECT_EQ(request.caption, "Open SMV file");
  EXPECT_EQ(request.pattern, "*.smv");
  EXPECT_EQ(request.mode, ChooserMode::kOpen);
  EXPECT_EQ(request.access, ChooserAccess::kReadWrite) << "the movie is edited in place";
  EXPECT_EQ(commands.LengthLabel(), "Movie Length:") << "Cancel changes nothing";
  EXPECT_FALSE(editor.movie.open());
}

TEST_F(MovieCommandsTest, RefusesFilesWithoutTheSignature) {
  struct Row {
    const char* name;
    Bytes bytes;
  };
  // The number is stored little-endian, so its top byte is the file's byte 3: 0x1B for 0x1A here,
  // and 0x54 for 0x53 at byte 0 in the next image. Checking both ends shows that the whole
  // signature is compared.
  Bytes last_off = SmvBuilder().Signature(0x1B564D53).Build();
  Bytes first_off = SmvBuilder().Signature(0x1A564D54).Build();
  // The first two files are too short to hold the four signature bytes; they must get the same box
  // as a wrong signature, not a read error.
  const Row rows[] = {
      {"empty file", {}},
      {"three bytes", SmvBuilder().EndAt(3).Build()},
      {"signature byte 3 off by one", last_off},
      {"signature byte 0 off by one", first_off},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = Write(row.bytes);
    prompts.ExpectTell("Invalid File", "File is not a valid SMV file");
    Open(path);
    // The refusal comes before the window changes, so the length label still has its design
    // caption.
    ExpectNoMovie("Movie Length:");
    EXPECT_TRUE(SameImage(row.bytes, ReadFileBytes(path)));
  }
}

TEST_F(MovieCommandsTest, ReportsAFailedSignatureRead) {
  const Bytes movie = SmvBuilder().Build();
  const std::string path = Write(movie);
  // The count starts at this call, so the next read is the one that fails. The file itself is
  // valid, which makes the fault the sole cause of the error box.
  files.FailNth(FsOp::kRead, 1, EIO);
  prompts.ExpectTell("File I/O Error", "Error 57 when trying to read file");
  Open(path);
  ExpectNoMovie("Movie Length:");
  EXPECT_TRUE(SameImage(movie, ReadFileBytes(path)));
}

TEST_F(MovieCommandsTest, OpensAMovieAndShowsItsHeader) {
  const Bytes movie = SmvBuilder().FrameCount(500).Mask(0x03).DataOffset(64).Build();
  const std::string path = Write(movie);
  Open(path);
  EXPECT_TRUE(editor.movie.open());
  EXPECT_EQ(std::string(commands.OpenCaption()), "Cl&ose");
  EXPECT_TRUE(channels.IsOpen(kMovieChannel));
  EXPECT_EQ(commands.FileText(), path);
  EXPECT_EQ(editor.movie.header().FrameCount, 500);
  EXPECT_EQ(editor.movie.layout().ControllerCount, 2);
  // The header's offset counts from 0 and the layout's from 1, so 64 becomes 65.
  EXPECT_EQ(editor.movie.layout().ControllerOffset, 65);
  EXPECT_EQ(commands.LengthLabel(), "Movie Length:  500 frames")
      << "two blanks before the number";
  EXPECT_TRUE(editor.movie.header().AllowUDLR());
  EXPECT_TRUE(SameImage(movie, ReadFileBytes(path)));
}

TEST_F(MovieCommandsTest, ReadsHeaderValuesBeyondTheUsualRange) {
  struct Row {
    std::int32_t frame_count;
    std::uint32_t data_offset;
    const char* caption;  // empty: refused, since the data would end past the file
    std::int64_t controller_offset;
  };
  // The controller offset is the data offset plus one, held in 64 bits: 0xFFFFFFFF gives
  // 0x100000000, where 32 bits would give 0. A negative frame count is accepted and shown as it
  // is, its minus sign taking the place of the second blank.
  const Row rows[] = {
      {-7, 32, "Movie Length: -7 frames", 33},
      {2147483647, 0x7FFFFFFF, "", 0x80000000LL},
      {0, 0xFFFFFFFF, "", 0x100000000LL},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.data_offset);
    const Bytes movie =
        SmvBuilder().FrameCount(row.frame_count).DataOffset(row.data_offset, false).Build();
    const std::string path = Write(movie);
    if (*row.caption == '\0') {
      // The sums are taken in 64 bits: the end named is past 2^32, not a wrapped small number.
      const std::int64_t frames = std::int64_t{row.frame_count} + 1;
      // The end is the 0-based data offset plus two bytes per frame for one controller. The second
      // row has 2^31 frames, so it ends at 0x7FFFFFFF + 0x100000000 = 0x17FFFFFFF; the third has
      // one frame and ends at 0x100000001, which 32 bits would cut to 1.
      prompts.ExpectTell(
          texts::kInvalidFileTitle,
          texts::DataPastEndText(row.frame_count, 1, row.data_offset,
                                 row.controller_offset - 1 + 2 * frames, movie.size()));
      Open(path);
      ExpectNoMovie();
      continue;
    }
    Open(path);
    EXPECT_EQ(editor.movie.header().FrameCount, row.frame_count);
    EXPECT_EQ(commands.LengthLabel(), row.caption);
    EXPECT_EQ(editor.movie.layout().ControllerOffset, row.controller_offset);
    commands.ClickOpen(chooser);
    ExpectNoMovie();
  }
}

TEST_F(MovieCommandsTest, EnablesThePlayersOfTheMask) {
  struct Row {
    std::uint8_t mask;
    std::int16_t count;
    PlayerSet present;
  };
  // Bit 0 is player 1 and bit 4 is player 5. 0xE6 has bits 1, 2, 5, 6 and 7 set, but the upper
  // three name no player, so the count is 2 and not 5.
  const Row rows[] = {
      {0x05, 2, {true, false, true, false, false}},
      {0x1F, 5, {true, true, true, true, true}},
      {0x00, 0, {false, false, false, false, false}},
      {0xE6, 2, {false, true, true, false, false}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "mask 0x" << std::hex << int{row.mask});
    // The grid outlives each row, so it is put back first; otherwise Invert would flip whatever
    // the row before left behind.
    grid.Reset();
    grid.Invert();
    // A present player that the user unchecked before opening stays unchecked.
    grid.SetChecked(3, false);
    const std::string path = Write(SmvBuilder().Mask(row.mask).Build());
    Open(path);
    EXPECT_EQ(editor.movie.layout().ControllerCount, row.count);
    for (int player = 1; player <= 5; ++player) {
      const bool present = row.present[static_cast<std::size_t>(player - 1)];
      // Enabled and checked part ways at player 3: with mask 0x05 the row is enabled but stays
      // unchecked and empty, while player 1 keeps all its columns.
      const bool kept = present && player != 3;
      EXPECT_EQ(grid.IsEnabled(player), present) << "player " << player;
      EXPECT_EQ(grid.IsChecked(player), kept) << "player " << player;
      for (int column = 1; column <= 15; ++column) {
        EXPECT_EQ(grid.IsOn(player, column), kept) << "player " << player << " column " << column;
      }
    }
    commands.ClickOpen(chooser);
    ExpectNoMovie();
    EXPECT_FALSE(grid.IsOn(3, 1)) << "closing brings no cleared row back";
  }
}

TEST_F(MovieCommandsTest, OptionByteAndItsQuestion) {
  struct Row {
    std::uint8_t option;
    bool asked;
    bool yes;
    std::uint8_t stored;
    bool allow;
  };
  // Bit 2 alone decides. When it is set there is no question; when it is clear, Yes stores the
  // byte with 4 added (0x53 becomes 0x57) and No leaves the byte alone, yet the movie still opens.
  const Row rows[] = {
      {0x04, false, false, 0x04, true}, {0xFF, false, false, 0xFF, true},
      {0xFB, true, false, 0xFB, false}, {0xFB, true, true, 0xFF, true},
      {0x00, true, true, 0x04, true},   {0x53, true, true, 0x57, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message()
                 << "option 0x" << std::hex << int{row.option} << " yes " << row.yes);
    const Bytes movie = SmvBuilder().Option(row.option).Build();
    const std::string path = Write(movie);
    Open(path, row.asked, row.yes);
    EXPECT_TRUE(editor.movie.open());
    EXPECT_EQ(editor.movie.header().AllowUDLR(), row.allow);
    Bytes expected = movie;
    expected[smv_at::kOption] = row.stored;
    EXPECT_TRUE(SameImage(expected, ReadFileBytes(path))) << "only the option byte may change";
    commands.ClickOpen(chooser);
  }
}

TEST_F(MovieCommandsTest, OpenCloseOpenAsksAgainOnlyWhileTheBitIsClear) {
  // The three opens below build on one another through the file: No leaves 0x01 stored, so the
  // second open asks again; Yes stores 0x05, so the third has nothing to ask.
  const std::string path = Write(SmvBuilder().Option(0x01).Mask(0x01).Build());
  grid.Invert();
  Open(path, true, false);
  EXPECT_FALSE(grid.IsOn(2, 5)) << "absent players' rows are cleared";
  commands.ClickOpen(chooser);
  ExpectNoMovie();
  Open(path, true, true);
  EXPECT_TRUE(editor.movie.header().AllowUDLR());
  commands.ClickOpen(chooser);
  ExpectNoMovie();
  EXPECT_TRUE(grid.IsOn(1, 5)) << "closing leaves the grid alone";
  EXPECT_FALSE(grid.IsOn(2, 5));
  Open(path);
  EXPECT_TRUE(editor.movie.header().AllowUDLR());
  EXPECT_EQ(ReadFileBytes(path)[23], 0x05);
}

TEST_F(MovieCommandsTest, CloseEmptiesTheFrameFields) {
  Open(Write(SmvBuilder().Mask(0x02).Build()));
  // Values are typed in first so that closing has something to clear.
  frames.SetStart("5");
  frames.SetDuration("3");
  commands.ClickOpen(chooser);
  ExpectNoMovie();
}

TEST_F(MovieCommandsTest, ToggleBothWays) {
  // 0x41 has a bit on either side of bit 2, so a toggle that rewrote the whole byte would show up.
  // The byte goes to 0x45 and back to 0x41.
  const Bytes movie = SmvBuilder().Option(0x41).Build();
  const std::string path = Write(movie);
  Open(path, true, false);
  Bytes expected = movie;

  commands.ToggleUDLR();  // off to on: no question
  EXPECT_TRUE(editor.movie.header().AllowUDLR());
  expected[23] = 0x45;
  EXPECT_TRUE(SameImage(expected, ReadFileBytes(path)));

  prompts.ExpectAsk("Disable Left+Right/Up+Down?", texts::kDisableText, false);
  commands.ToggleUDLR();
  EXPECT_TRUE(editor.movie.header().AllowUDLR()) << "No keeps the option";
  EXPECT_TRUE(SameImage(expected, ReadFileBytes(path)));

  prompts.ExpectAsk("Disable Left+Right/Up+Down?", texts::kDisableText, true);
  commands.ToggleUDLR();
  EXPECT_FALSE(editor.movie.header().AllowUDLR());
  expected[23] = 0x41;
  EXPECT_TRUE(SameImage(expected, ReadFileBytes(path)));
}

TEST_F(MovieCommandsTest, ToggleFailuresLeaveTheOption) {
  const Bytes movie = SmvBuilder().Option(0x00).Build();
  const std::string path = Write(movie);
  Open(path, true, false);
  struct Row {
    FsOp op;
    const char* name;
  };
  // The read is the command's look at the header; the write is the option byte's.
  for (const Row& row : {Row{FsOp::kRead, "read"}, Row{FsOp::kWrite, "write"}}) {
    SCOPED_TRACE(row.name);
    // Both faults must end in the same box, even the failed read. The option is off, so the toggle
    // asks nothing before it fails.
    files.FailNth(row.op, 1, ENOSPC);
    prompts.ExpectTell("File I/O Error", "Error writing data to file");
    commands.ToggleUDLR();
    files.Heal();
    EXPECT_FALSE(editor.movie.header().AllowUDLR());
    EXPECT_TRUE(channels.IsOpen(kMovieChannel));
    EXPECT_TRUE(SameImage(movie, ReadFileBytes(path)));
  }
}

TEST_F(MovieCommandsTest, ToggleFollowsTheOptionByteAnotherProgramWrote) {
  const Bytes movie = SmvBuilder().Option(0xFB).Build();
  const std::string path = Write(movie);
  Open(path, true, false);
  ASSERT_FALSE(editor.movie.header().AllowUDLR());
  // Another program sets bit 2 behind Padloom's back: Toggle must clear it, not add 4 again.
  Bytes changed = movie;
  // The header in memory still says the bit is clear. A toggle that trusted it would skip the
  // question, and adding 4 to 0xFF would wrap the byte to 0x03.
  changed[23] = 0xFF;
  WriteFileBytes(path, changed);
  prompts.ExpectAsk(texts::kDisableTitle, texts::kDisableText, true);
  commands.ToggleUDLR();
  EXPECT_FALSE(editor.movie.header().AllowUDLR());
  changed[23] = 0xFB;
  EXPECT_TRUE(SameImage(changed, ReadFileBytes(path))) << "bit 2 alone changed";
}

TEST_F(MovieCommandsTest, FailureWhileOpeningReturnsToNoMovie) {
  const Bytes movie = SmvBuilder().Mask(0x01).Option(0x00).Build();
  const std::string path = Write(movie);
  struct Row {
    FsOp op;
    int nth;
    bool asked;  // the option question comes before the failure
    bool yes;
    const char* text;
    const char* length;  // the length label afterwards: its design caption until a movie was open
  };
  // The header is one read: failing it is failing the signature's, and the window stays as it was.
  // Its length and identity come next, then the question and the option byte's write.
  const Row rows[] = {
      {FsOp::kRead, 1, false, false, "Error 57 when trying to read file", "Movie Length:"},
      {FsOp::kSize, 1, false, false, "Error 57 when trying to read file", ""},
      {FsOp::kIdentity, 1, false, false, "Error 57 when trying to read file", ""},
      {FsOp::kWrite, 1, true, true, "Error 61 when trying to read file", ""},
  };
  // The order of the rows matters: the failed read must run first, while the label still has its
  // design caption, because the later rows leave it empty.
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message()
                 << "failing operation " << static_cast<int>(row.op) << " #" << row.nth);
    // The cause picks the number in the box: a full disk gives 61, a plain I/O error 57.
    files.FailNth(row.op, row.nth, row.op == FsOp::kWrite ? ENOSPC : EIO);
    if (row.asked) {
      prompts.ExpectAsk(texts::kAllowTitle, texts::kAllowText, row.yes);
    }
    prompts.ExpectTell("File I/O Error", row.text);
    chooser.Then(path);
    commands.ClickOpen(chooser);
    files.Heal();
    ExpectNoMovie(row.length);
    EXPECT_TRUE(SameImage(movie, ReadFileBytes(path)));
  }
}

TEST_F(MovieCommandsTest, ReopenAsksAgainForANewFile) {
  const std::string first = Write(SmvBuilder().Option(0x04).Build(), "first.smv");
  // Its option bit is clear, unlike the first movie's, so a question here can only come from
  // reading the new file's own header.
  const std::string second = Write(SmvBuilder().Option(0x00).Mask(0x1F).Build(), "second.smv");
  Open(first);
  // The conversion's reopen: closes keeping the file box, then opens the new file on the one road.
  EXPECT_EQ(commands.Close(true), 0);
  EXPECT_EQ(commands.FileText(), first) << "the box keeps the old path until the copy is open";
  // Answering No does not make the open fail, so OpenPath still returns true.
  prompts.ExpectAsk(texts::kAllowTitle, texts::kAllowText, false);
  EXPECT_TRUE(commands.OpenPath(second, MovieCommands::OpenFailure::kReopenText));
  EXPECT_EQ(editor.movie.layout().ControllerCount, 5);
  EXPECT_EQ(commands.FileText(), second);
}

TEST_F(MovieCommandsTest, OpenForReadingOnlyOpensOnceAndRefusesEveryWrite) {
  const Bytes movie = SmvBuilder().Mask(0x03).Option(0x00).Build();
  const std::string path = Write(movie);
  // Opening for writing too would be a second open of the file; failing it shows it never comes.
  files.FailNth(FsOp::kOpen, 2, EACCES);
  prompts.ExpectAsk(texts::kAllowTitle, texts::kAllowText, false);
  ASSERT_TRUE(commands.OpenPath(path, MovieCommands::OpenFailure::kChooserText,
                                Movie::Access::kReadOnly));
  files.Heal();
  EXPECT_EQ(editor.movie.layout().ControllerCount, 2);
  EXPECT_EQ(commands.FileText(), path);

  // Turning the option on needs no question, so the refused write is the only box.
  prompts.ExpectTell("File I/O Error", "Error writing data to file");
  commands.ToggleUDLR();
  EXPECT_FALSE(editor.movie.header().AllowUDLR());
  EXPECT_TRUE(SameImage(movie, ReadFileBytes(path)));

  // The window's own road opens for writing, which this fault refuses as the system would.
  commands.Close();
  // The same fault now strikes: the first open succeeds, the second one, for writing, is refused,
  // and the movie must not stay half open.
  files.FailNth(FsOp::kOpen, 2, EACCES);
  prompts.ExpectTell("File I/O Error", "Path/File access error");
  EXPECT_FALSE(commands.OpenPath(path));
  files.Heal();
  EXPECT_FALSE(editor.movie.open());
}

}  // namespace
}  // namespace padloom::testing
