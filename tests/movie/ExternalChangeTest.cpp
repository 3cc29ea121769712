#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "MovieFixture.h"

namespace padloom::testing {
namespace {

namespace texts = movie_texts;

using ExternalChangeTest = MovieFixture;

// Another program (an emulator that re-records, another tool) writes the movie between two
// commands. The next Insert must start from the file as it is: only the checked players' words in
// the range may differ from what the other writer left, or, when the file can no longer be
// edited, nothing is written and the movie is closed.
TEST_F(ExternalChangeTest, AnInsertAfterAnotherWriterTouchesOnlyItsOwnWords) {
  struct Row {
    const char* name;
    // Changes the file at `path` as the other program does; returns what it left there.
    std::function<Bytes(const std::string& path, const Bytes& before)> change;
    const char* start;
    const char* duration;
    // Empty: the Insert writes. Otherwise the message told, given the path and what was left.
    std::function<std::string(const std::string&, const Bytes&)> refusal = nullptr;
  };
  const auto replaced = [](const std::string& path, const Bytes&) {
    return texts::ReplacedText(path);
  };
  const auto rewrite = [](const std::string& path, const Bytes& bytes) {
    WriteFileBytes(path, bytes);
    return bytes;
  };
  const Row rows[] = {
      {"player 2's words rewritten in place",
       [&](const std::string& path, Bytes bytes) {
         for (std::int64_t frame = 0; frame <= 20; ++frame) {
           SmvBuilder::PutWord(bytes, frame, 1, static_cast<std::uint16_t>(0x4000 + frame));
         }
         return rewrite(path, bytes);
       },
       "5", "5"},
      {"grown by re-recording to 41 frames",
       [&](const std::string& path, const Bytes&) {
         return rewrite(path, SmvBuilder().Mask(0x03).FrameCount(40).Word(30, 1, 0x0123).Build());
       },
       "30", "6"},
      {"cut shorter than its header says",
       [&](const std::string& path, Bytes bytes) {
         bytes.resize(bytes.size() - 3);
         return rewrite(path, bytes);
       },
       "5", "5",
       [](const std::string& path, const Bytes& left) {
         const std::uint32_t offset = SmvBuilder().DataOffset();
         return texts::UnusableText(
             path, texts::DataPastEndText(20, 2, offset, offset + 84, left.size()));
       }},
      {"its signature overwritten",
       [&](const std::string& path, Bytes bytes) {
         bytes[0] = 'X';
         return rewrite(path, bytes);
       },
       "5", "5",
       [](const std::string& path, const Bytes&) {
         return texts::UnusableText(path, texts::kNotSmvText);
       }},
      {"replaced by a rename",
       [&](const std::string& path, Bytes bytes) {
         SmvBuilder::PutWord(bytes, 6, 1, 0x7777);
         const std::string other = path + ".new";
         WriteFileBytes(other, bytes);
         std::filesystem::rename(other, path);
         return bytes;
       },
       "5", "5", replaced},
      {"deleted",
       [&](const std::string& path, const Bytes&) {
         std::filesystem::remove(path);
         return Bytes{};
       },
       "5", "5", replaced},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OpenBuilt(SmvBuilder().Mask(0x03).FrameCount(20));
    grid.Reset();
    Draw(1, {6});
    grid.SetChecked(2, false);
    // A first Insert puts the block of the data into the channel's memory.
    Range("0", "2");
    ASSERT_EQ(insertion.ClickInsert(), FocusTarget::kNone);
    ExpectWords(0, 1, 0, 0x0080);
    ASSERT_TRUE(FileAsExpected());
    // A refused Insert reads the header and its block, and writes nothing that would drop them.
    Range("19", "5");
    prompts.ExpectTell(texts::kInvalidRangeTitle, texts::RangeText(20));
    insertion.ClickInsert();

    Bytes left = row.change(path, expected);
    Range(row.start, row.duration);
    if (row.refusal) {
      prompts.ExpectTell(texts::kChangedTitle, row.refusal(path, left));
      insertion.ClickInsert();
      EXPECT_FALSE(movie.open()) << "the movie is closed";
      EXPECT_FALSE(channels.IsOpen(kMovieChannel));
      if (std::filesystem::exists(path)) {
        EXPECT_TRUE(SameImage(left, ReadFileBytes(path))) << "nothing is written";
      }
      continue;
    }
    insertion.ClickInsert();
    const std::int64_t first = std::stoll(row.start);
    const std::int64_t last = first + std::stoll(row.duration) - 1;
    for (std::int64_t frame = first; frame <= last; ++frame) {
      SmvBuilder::PutWord(left, frame, 0, 0x0080);
    }
    EXPECT_TRUE(SameImage(left, ReadFileBytes(path)));
    EXPECT_EQ(commands.LengthLabel(), texts::LengthCaption(GetLe(left, 16, 4)))
        << "the window shows the length the file has now";
    commands.ClickOpen(chooser);
  }
}

}  // namespace
}  // namespace padloom::testing
