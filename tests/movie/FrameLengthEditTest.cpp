// Frames inserted and deleted: the movie written anew with its later frames moved and its frame
// count (and the sample count of versions 4 and 5) following, each edit one step of Undo. Every
// row compares the whole file with an image built here by splicing the original's bytes.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "HistoryFixture.h"
#include "io/FileError.h"
#include "movie/FrameLengthEdit.h"
#include "movie/HistoryTexts.h"
#include "movie/MovieTexts.h"
#include "support/RealMovies.h"

namespace padloom::testing {
namespace {

namespace texts = frame_length_texts;

// The header facts of a movie image, read by the fixtures' own offsets.
struct Facts {
  std::uint32_t version = 0;
  std::int64_t frame_count = 0;
  std::size_t data = 0;
  std::size_t sample = 0;
  // The header holds the number of the last frame, not a count, so 40 means 41 stored frames and
  // -1 means none. Any other negative value, such as -5, is treated as none too.
  std::int64_t Stored() const { return frame_count < 0 ? 0 : frame_count + 1; }
  // Versions 4 and 5 carry a second length field, the sample count, which an edit has to move
  // along with the frame count.
  bool Extended() const { return version == 4 || version == 5; }
};
Facts FactsOf(const Bytes& movie) {
  Facts facts;
  facts.version = GetLe(movie, smv_at::kVersion, 4);
  // Going through a signed 32-bit value keeps the sign: the field bytes FF FF FF FF become -1
  // here, where a plain widening would give 4294967295 and a huge Stored().
  facts.frame_count = static_cast<std::int32_t>(GetLe(movie, smv_at::kFrameCount, 4));
  facts.data = GetLe(movie, smv_at::kDataOffset, 4);
  // Each controller in the mask takes one 16-bit word per frame, so a movie with two controllers
  // has samples of 4 bytes.
  facts.sample = 2 * static_cast<std::size_t>(SmvBuilder::ControllersOf(
                         static_cast<std::uint8_t>(movie[smv_at::kMask])));
  return facts;
}

// `original` with the samples of `removed` frames from `frame` on replaced by `inserted` (whole
// samples), and the frame count and sample count moved by the difference.
Bytes Spliced(const Bytes& original, std::int64_t frame, std::int64_t removed,
              const Bytes& inserted) {
  // Offsets are computed from the original's header, before the image's counts are rewritten. With
  // 4-byte samples, removing 3 frames from frame 6 cuts the bytes from data + 24 up to data + 36.
  const Facts facts = FactsOf(original);
  const std::size_t begin = facts.data + static_cast<std::size_t>(frame) * facts.sample;
  const std::size_t end = begin + static_cast<std::size_t>(removed) * facts.sample;
  Bytes image(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(begin));
  image.insert(image.end(), inserted.begin(), inserted.end());
  // Whatever follows the removed samples is copied to the very end of the file, so bytes behind
  // the last frame would be kept too. With `removed` 0 this starts exactly where the first copy
  // stopped, and nothing is lost.
  image.insert(image.end(), original.begin() + static_cast<std::ptrdiff_t>(end), original.end());
  // A movie whose mask names no controller has empty samples, and the division needs this guard.
  const std::int64_t added =
      facts.sample == 0 ? 0 : static_cast<std::int64_t>(inserted.size() / facts.sample);
  // Starting from Stored() rather than the raw field makes every negative count behave as no
  // frames: a field of -5 with 6 frames inserted gives 0 + 6 - 0 - 1 = 5. Removing 3 frames from
  // 41 gives 37, and removing them all gives -1, stored as FF FF FF FF.
  PutLe(image, smv_at::kFrameCount,
        static_cast<std::uint32_t>(facts.Stored() + added - removed - 1), 4);
  // The sample count is shifted by the difference, not recomputed from the frames, because it need
  // not agree with them: 38 becomes 35 when 3 of 41 frames go.
  if (facts.Extended()) {
    PutLe(image, smv_at::kSampleCount,
          static_cast<std::uint32_t>(GetLe(original, smv_at::kSampleCount, 4) + added - removed),
          4);
  }
  return image;
}

// The frames of `movie` whose samples are console resets: every byte 0xFF.
std::vector<std::int64_t> ResetFrames(const Bytes& movie) {
  const Facts facts = FactsOf(movie);
  std::vector<std::int64_t> resets;
  // The test for a sample size above 0 matters because std::all_of is true for an empty range,
  // which would report every frame as a reset. Frames come out in ascending order, and the table
  // test compares them in that order.
  for (std::int64_t frame = 0; facts.sample > 0 && frame < facts.Stored(); ++frame) {
    const auto at =
        movie.begin() +
        static_cast<std::ptrdiff_t>(facts.data + static_cast<std::size_t>(frame) * facts.sample);
    if (std::all_of(at, at + static_cast<std::ptrdiff_t>(facts.sample),
                    [](std::uint8_t byte) { return byte == 0xFF; })) {
      resets.push_back(frame);
    }
  }
  return resets;
}

// The words of players 1, 3 and 4 for `frames` frames, frame 1 a reset.
FrameWords Pasted(std::int64_t frames) {
  // Words lie frame by frame, three to a frame, in player order. Players 2 and 5 are left out so
  // that a paste meets both movie players it has no words for and words whose player the movie
  // lacks. Callers pass at least 2 frames, since frame 1 is marked as a reset.
  FrameWords words;
  words.players = {true, false, true, true, false};
  words.frames = frames;
  for (std::int64_t frame = 0; frame < frames; ++frame) {
    for (std::uint16_t k = 0; k < 3; ++k) {
      // Each player and frame gets a different word, so a swapped or shifted one shows up: frame 0
      // holds 0x1080, 0x2080 and 0x3080, and frame 2 holds 0x10A0, 0x20A0 and 0x30A0.
      words.words.push_back(static_cast<std::uint16_t>(0x1000 * (k + 1) + frame * 0x10 + 0x80));
    }
  }
  words.resets = {1};
  return words;
}

// The samples `words` becomes in a movie of the players of `mask`.
Bytes SamplesOf(const FrameWords& words, std::uint8_t mask) {
  // The movie's mask decides the shape of the samples, and the words only fill it. For mask 0x03,
  // frame 0 of Pasted becomes the bytes 80 10 00 00: player 1's word, then a zero word for player
  // 2, while the words of players 3 and 4 are dropped.
  Bytes bytes;
  for (std::int64_t frame = 0; frame < words.frames; ++frame) {
    const bool reset =
        std::find(words.resets.begin(), words.resets.end(), frame) != words.resets.end();
    for (int player = 1; player <= 5; ++player) {
      if (SmvBuilder::SlotOf(mask, player) < 0) {
        continue;
      }
      std::uint16_t word = 0;
      if (words.players[static_cast<std::size_t>(player - 1)]) {
        // The position within a frame's words is the number of included players before this one.
        // For player 4 the flags before it are true, false, true, which gives index 2.
        const std::size_t index = static_cast<std::size_t>(
            std::count(words.players.begin(), words.players.begin() + player - 1, true));
        // The stride of 3 is the number of players Pasted includes, so this helper fits words of
        // that shape only.
        word = words.words[static_cast<std::size_t>(frame) * 3 + index];
      }
      // A reset fills the whole sample, including players without pasted words. If one word were
      // left at 0, the frame would no longer read as a reset in ResetFrames.
      if (reset) {
        word = 0xFFFF;
      }
      bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
      bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    }
  }
  return bytes;
}

// A movie of the table: built by SmvBuilder, or one of the recorded movies.
struct Subject {
  std::string name;
  // Shared: every case of the table holds its movie's bytes, and every test process builds the
  // table while the tests are registered.
  std::shared_ptr<const Bytes> bytes;
};

std::vector<Subject> Subjects() {
  std::vector<Subject> subjects;
  // The shapes mix versions with and without a sample count and cover one to five players. Mask
  // 0x12 leaves gaps between its players, so code that takes a player's number for its place in
  // the sample fails there.
  const struct {
    std::uint32_t version;
    std::uint8_t mask;
  } shapes[] = {{1, 0x01}, {4, 0x03}, {5, 0x07}, {1, 0x0F}, {4, 0x1F}, {5, 0x1F}, {1, 0x12}};
  for (const auto& shape : shapes) {
    SmvBuilder builder;
    // The resets sit where the edits cut: on the first and last frames, and on the neighbours 12
    // and 13, which one row parts by inserting at 13 and another thins by deleting 12.
    builder.Fill(SmvFill::kNoise)
        .Version(shape.version)
        .Mask(shape.mask)
        .Option(0x04)
        .FrameCount(40)
        .Reset(0)
        .Reset(12)
        .Reset(13)
        .Reset(40);
    if (shape.version != 1) {
      // The sample count of 38 deliberately differs from the 41 stored frames, so an edit that
      // recomputed it from the frames instead of moving it by the difference would not match the
      // image.
      builder.SampleCount(38).Ports(1, SmvBuilder::ControllersOf(shape.mask) > 2 ? 5 : 1);
    }
    subjects.push_back(
        {"v" + std::to_string(shape.version) + " players " + PlayerList(PlayersOf(shape.mask)),
         std::make_shared<const Bytes>(builder.Build())});
  }
  for (const RealMovie& real : RealMovies()) {
    subjects.push_back({real.Name(), std::make_shared<const Bytes>(real.bytes)});
  }
  return subjects;
}

enum class Edit { kDelete, kInsertBlank, kInsertWords };

// One edit of the table, placed by the movie's length: a frame given from its start, or from its
// end (counted back from the frame after the last).
struct Row {
  const char* name;
  Edit edit;
  std::int64_t from_end;  // -1: `frame` counts from the start
  // Ignored when `from_end` is 0 or more.
  std::int64_t frame;
  std::int64_t count;
};

// In a movie of 41 frames, a `from_end` of 3 with count 3 deletes frames 38 to 40, and a
// `from_end` of 0 inserts at 41, behind the last frame.
const Row kRows[] = {
    {"delete the first frames", Edit::kDelete, -1, 0, 3},
    {"delete frames with resets among them", Edit::kDelete, -1, 11, 4},
    {"delete the last frames", Edit::kDelete, 3, 0, 3},
    {"delete one frame", Edit::kDelete, -1, 12, 1},
    {"insert blank frames at the start", Edit::kInsertBlank, -1, 0, 5},
    {"insert blank frames between resets", Edit::kInsertBlank, -1, 13, 7},
    {"append blank frames", Edit::kInsertBlank, 0, 0, 2},
    {"insert words in the middle", Edit::kInsertWords, -1, 20, 4},
    {"append words", Edit::kInsertWords, 0, 0, 3},
};

struct Case {
  Subject subject;
  Row row;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case by name, not as
// a dump of its members.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.subject.name << ": " << c.row.name;
}

// The frame a row edits in a movie that stores `stored` frames.
std::int64_t FrameOf(const Row& row, std::int64_t stored) {
  // The result is negative when the movie is shorter than `from_end`: 1 stored frame and a
  // `from_end` of 3 give -2. Cases() leaves such rows out.
  return row.from_end < 0 ? row.frame : stored - row.from_end;
}

// Every row on every movie long enough for it (a recorded movie holds a single frame).
std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const Subject& subject : Subjects()) {
    const std::int64_t stored = FactsOf(*subject.bytes).Stored();
    for (const Row& row : kRows) {
      const std::int64_t frame = FrameOf(row, stored);
      // A delete must end within the stored frames, while an insert may also stand right behind
      // the last one. With a single stored frame, the inserts at frame 0 and the appends remain,
      // and each delete row is dropped.
      const bool fits =
          frame >= 0 && (row.edit == Edit::kDelete ? frame + row.count <= stored : frame <= stored);
      if (fits) {
        cases.push_back({subject, row});
      }
    }
  }
  return cases;
}

class FrameLengthTest : public HistoryFixture {
 protected:
  void OpenBytes(const Bytes& bytes) {
    // `expected` starts as the file's exact bytes, and the tests take their untouched original
    // from it.
    expected = bytes;
    path = Write(bytes);
    Open(path, (bytes[smv_at::kOption] & 0x04) == 0, false);
    ASSERT_TRUE(movie.open());
  }
  // The Undo and Redo of the last step give `before` and `after` again, byte for byte.
  void ExpectUndoRedo(const Bytes& before, const Bytes& after) {
    // The edit to be checked must be the latest step, and the file must hold `after`. The header
    // is compared as well as the file, since the open movie has to follow each rewrite and not
    // keep the counts of the file it replaced.
    ASSERT_TRUE(history->CanUndo());
    history->Undo();
    EXPECT_TRUE(SameImage(before, File())) << "Undo restores the file byte for byte";
    EXPECT_EQ(movie.header().FrameCount, FactsOf(before).frame_count);
    history->Redo();
    EXPECT_TRUE(SameImage(after, File())) << "Redo writes the edit again";
    EXPECT_EQ(movie.header().FrameCount, FactsOf(after).frame_count);
  }
};

class FrameLengthTableTest : public FrameLengthTest, public ::testing::WithParamInterface<Case> {};

TEST_P(FrameLengthTableTest, TheWholeFileIsTheSplicedImageAndUndoRedoGiveBothAgain) {
  const Case& c = GetParam();
  OpenBytes(*c.subject.bytes);
  const Bytes original = expected;
  const Facts facts = FactsOf(original);
  const std::int64_t frame = FrameOf(c.row, facts.Stored());
  const std::uint8_t mask = original[smv_at::kMask];
  FrameLengthResult result;
  Bytes image;
  std::vector<std::int64_t> resets;  // the resets the edited movie must hold, whole
  const std::vector<std::int64_t> before = ResetFrames(original);
  switch (c.row.edit) {
    case Edit::kDelete: {
      // Both ends of a range belong to it, hence the - 1: frame 11 with count 4 is the range 11 to
      // 14.
      const FrameRange range{frame, frame + c.row.count - 1};
      result = DeleteFrames(movie, range);
      image = Spliced(original, frame, c.row.count, {});
      EXPECT_EQ(history->UndoText(), "Undo " + texts::DeleteStep(range.first, range.last));
      // Resets inside the range vanish and those after it move down. Deleting 11 to 14 from resets
      // 0, 12, 13 and 40 leaves 0 and 36.
      for (const std::int64_t reset : before) {
        if (reset < range.first || reset > range.last) {
          resets.push_back(reset < range.first ? reset : reset - c.row.count);
        }
      }
      break;
    }
    case Edit::kInsertBlank:
      result = InsertBlankFrames(movie, frame, c.row.count);
      image = Spliced(original, frame, 0,
                      Bytes(static_cast<std::size_t>(c.row.count) * facts.sample, 0));
      EXPECT_EQ(history->UndoText(), "Undo " + texts::InsertBlankStep(c.row.count, frame));
      // A reset on the insertion frame itself moves up, because new frames go in before it.
      // Inserting 7 frames at 13 turns 0, 12, 13 and 40 into 0, 12, 20 and 47.
      for (const std::int64_t reset : before) {
        resets.push_back(reset < frame ? reset : reset + c.row.count);
      }
      break;
    case Edit::kInsertWords: {
      const FrameWords words = Pasted(c.row.count);
      result = InsertFrameWords(movie, frame, words, "Paste frames");
      image = Spliced(original, frame, 0, SamplesOf(words, mask));
      EXPECT_EQ(history->UndoText(), "Undo Paste frames");
      for (const std::int64_t reset : before) {
        resets.push_back(reset < frame ? reset : reset + c.row.count);
      }
      // Pasted marks its frame 1 as a reset, which lands one frame after the insertion point. It
      // is appended out of order here, so the list is sorted to match ResetFrames: inserting 4
      // frames at 20 gives 0, 12, 13, 21 and 44.
      resets.push_back(frame + 1);
      std::sort(resets.begin(), resets.end());
      break;
    }
  }
  ASSERT_TRUE(result.ok()) << static_cast<int>(result.kind);
  EXPECT_EQ(result.frame_count, facts.frame_count) << "the last frame before the edit";
  // The range has the same form for both kinds of edit, but a delete names frames by their old
  // numbers and an insert by the numbers the new frames receive.
  EXPECT_EQ(result.frames, (FrameRange{frame, frame + c.row.count - 1}));
  const Bytes edited = File();
  ASSERT_TRUE(SameImage(image, edited));
  EXPECT_EQ(ResetFrames(edited), resets) << "every reset sample stays whole, none is made";
  EXPECT_EQ(movie.header().FrameCount, FactsOf(image).frame_count) << "the movie is the new file";
  // The edit writes a second file and renames it over the movie, so a leftover would show up as
  // another name in the folder.
  EXPECT_EQ(NamesIn(dir.path()), std::set<std::string>{"movie.smv"});
  ExpectUndoRedo(original, edited);
  EXPECT_TRUE(prompts.AllShown());
}

INSTANTIATE_TEST_SUITE_P(Movies, FrameLengthTableTest, ::testing::ValuesIn(Cases()));

// A version 4 movie of players 1 and 2, frames 0 to 40, sample count 38.
SmvBuilder Movie4() {
  // The builder is returned unbuilt so that a test can still override a setting, as the one with
  // 4000 frames does. The reset at 7 lies inside the ranges other tests delete, so their Undo has
  // to bring a reset back as well.
  return SmvBuilder()
      .Fill(SmvFill::kNoise)
      .Version(4)
      .Mask(0x03)
      .Option(0x04)
      .FrameCount(40)
      .SampleCount(38)
      .Ports(1, 1)
      .Reset(7);
}

TEST_F(FrameLengthTest, RefusalsWriteNothingAndTheirMessagesNameTheLastFrame) {
  OpenBuilt(Movie4());
  using Kind = FrameLengthResult::Kind;
  // The rows also fix which refusal wins. A negative frame is invalid even with a count of 0,
  // while a count of 0 at a valid frame is merely nothing to write. In the row for 2^31 - 1,
  // inserting 2147483608 frames after 41 would make the last frame 2147483648, one more than the
  // signed field can hold.
  const struct {
    const char* name;
    std::function<FrameLengthResult()> edit;
    Kind kind;
    LengthEdit which;
    std::string message;  // empty: none is told
  } rows[] = {
      {"a delete past the last frame",
       [&] {
         // Frames 39 and 40 exist and 41 does not: the delete is refused as a whole, not shortened
         // to the frames that are there.
         return DeleteFrames(movie, {39, 41});
       },
       Kind::kBeyondMovie, LengthEdit::kDelete,
       "The movie's last frame is frame 40: frames past it cannot be deleted. Nothing was "
       "written."},
      {"a delete wholly past it",
       [&] {
         return DeleteFrames(movie, {100, 200});
       },
       Kind::kBeyondMovie, LengthEdit::kDelete, texts::DeleteBeyondText(40)},
      {"a delete from a negative frame",
       [&] {
         return DeleteFrames(movie, {-1, 3});
       },
       Kind::kInvalidRange, LengthEdit::kDelete, texts::kInvalidFramesText},
      {"a delete whose end comes first",
       [&] {
         // This range counts 0 frames, yet it is reported as invalid and not as nothing to write.
         return DeleteFrames(movie, {5, 4});
       },
       Kind::kInvalidRange, LengthEdit::kDelete, texts::kInvalidFramesText},
      {"an insert two past the last frame", [&] { return InsertBlankFrames(movie, 42, 1); },
       Kind::kBeyondMovie, LengthEdit::kInsert,
       "The movie's last frame is frame 40: frames can be inserted before frames 0 to 41 (41 "
       "adds them after the last). Nothing was written."},
      {"an insert at a negative frame", [&] { return InsertBlankFrames(movie, -1, 1); },
       Kind::kInvalidRange, LengthEdit::kInsert, texts::kInvalidFramesText},
      {"a negative count", [&] { return InsertBlankFrames(movie, 0, -3); }, Kind::kInvalidRange,
       LengthEdit::kInsert, texts::kInvalidFramesText},
      {"no count at the lowest frame number",
       [&] { return InsertBlankFrames(movie, std::numeric_limits<std::int64_t>::min(), 0); },
       Kind::kInvalidRange, LengthEdit::kInsert, texts::kInvalidFramesText},
      {"a count of 0", [&] { return InsertBlankFrames(movie, 3, 0); }, Kind::kNothingToWrite,
       LengthEdit::kInsert, ""},
      {"no words", [&] { return InsertFrameWords(movie, 3, FrameWords{}, "Paste frames"); },
       Kind::kNothingToWrite, LengthEdit::kInsert, ""},
      {"words past the last frame",
       [&] { return InsertFrameWords(movie, 99, Pasted(2), "Splice"); }, Kind::kBeyondMovie,
       LengthEdit::kInsert, texts::InsertBeyondText(40)},
      {"a frame count past 2^31 - 1",
       [&] { return InsertBlankFrames(movie, 41, std::int64_t{2147483648} - 40); }, Kind::kTooLarge,
       LengthEdit::kInsert, texts::kTooLargeText},
      {"a count past every movie",
       [&] { return InsertBlankFrames(movie, 0, std::numeric_limits<std::int64_t>::max()); },
       Kind::kTooLarge, LengthEdit::kInsert, texts::kTooLargeText},
      {"a sample count below 0",
       [&] {
         // 39 frames would go from a sample count of 38, leaving -1, although 2 frames would
         // remain. The frame count alone would allow this delete.
         return DeleteFrames(movie, {0, 38});
       },
       Kind::kTooLarge, LengthEdit::kDelete, texts::kTooLargeText},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const FrameLengthResult result = row.edit();
    EXPECT_EQ(result.kind, row.kind);
    EXPECT_EQ(result.frame_count, 40);
    // The prompt has to be announced before the result is told. Rows with an empty message
    // announce none, and the telling call must then return false.
    if (!row.message.empty()) {
      prompts.ExpectTell(row.kind == Kind::kInvalidRange ? movie_texts::kInvalidEntryTitle
                                                         : texts::kInvalidRangeTitle,
                         row.message);
    }
    EXPECT_EQ(TellFrameLengthResult(result, row.which, path, commands, prompts),
              !row.message.empty());
    EXPECT_TRUE(FileAsExpected()) << "nothing was written";
    EXPECT_FALSE(history->CanUndo());
  }
  EXPECT_TRUE(prompts.AllShown());
  // An insert of no frames names none, wherever it was asked for.
  for (const std::int64_t at :
       {std::numeric_limits<std::int64_t>::min(), std::int64_t{-1}, std::int64_t{0}}) {
    // The lowest 64-bit number has no number before it, so an empty range there cannot be written
    // as ending one frame before its start. Its count must still come out as 0.
    EXPECT_EQ(InsertBlankFrames(movie, at, 0).frames.Count(), 0) << at;
    EXPECT_EQ(InsertFrameWords(movie, at, FrameWords{}, "Paste frames").frames.Count(), 0) << at;
  }
  // One frame fewer than the refused delete: the sample count goes from 38 to exactly 0, and the 3
  // remaining frames give a frame count of 2.
  EXPECT_EQ(DeleteFrames(movie, {0, 37}).kind, Kind::kWritten) << "the sample count reaches 0";
  EXPECT_EQ(GetLe(File(), smv_at::kSampleCount, 4), 0u);
  EXPECT_EQ(GetLe(File(), smv_at::kFrameCount, 4), 2u);
}

TEST_F(FrameLengthTest, AMovieWithoutFramesGetsThemAtFrame0AndLosesThemAgain) {
  // Both values mean no frames, but -5 also shows whether Undo restores the old field itself or
  // just some value that means empty.
  for (const std::int32_t stored : {-1, -5}) {
    SCOPED_TRACE(stored);
    OpenBuilt(SmvBuilder().Fill(SmvFill::kNoise).Mask(0x05).Option(0x04).FrameCount(stored));
    const Bytes original = expected;
    // With nothing stored, frame 0 is both the start and the place after the last frame, so it is
    // the one valid position and 1 is already past it.
    EXPECT_EQ(InsertBlankFrames(movie, 1, 1).kind, FrameLengthResult::Kind::kBeyondMovie);
    ASSERT_TRUE(InsertBlankFrames(movie, 0, 6).ok());
    Bytes image = original;
    // Mask 0x05 has two controllers, so 6 blank frames are 6 samples of 4 zero bytes.
    image.insert(image.end(), 6 * 4, 0);
    PutLe(image, smv_at::kFrameCount, 5, 4);
    const Bytes inserted = File();
    EXPECT_TRUE(SameImage(image, inserted)) << "FrameCount becomes count - 1";
    ASSERT_TRUE(DeleteFrames(movie, {0, 5}).ok());
    // Deleting every frame writes -1 even where the movie began with -5. The -5 returns with the
    // second Undo, which takes back the insert.
    PutLe(image, smv_at::kFrameCount, static_cast<std::uint32_t>(-1), 4);
    image.resize(original.size());
    EXPECT_TRUE(SameImage(image, File())) << "deleting every frame leaves frame count -1";
    history->Undo();
    EXPECT_TRUE(SameImage(inserted, File()));
    history->Undo();
    EXPECT_TRUE(SameImage(original, File())) << "the old negative count comes back";
    commands.Close();
  }
}

TEST_F(FrameLengthTest, StepsAroundAnEditStayAndAreReplayedOnTheLayoutTheyWereWrittenOn) {
  OpenBuilt(Movie4());
  const Bytes original = expected;
  grid.SetChecked(2, false);
  Draw(1, {6});
  Insert("30", "3");
  const Bytes first = File();
  // Eight frames go, 2 to 9, with the reset at 7 among them. What the Insert wrote at 30 to 32 now
  // lies at 22 to 24.
  ASSERT_TRUE(DeleteFrames(movie, {2, 9}).ok());
  const Bytes deleted = File();
  EXPECT_TRUE(SameImage(Spliced(first, 2, 8, {}), deleted)) << "the Insert's words moved down";
  // The frames the Insert wrote are now 22 to 24; another Insert writes where the file holds them.
  EXPECT_EQ(SmvBuilder::WordAt(deleted, 22, 0), 0x0080);
  // This second Insert overwrites frame 22, which already holds a word from the first one. The two
  // steps thus share bytes but know them by different frame numbers, 30 and 22.
  Draw(1, {7});
  Insert("22", "1");
  const Bytes second = File();
  EXPECT_NE(SmvBuilder::WordAt(second, 22, 0), 0x0080) << "the second picture went in";
  // Inserting at the front moves every frame up by 2. It has to be undone before the second
  // Insert, or that step's frame 22 would point at other samples.
  ASSERT_TRUE(InsertBlankFrames(movie, 0, 2).ok());
  history->Undo();
  EXPECT_TRUE(SameImage(second, File()));
  history->Undo();
  EXPECT_TRUE(SameImage(deleted, File()));
  history->Undo();
  EXPECT_TRUE(SameImage(first, File())) << "the deleted bytes, a reset among them, are back";
  history->Undo();
  EXPECT_TRUE(SameImage(original, File()));
  EXPECT_FALSE(history->CanUndo());
  // Three of the four steps are redone: the first Insert, the delete and the second Insert. The
  // blank frames stay undone, so the file equals `second`.
  for (int redo = 0; redo < 3; ++redo) {
    history->Redo();
  }
  EXPECT_TRUE(SameImage(second, File()));
}

TEST_F(FrameLengthTest, AnEditTooBigToKeepGoesAloneAndTheStepsWhoseBytesItMovedRefuseUndo) {
  // Room for the Inserts' words and for blank frames, not for 3000 deleted samples (12,000 bytes).
  constexpr std::size_t kBound = 8000;
  const SmvBuilder longer = Movie4().FrameCount(4000).SampleCount(4000);
  UseBound(kBound);
  OpenBuilt(longer);
  grid.SetChecked(2, false);
  Draw(1, {6});
  Insert("2", "1");     // before the deleted frames: stays undoable
  Insert("3500", "1");  // after them: its bytes moved
  const Bytes inserted = File();
  // 3000 samples of 4 bytes exceed the bound of 8000, so the delete is carried out but its bytes
  // are not kept for Undo. The frame once numbered 3500 is now 500.
  ASSERT_TRUE(DeleteFrames(movie, {5, 3004}).ok());
  const Bytes deleted = File();
  EXPECT_TRUE(SameImage(Spliced(inserted, 5, 3000, {}), deleted));
  EXPECT_EQ(history->UndoText(), "Undo (Delete frames 5-3004 was too big to keep)");
  // Undoing the Insert at 3500 would write its old word over a different frame, so a message is
  // expected in place of a write. The Insert at frame 2 is lost with it, though its own bytes
  // never moved.
  prompts.ExpectTell(movie_texts::kChangedTitle,
                     history_texts::ChangedByDroppedText("frame 3500", "Insert frames 3500-3500",
                                                         "Delete frames 5-3004"));
  history->Undo();
  EXPECT_TRUE(SameImage(deleted, File())) << "nothing is written into the frames that moved";
  EXPECT_FALSE(history->CanUndo()) << "that step and the ones before it go";
  commands.Close();

  // A step before the dropped one that wrote only frames before it is undone.
  UseBound(kBound);
  OpenBuilt(longer);
  grid.SetChecked(2, false);
  Insert("2", "1");
  ASSERT_TRUE(DeleteFrames(movie, {5, 3004}).ok());
  Bytes image = File();
  history->Undo();
  // Frame 2 lies before the cut, so its offset in the built movie still holds in the shortened
  // file. The image is the file after the delete with just that word put back from `expected`.
  PutLe(image, built.WordOffset(2, 0), SmvBuilder::WordAt(expected, 2, 0), 2);
  EXPECT_TRUE(SameImage(image, File()));
  // Blank frames keep nothing but their number: a run of any length is one small step.
  ASSERT_TRUE(InsertBlankFrames(movie, 3, 100000).ok());
  EXPECT_EQ(history->UndoText(), "Undo " + texts::InsertBlankStep(100000, 3));
  EXPECT_LT(history->kept_bytes(), kBound);
  history->Undo();
  EXPECT_TRUE(SameImage(image, File()));
  EXPECT_TRUE(prompts.AllShown());
}

TEST_F(FrameLengthTest, AnotherProgramsChangeRefusesTheEditAndLeavesTheirBytes) {
  OpenBuilt(Movie4());
  // While the new file is written, another program writes a word of the movie.
  const std::size_t word = built.WordOffset(30, 1);
  // The hook runs after the second write, while the edit is still building its new file. A rename
  // at the end without another look at the old movie would silently discard the other program's
  // word.
  files.After(FsOp::kWrite, 2, [&] {
    const Bytes theirs{0x5A, 0xA5};
    Bytes now = ReadFileBytes(path);
    std::copy(theirs.begin(), theirs.end(), now.begin() + static_cast<std::ptrdiff_t>(word));
    // Through the same inode, as a program that has it open would.
    FILE* file = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    std::fseek(file, static_cast<long>(word), SEEK_SET);
    std::fwrite(theirs.data(), 1, theirs.size(), file);
    std::fclose(file);
  });
  const FrameLengthResult result = InsertBlankFrames(movie, 3, 2);
  EXPECT_EQ(result.kind, FrameLengthResult::Kind::kChanged);
  // The bytes 5A A5 read low byte first as 0xA55A. The refused edit must leave them in place,
  // since they are now part of the movie.
  PutLe(expected, word, 0xA55A, 2);
  EXPECT_TRUE(FileAsExpected());
  EXPECT_EQ(NamesIn(dir.path()), std::set<std::string>{"movie.smv"});
  EXPECT_FALSE(history->CanUndo());

  // A header changed between the check and the lock: the frames may lie elsewhere.
  files.After(FsOp::kLock, 1, [&] {
    Bytes now = ReadFileBytes(path);
    FILE* file = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    std::fseek(file, static_cast<long>(smv_at::kFrameCount), SEEK_SET);
    // One byte is enough: the frame count 40 has zeros in its upper bytes, so changing the lowest
    // gives 39. The file's size stays the same, and the header is what gives the change away.
    const std::uint8_t fewer = 39;
    std::fwrite(&fewer, 1, 1, file);
    std::fclose(file);
  });
  EXPECT_EQ(DeleteFrames(movie, {0, 0}).kind, FrameLengthResult::Kind::kChanged);
  PutLe(expected, smv_at::kFrameCount, 39, 4);
  EXPECT_TRUE(FileAsExpected());
}

// What a fault leaves.
enum class Outcome { kReadFailed, kWriteFailed, kGone, kReopenFailed, kWritten };

struct Fault {
  const char* name;
  FsOp op;
  int nth;  // counted from the edit's first look at the movie's name
  int os_error;
  Outcome outcome;
};

// System calls of an edit after its first look at the name, in the order it makes them.
const Fault kFaults[] = {
    {"creating the new file", FsOp::kOpen, 1, EACCES, Outcome::kWriteFailed},
    {"writing its first bytes", FsOp::kWrite, 1, ENOSPC, Outcome::kWriteFailed},
    {"writing the second piece (the frames moved, or those inserted)", FsOp::kWrite, 2, EIO,
     Outcome::kWriteFailed},
    {"reading the movie", FsOp::kRead, 1, EIO, Outcome::kReadFailed},
    {"making it durable", FsOp::kSync, 1, EIO, Outcome::kWriteFailed},
    {"the look at the movie's name", FsOp::kIdentity, 1, EIO, Outcome::kGone},
    {"linking the unnamed file", FsOp::kLink, 1, EIO, Outcome::kWriteFailed},
    {"the rename", FsOp::kRename, 1, EIO, Outcome::kWriteFailed},
    {"the folder's sync", FsOp::kSyncFolder, 1, EIO, Outcome::kWritten},
    {"opening the new one", FsOp::kOpen, 2, EACCES, Outcome::kReopenFailed},
};

TEST_F(FrameLengthTest, AFaultAtASystemCallLeavesTheOldFileOrTheNewOneWhole) {
  for (const Edit edit : {Edit::kDelete, Edit::kInsertWords}) {
    for (const Fault& fault : kFaults) {
      SCOPED_TRACE(std::string(edit == Edit::kDelete ? "delete, " : "insert, ") + fault.name);
      OpenBuilt(Movie4());
      const Bytes original = expected;
      const Bytes image = edit == Edit::kDelete
                              ? Spliced(original, 6, 3, {})
                              : Spliced(original, 6, 0, SamplesOf(Pasted(2), 0x03));
      int base = 0;
      // The fault is armed when the edit first looks at the movie's name. Calls made earlier, such
      // as those that opened the movie, are recorded in `base` so that `nth` counts from that
      // point.
      files.After(FsOp::kKind, 1, [&] {
        base = files.Count(fault.op);
        files.FailNth(fault.op, fault.nth, fault.os_error);
      });
      const FrameLengthResult result = edit == Edit::kDelete
                                           ? DeleteFrames(movie, {6, 8})
                                           : InsertFrameWords(movie, 6, Pasted(2), "Splice");
      // Without this check a row would pass untested if the edit stopped making the call it names.
      EXPECT_GE(files.Count(fault.op) - base, fault.nth) << "the call the row names was made";
      // Faults are cleared before the file and folder are examined, so that these checks and the
      // next round run undisturbed.
      files.Heal();
      const int error = io::FileErrorFromOs(fault.os_error, true);
      switch (fault.outcome) {
        case Outcome::kReadFailed:
          EXPECT_EQ(result.kind, FrameLengthResult::Kind::kReadFailed);
          EXPECT_EQ(result.error, error);
          break;
        case Outcome::kWriteFailed:
          EXPECT_EQ(result.kind, FrameLengthResult::Kind::kWriteFailed);
          EXPECT_EQ(result.error, error);
          break;
        case Outcome::kGone:
          EXPECT_EQ(result.kind, FrameLengthResult::Kind::kReplaced);
          break;
        case Outcome::kReopenFailed:
          // The rename has already happened here, so the movie on disk is the new one although the
          // edit reports a failure. The movie is left closed, and no Undo step exists.
          EXPECT_EQ(result.kind, FrameLengthResult::Kind::kReopenFailed);
          EXPECT_FALSE(movie.open());
          break;
        case Outcome::kWritten:
          // By the time the folder is synced the new file is in place, so a failure there still
          // counts as a written edit and can be undone.
          EXPECT_TRUE(result.ok());
          break;
      }
      // The rename is the dividing line: faults up to and including it leave the old bytes, and
      // faults after it leave the new ones.
      const bool written =
          fault.outcome == Outcome::kWritten || fault.outcome == Outcome::kReopenFailed;
      EXPECT_TRUE(SameImage(written ? image : original, File()))
          << "the movie is whole: the old file or the new one";
      EXPECT_EQ(NamesIn(dir.path()), std::set<std::string>{"movie.smv"})
          << "nothing new is left in the folder";
      EXPECT_EQ(history->CanUndo(), fault.outcome == Outcome::kWritten);
      commands.Close();
    }
  }
}

TEST_F(FrameLengthTest, AFaultDuringUndoKeepsTheStepAndTheFileWhole) {
  OpenBuilt(Movie4());
  const Bytes original = expected;
  ASSERT_TRUE(DeleteFrames(movie, {6, 8}).ok());
  const Bytes deleted = File();
  // Undoing a delete also writes a whole new file, so it passes through the same calls as an edit.
  // The second write fails, before the new file can replace the movie.
  files.After(FsOp::kKind, 1, [&] { files.FailNth(FsOp::kWrite, 2, ENOSPC); });
  prompts.ExpectTell(movie_texts::kFileIoErrorTitle,
                     movie_texts::WriteErrorText(io::FileErrorFromOs(ENOSPC, true)));
  history->Undo();
  files.Heal();
  EXPECT_TRUE(SameImage(deleted, File()));
  EXPECT_EQ(NamesIn(dir.path()), std::set<std::string>{"movie.smv"});
  // The failed Undo must not use up its step: the deleted samples exist nowhere else once the file
  // has been rewritten.
  ASSERT_TRUE(history->CanUndo());
  history->Undo();
  EXPECT_TRUE(SameImage(original, File())) << "tried again, the Undo goes through";
  EXPECT_TRUE(prompts.AllShown());
}

}  // namespace
}  // namespace padloom::testing
