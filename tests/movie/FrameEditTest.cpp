// Edits of frames in place (pasted frames, a splice, one button) on copies of the recorded movies
// and on built movies of versions 1, 4 and 5 with one to five controllers and console resets:
// each edit, then the whole file against an image the test builds by its own reading of the
// layout, then Undo and Redo byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "HistoryFixture.h"
#include "grid/ControllerWord.h"
#include "io/ChannelNumbers.h"
#include "io/FileError.h"
#include "movie/ButtonEdit.h"
#include "movie/FrameEditTexts.h"
#include "movie/FrameLengthEdit.h"
#include "movie/FrameOverwrite.h"
#include "movie/FrameWordsRead.h"
#include "movie/Splice.h"
#include "support/ChangingWords.h"
#include "support/RealMovies.h"
#include "view/CompareCommand.h"
#include "view/FramesText.h"

namespace padloom::testing {
namespace {

// Where a movie's input lies, by the fixtures' own reading of its header.
struct Input {
  std::size_t data = 0;
  std::uint8_t mask = 0;
  int count = 0;
  std::int64_t frames = 0;  // stored: the frame count plus one
  explicit Input(const Bytes& file)
      : data(GetLe(file, smv_at::kDataOffset, 4)),
        mask(static_cast<std::uint8_t>(file.at(smv_at::kMask) & 0x1F)),
        count(SmvBuilder::ControllersOf(mask)),
        frames(static_cast<std::int32_t>(GetLe(file, smv_at::kFrameCount, 4)) + 1) {}
  std::size_t Sample() const { return 2 * static_cast<std::size_t>(count); }
  std::size_t At(std::int64_t frame) const {
    return data + static_cast<std::size_t>(frame) * Sample();
  }
  bool Holds(int player) const { return SmvBuilder::SlotOf(mask, player) >= 0; }
  bool IsReset(const Bytes& file, std::int64_t frame) const {
    return std::all_of(file.begin() + static_cast<std::ptrdiff_t>(At(frame)),
                       file.begin() + static_cast<std::ptrdiff_t>(At(frame) + Sample()),
                       [](std::uint8_t byte) { return byte == 0xFF; });
  }
  std::uint16_t Word(const Bytes& file, std::int64_t frame, int player) const {
    return static_cast<std::uint16_t>(
        GetLe(file, At(frame) + 2 * static_cast<std::size_t>(SmvBuilder::SlotOf(mask, player)), 2));
  }
  void Put(Bytes& file, std::int64_t frame, int player, std::uint16_t word) const {
    PutLe(file, At(frame) + 2 * static_cast<std::size_t>(SmvBuilder::SlotOf(mask, player)), word,
          2);
  }
};

// A run of frames as the test means it: a word for each player and frame, and resets.
struct FrameRun {
  std::vector<int> players;  // ascending
  std::int64_t frames = 0;
  std::function<std::uint16_t(int player, std::int64_t frame)> word;
  std::set<std::int64_t> resets;
};

FrameWords WordsOf(const FrameRun& run) {
  FrameWords words;
  for (int player : run.players) {
    words.players[static_cast<std::size_t>(player - 1)] = true;
  }
  words.frames = run.frames;
  for (std::int64_t frame = 0; frame < run.frames; ++frame) {
    for (int player : run.players) {
      // A reset frame's words mean nothing: not 0xFFFF here, so that the writer must make it.
      words.words.push_back(run.resets.count(frame) != 0 ? 0x1234 : run.word(player, frame));
    }
  }
  words.resets.assign(run.resets.begin(), run.resets.end());
  return words;
}

// The image of `file` once `run` is written over its frames from `at`, by the rules the users
// asked for: the players both hold get the run's words, the others keep theirs; a reset of the
// run is a whole reset; a reset of the movie that gets words goes whole, its other words 0.
Bytes Overwritten(Bytes file, const Input& input, std::int64_t at, const FrameRun& run) {
  for (std::int64_t frame = 0; frame < run.frames; ++frame) {
    const std::size_t sample = input.At(at + frame);
    if (run.resets.count(frame) != 0) {
      std::fill_n(file.begin() + static_cast<std::ptrdiff_t>(sample), input.Sample(), 0xFF);
      continue;
    }
    const bool any = std::any_of(run.players.begin(), run.players.end(),
                                 [&](int player) { return input.Holds(player); });
    if (any && input.IsReset(file, at + frame)) {
      std::fill_n(file.begin() + static_cast<std::ptrdiff_t>(sample), input.Sample(), 0x00);
    }
    for (int player : run.players) {
      if (input.Holds(player)) {
        input.Put(file, at + frame, player, run.word(player, frame));
      }
    }
  }
  return file;
}

// The image of `file` once `run` is inserted before frame `at`: the new samples hold the run's
// words for the players both hold and 0 for the others, a reset of the run whole; the frame count
// (and for versions 4 and 5 the sample count) grow by the run's frames.
Bytes Inserted(const Bytes& file, const Input& input, std::int64_t at, const FrameRun& run) {
  Bytes samples(static_cast<std::size_t>(run.frames) * input.Sample(), 0);
  for (std::int64_t frame = 0; frame < run.frames; ++frame) {
    const std::size_t sample = static_cast<std::size_t>(frame) * input.Sample();
    if (run.resets.count(frame) != 0) {
      std::fill_n(samples.begin() + static_cast<std::ptrdiff_t>(sample), input.Sample(), 0xFF);
      continue;
    }
    for (int player : run.players) {
      if (input.Holds(player)) {
        PutLe(samples,
              sample + 2 * static_cast<std::size_t>(SmvBuilder::SlotOf(input.mask, player)),
              run.word(player, frame), 2);
      }
    }
  }
  Bytes image(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(input.At(at)));
  image.insert(image.end(), samples.begin(), samples.end());
  image.insert(image.end(), file.begin() + static_cast<std::ptrdiff_t>(input.At(at)), file.end());
  const auto grown = [&](std::size_t field) {
    PutLe(image, field, static_cast<std::uint32_t>(GetLe(file, field, 4) + run.frames), 4);
  };
  grown(smv_at::kFrameCount);
  const std::uint32_t version = GetLe(file, smv_at::kVersion, 4);
  if (version == 4 || version == 5) {
    grown(smv_at::kSampleCount);
  }
  return image;
}

struct Source {
  std::string name;
  Bytes bytes;
};

// Words that differ from frame to frame and player to player, with resets among them.
SmvBuilder BuiltWithResets(std::uint32_t version, std::uint8_t mask, std::int32_t frame_count) {
  SmvBuilder movie;
  movie.Version(version).Mask(mask).FrameCount(frame_count).Reset(3).Reset(9).Reset(10);
  if (version != 1) {
    movie.SampleCount(static_cast<std::uint32_t>(frame_count)).Ports(1, 1);
  }
  return movie;
}

std::vector<Source> Sources() {
  std::vector<Source> movies;
  for (const RealMovie& real : RealMovies()) {
    movies.push_back({real.Name(), real.bytes});
  }
  movies.push_back({"built v1, player 1", BuiltWithResets(1, 0x01, 30).Build()});
  movies.push_back({"built v1, players 1-5", BuiltWithResets(1, 0x1F, 40).Build()});
  movies.push_back({"built v4, players 1, 2", BuiltWithResets(4, 0x03, 25).Build()});
  movies.push_back({"built v4, players 2, 3, 5", BuiltWithResets(4, 0x16, 33).Build()});
  movies.push_back({"built v5, players 1-4", BuiltWithResets(5, 0x0F, 28).Build()});
  movies.push_back({"built v5, players 1, 3, 5", BuiltWithResets(5, 0x15, 31).Build()});
  return movies;
}

// The other movie of the splices: players 1, 2, 4 and 5, a reset at its frame 4.
SmvBuilder OtherMovie() {
  return SmvBuilder()
      .Version(5)
      .Mask(0x1B)
      .FrameCount(60)
      .SampleCount(60)
      .Ports(1, 1)
      .PlayerWords([](std::int64_t frame, int player) { return Changing(player, frame + 100); })
      .Reset(4);
}

std::vector<int> PlayersOf(const Input& input) {
  std::vector<int> players;
  for (int player = 1; player <= kPlayers; ++player) {
    if (input.Holds(player)) {
      players.push_back(player);
    }
  }
  return players;
}

class FrameEditTest : public HistoryFixture {
 protected:
  // Opens a copy of `bytes`, saying No to the option question where it comes.
  void OpenCopy(const Bytes& bytes) {
    expected = bytes;
    path = Write(bytes);
    Open(path, (bytes[smv_at::kOption] & 0x04) == 0, false);
    ASSERT_TRUE(movie.open());
  }
  // The file is `edited`; Undo gives `original` back and Redo `edited`, byte for byte.
  void ExpectUndoRedo(const Bytes& original, const Bytes& edited, const std::string& step) {
    EXPECT_TRUE(SameImage(edited, File())) << "after the edit";
    if (edited == original) {
      EXPECT_FALSE(history->CanUndo()) << "an edit that changed no byte keeps no step";
      return;
    }
    ASSERT_TRUE(history->CanUndo());
    EXPECT_EQ(history->UndoText(), "Undo " + step);
    history->Undo();
    EXPECT_TRUE(SameImage(original, File())) << "after Undo";
    EXPECT_FALSE(history->CanUndo()) << "the edit is one step";
    history->Redo();
    EXPECT_TRUE(SameImage(edited, File())) << "after Redo";
  }
};

TEST_F(FrameEditTest, EveryEditWritesWhatItMustAndUndoAndRedoGiveTheFilesBack) {
  const Bytes other_bytes = OtherMovie().Build();
  const std::string other_path = Write(other_bytes, "other.smv");
  for (const Source& source : Sources()) {
    const Input input(source.bytes);
    const std::int64_t frames = input.frames;
    const std::vector<int> players = PlayersOf(input);
    // Over the built movies' resets at 9 and 10 where the movie is long enough.
    const std::int64_t at = std::min<std::int64_t>(8, frames - 1);
    const std::int64_t length = std::min<std::int64_t>(6, frames - at);
    // Copied from frames whose input differs from the frames pasted over, where there are some.
    std::int64_t copied_from = 0;
    const auto span = [&](std::int64_t frame) {
      return Bytes(source.bytes.begin() + static_cast<std::ptrdiff_t>(input.At(frame)),
                   source.bytes.begin() + static_cast<std::ptrdiff_t>(input.At(frame + length)));
    };
    while (copied_from + length < frames && span(copied_from) == span(at)) {
      ++copied_from;
    }

    {
      SCOPED_TRACE(source.name + ": copy and paste within the movie");
      OpenCopy(source.bytes);
      FrameWords read;
      ASSERT_EQ(ReadFrameWords(movie, {copied_from, copied_from + length - 1}, &read), 0);
      const std::string text = FramesText(read, copied_from);
      const FramesTextReading pasted = ParseFramesText(text, movie.layout().players);
      ASSERT_TRUE(pasted.ok()) << pasted.line << ": " << pasted.why;
      EXPECT_EQ(pasted.words, read) << "the text gives the frames back";
      const std::string step = frame_edit_texts::PasteStep(at, at + length - 1);
      ASSERT_TRUE(OverwriteFrames(movie, at, pasted.words, step).ok());
      // Every sample of the copied frames, resets and all, in place of the pasted-over ones.
      Bytes edited = source.bytes;
      std::copy_n(source.bytes.begin() + static_cast<std::ptrdiff_t>(input.At(copied_from)),
                  static_cast<std::size_t>(length) * input.Sample(),
                  edited.begin() + static_cast<std::ptrdiff_t>(input.At(at)));
      ExpectUndoRedo(source.bytes, edited, step);
      commands.Close();
    }
    {
      SCOPED_TRACE(source.name + ": a run of fewer players, with resets, written over");
      OpenCopy(source.bytes);
      FrameRun run;
      // All the movie's players but its last when it holds more than one, and player 4 always.
      run.players = players;
      if (run.players.size() > 1) {
        run.players.pop_back();
      }
      if (!input.Holds(4)) {
        run.players.push_back(4);
        std::sort(run.players.begin(), run.players.end());
      }
      run.frames = length;
      run.word = Changing;
      if (length > 1) {
        run.resets = {length - 1};
      }
      const std::string step = frame_edit_texts::PasteStep(at, at + length - 1);
      ASSERT_TRUE(OverwriteFrames(movie, at, WordsOf(run), step).ok());
      ExpectUndoRedo(source.bytes, Overwritten(source.bytes, input, at, run), step);
      commands.Close();
    }
    {
      SCOPED_TRACE(source.name + ": a splice from a movie of players 1, 2, 4 and 5");
      OpenCopy(source.bytes);
      Movie other(channels, io::kSpliceChannel);
      ASSERT_FALSE(OpenToCompare(other, other_path).has_value());
      const FrameRange from{2, 2 + length - 1};
      const SpliceResult result = Splice(movie, other, from, at);
      const bool shared = input.Holds(1) || input.Holds(2) || input.Holds(4) || input.Holds(5);
      if (!shared) {
        EXPECT_EQ(result.kind, SpliceResult::Kind::kNoCommonPlayer);
        EXPECT_TRUE(SameImage(source.bytes, File()));
      } else {
        ASSERT_TRUE(result.ok()) << static_cast<int>(result.kind);
        const Input other_input(other_bytes);
        FrameRun run;
        run.players = {1, 2, 4, 5};
        run.frames = length;
        run.word = [&](int player, std::int64_t frame) {
          return other_input.Word(other_bytes, from.first + frame, player);
        };
        for (std::int64_t frame = 0; frame < length; ++frame) {
          if (other_input.IsReset(other_bytes, from.first + frame)) {
            run.resets.insert(frame);
          }
        }
        ExpectUndoRedo(source.bytes, Overwritten(source.bytes, input, at, run),
                       frame_edit_texts::SpliceStep(at, at + length - 1));
      }
      EXPECT_EQ(other.Close(), 0);
      EXPECT_TRUE(SameImage(other_bytes, ReadFileBytes(other_path))) << "the other stays";
      commands.Close();
    }
    {
      SCOPED_TRACE(source.name + ": copied frames pasted in before a frame (Paste Insert)");
      OpenCopy(source.bytes);
      FrameWords read;
      ASSERT_EQ(ReadFrameWords(movie, {copied_from, copied_from + length - 1}, &read), 0);
      const FramesTextReading pasted =
          ParseFramesText(FramesText(read, copied_from), movie.layout().players);
      ASSERT_TRUE(pasted.ok());
      const std::string step = frame_edit_texts::PasteStep(at, at + length - 1);
      ASSERT_TRUE(InsertFrameWords(movie, at, pasted.words, step).ok());
      FrameRun run;
      run.players = players;
      run.frames = length;
      run.word = [&](int player, std::int64_t frame) {
        return input.Word(source.bytes, copied_from + frame, player);
      };
      for (std::int64_t frame = 0; frame < length; ++frame) {
        if (input.IsReset(source.bytes, copied_from + frame)) {
          run.resets.insert(frame);
        }
      }
      ExpectUndoRedo(source.bytes, Inserted(source.bytes, input, at, run), step);
      commands.Close();
    }
    {
      SCOPED_TRACE(source.name + ": a splice inserted before a frame");
      OpenCopy(source.bytes);
      Movie other(channels, io::kSpliceChannel);
      ASSERT_FALSE(OpenToCompare(other, other_path).has_value());
      const FrameRange from{2, 2 + length - 1};
      const SpliceResult result = Splice(movie, other, from, at, true);
      if (result.kind != SpliceResult::Kind::kNoCommonPlayer) {
        ASSERT_TRUE(result.ok()) << static_cast<int>(result.inserted.kind);
        const Input other_input(other_bytes);
        FrameRun run;
        run.players = {1, 2, 4, 5};
        run.frames = length;
        run.word = [&](int player, std::int64_t frame) {
          return other_input.Word(other_bytes, from.first + frame, player);
        };
        for (std::int64_t frame = 0; frame < length; ++frame) {
          if (other_input.IsReset(other_bytes, from.first + frame)) {
            run.resets.insert(frame);
          }
        }
        ExpectUndoRedo(source.bytes, Inserted(source.bytes, input, at, run),
                       frame_edit_texts::SpliceStep(at, at + length - 1));
      }
      EXPECT_EQ(other.Close(), 0);
      commands.Close();
    }
    {
      SCOPED_TRACE(source.name + ": one button toggled, then set over frames");
      const int player = players.back();
      const int button = 5;  // B
      // A frame that is no reset: frame 0 holds none in any of the movies.
      OpenCopy(source.bytes);
      const std::uint16_t bit = ButtonBit(button);
      EXPECT_EQ(bit, 0x8000) << "B, as the grid's column 7 sets it";
      ASSERT_TRUE(ToggleButton(movie, 0, player, button).ok());
      Bytes edited = source.bytes;
      input.Put(edited, 0, player, static_cast<std::uint16_t>(input.Word(edited, 0, player) ^ bit));
      ExpectUndoRedo(source.bytes, edited, frame_edit_texts::ToggleStep("B", player, 0));
      commands.Close();

      for (const bool pressed : {true, false}) {
        OpenCopy(source.bytes);
        const FrameRange range{0, std::min<std::int64_t>(2, frames - 1)};
        ASSERT_TRUE(SetButton(movie, range, player, button, pressed).ok());
        edited = source.bytes;
        for (std::int64_t frame = range.first; frame <= range.last; ++frame) {
          const std::uint16_t word = input.Word(edited, frame, player);
          input.Put(edited, frame, player,
                    static_cast<std::uint16_t>(pressed ? word | bit : word & ~bit));
        }
        ExpectUndoRedo(source.bytes, edited,
                       frame_edit_texts::SetStep("B", player, range.first, range.last, pressed));
        commands.Close();
      }
    }
    {
      SCOPED_TRACE(source.name + ": frames past the end and buttons of a reset are refused");
      OpenCopy(source.bytes);
      FrameRun run;
      run.players = players;
      run.frames = 2;
      run.word = Changing;
      const InsertResult past = OverwriteFrames(movie, frames - 1, WordsOf(run), "Paste");
      EXPECT_EQ(past.kind, InsertResult::Kind::kBeyondMovie);
      EXPECT_EQ(past.frame_count, frames - 1) << "the message names the last frame";
      EXPECT_EQ(past.range, (FrameRange{frames - 1, frames}));
      FrameWords words;
      EXPECT_EQ(ReadFrameWords(movie, {frames - 1, frames}, &words), io::kInputPastEnd);
      EXPECT_EQ(words.frames, 0);
      EXPECT_EQ(SetButton(movie, {frames - 1, frames}, players.front(), 0, true).kind,
                InsertResult::Kind::kBeyondMovie);
      EXPECT_EQ(ToggleButton(movie, 0, players.front(), kButtons).kind,
                InsertResult::Kind::kNothingToWrite);
      if (frames > 10) {
        const InsertResult toggled = ToggleButton(movie, 9, players.front(), 0);
        const bool reset = input.IsReset(source.bytes, 9);
        EXPECT_EQ(toggled.kind,
                  reset ? InsertResult::Kind::kResetsKept : InsertResult::Kind::kWritten);
        if (reset) {
          EXPECT_EQ(toggled.first_reset, 9);
          EXPECT_EQ(SetButton(movie, {5, 12}, players.front(), 0, true).kind,
                    InsertResult::Kind::kResetsKept)
              << "a drag over a reset writes nothing";
          EXPECT_TRUE(SameImage(source.bytes, File()));
          EXPECT_FALSE(history->CanUndo()) << "nothing was written, no step kept";
        }
      }
      commands.Close();
    }
  }
}

// A movie whose frame count lies below -1 stores no frames, as one of -1 does: a splice inserts
// its frames at frame 0 there, as Paste Insert and Insert Blank Frames do.
TEST_F(FrameEditTest, ASpliceInsertsIntoAMovieWhoseFrameCountIsBelowMinusOne) {
  const Bytes other_bytes = OtherMovie().Build();
  const std::string other_path = Write(other_bytes, "other.smv");
  OpenCopy(SmvBuilder().Mask(0x03).FrameCount(-5).Build());
  Movie other(channels, io::kSpliceChannel);
  ASSERT_FALSE(OpenToCompare(other, other_path).has_value());
  const SpliceResult result = Splice(movie, other, {0, 1}, 0, true);
  ASSERT_TRUE(result.ok()) << static_cast<int>(result.kind) << " "
                           << static_cast<int>(result.inserted.kind);
  EXPECT_EQ(movie.layout().Frames(), 2);
  EXPECT_EQ(Splice(movie, other, {0, 1}, 3, true).inserted.kind,
            FrameLengthResult::Kind::kBeyondMovie)
      << "past the frame after the last is refused";
}

// A fault at a system call leaves the whole file as it was (the write was refused) or the edit
// in full, and Undo still gives the file back.
TEST_F(FrameEditTest, AFaultAtTheSystemCallsLeavesTheFileWholeOrAsItWas) {
  const SmvBuilder built = BuiltWithResets(5, 0x07, 40);
  const Bytes original = built.Build();
  const Input input(original);
  FrameRun run;
  run.players = {1, 3};
  run.frames = 8;
  run.word = Changing;
  run.resets = {2};
  const Bytes edited = Overwritten(original, input, 6, run);
  struct Row {
    const char* name;
    FsOp op;
    int os_error;
    InsertResult::Kind kind;
    bool written;  // the words reached the file, the fault coming after
  };
  const Row rows[] = {
      {"the lock cannot be had", FsOp::kLock, EIO, InsertResult::Kind::kReadFailed, false},
      {"the mapping fails", FsOp::kMap, ENOMEM, InsertResult::Kind::kWriteFailed, false},
      {"the sync fails", FsOp::kSync, EIO, InsertResult::Kind::kWriteFailed, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OpenCopy(original);
    files.FailNth(row.op, 1, row.os_error);
    const InsertResult result = OverwriteFrames(movie, 6, WordsOf(run), "Paste frames 6-13");
    files.Heal();
    EXPECT_EQ(result.kind, row.kind);
    EXPECT_TRUE(SameImage(row.written ? edited : original, File()));
    if (row.written) {
      ASSERT_TRUE(history->CanUndo()) << "what reached the file can be taken back";
      history->Undo();
      EXPECT_TRUE(SameImage(original, File())) << "after Undo";
    } else {
      EXPECT_FALSE(history->CanUndo());
    }
    commands.Close();
  }
}

// The clipboard's text: exactly dump's lines, read back from an editor's changes, and refused
// where a line is not a frame.
TEST(FramesTextTest, IsDumpsLinesAndReadsBackWhatAnEditorLeaves) {
  FrameWords words;
  words.players = {true, false, true, false, false};
  words.frames = 3;
  // Frame 0: Left + A for player 1, none for player 3; frame 1 a reset; frame 2: Select and
  // bit 0 for player 1, R and the bit of column "1" for player 3.
  words.words = {0x0280, 0x0000, 0xFFFF, 0xFFFF, 0x2001, 0x0014};
  words.resets = {1};
  const std::string text = FramesText(words, 98);
  EXPECT_EQ(text,
            "        98  <   A\n"
            "        99  reset\n"
            "       100             s [*]              R   [1]\n");

  struct Case {
    const char* name;
    std::string text;
    FrameWords expected;
  };
  FrameWords shorter = words;
  shorter.frames = 1;
  shorter.words = {0x0280, 0x0000};
  shorter.resets = {};
  const Case cases[] = {
      {"as written", text, words},
      {"CRLF, trailing blanks and blank lines at the end",
       "        98  <   A          \r\n        99  reset   \r\n"
       "       100             s [*]              R   [1]   \r\n\r\n   \n",
       words},
      {"no final newline, leading blanks gone",
       "98  <   A\n99  reset\n100             s [*]              R   [1]", words},
      {"a line alone", "5  <   A", shorter},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const FramesTextReading reading = ParseFramesText(row.text, words.players);
    ASSERT_TRUE(reading.ok()) << reading.line << ": " << reading.why;
    EXPECT_EQ(reading.words, row.expected);
  }

  // Into a movie of players 2, 4 and 5: the columns go to its first players, the third is none.
  const FramesTextReading other = ParseFramesText(text, {false, true, false, true, true});
  ASSERT_TRUE(other.ok());
  EXPECT_EQ(other.columns, 2);
  EXPECT_EQ(other.words.words, (std::vector<std::uint16_t>{0x0280, 0x0000, 0x0000, 0xFFFF, 0xFFFF,
                                                           0xFFFF, 0x2001, 0x0014, 0x0000}));
  // Into a movie of player 1 alone: the second column is dropped.
  const FramesTextReading one = ParseFramesText(text, {true, false, false, false, false});
  ASSERT_TRUE(one.ok());
  EXPECT_EQ(one.words.words, (std::vector<std::uint16_t>{0x0280, 0xFFFF, 0x2001}));

  struct Refused {
    const char* name;
    std::string text;
    std::int64_t line;
  };
  const Refused refused[] = {
      {"no frame number", "        98  <   A\n  <   A\n", 2},
      {"a letter out of its place", "        98  A\n", 1},
      {"a missing frame", "        98  <\n        99  missing\n", 2},
      {"one blank after the number", "        98 <\n", 1},
      {"a mark that is no bit", "        98  <            [3]\n", 1},
      {"a column too long", "        98  <   A              x\n", 1},
      {"an empty line between frames", "        98  <\n\n        99\n", 2},
  };
  for (const Refused& row : refused) {
    SCOPED_TRACE(row.name);
    const FramesTextReading reading = ParseFramesText(row.text, words.players);
    EXPECT_FALSE(reading.ok());
    EXPECT_EQ(reading.line, row.line) << reading.why;
    EXPECT_FALSE(reading.why.empty());
  }
  EXPECT_TRUE(ParseFramesText("\n  \r\n", words.players).empty);
}

}  // namespace
}  // namespace padloom::testing
