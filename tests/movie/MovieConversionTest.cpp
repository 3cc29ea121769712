#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "movie/ControllersTool.h"
#include "movie/ConversionFixture.h"
#include "movie/ConversionTexts.h"
#include "movie/MovieConversion.h"

namespace padloom {
namespace {

namespace smv_at = testing::smv_at;
using testing::Bytes;
using testing::ConversionPlace;
using testing::ConversionSource;
using testing::FixtureWord;
using testing::NamesIn;
using testing::Set;
using testing::WordIn;

// Checks the copy of `source` that keeps `kept` by reading both files' bytes: the header equal
// to the source's but for the mask, every frame's words, and the length.
void ExpectCopy(const Bytes& source, const Bytes& copy, const PlayerSet& kept) {
  const std::uint32_t data_offset = testing::GetLe(source, smv_at::kDataOffset, 4);
  const auto frame_count =
      static_cast<std::int32_t>(testing::GetLe(source, smv_at::kFrameCount, 4));
  const std::int64_t frames = frame_count < 0 ? 0 : std::int64_t{frame_count} + 1;
  ASSERT_EQ(copy.size(), data_offset + 2 * CountOf(kept) * frames)
      << "the copy ends exactly after its last frame";
  for (std::size_t i = 0; i < data_offset; ++i) {
    const std::uint8_t expected = i == smv_at::kMask ? MaskOf(kept) : source[i];
    ASSERT_EQ(copy[i], expected) << "header byte at offset " << i;
  }
  for (std::int64_t frame = 0; frame < frames; ++frame) {
    for (int player = 1; player <= 5; ++player) {
      if (!kept[static_cast<std::size_t>(player - 1)]) {
        continue;
      }
      const int old_word = WordIn(source, frame, player);
      ASSERT_EQ(WordIn(copy, frame, player), old_word < 0 ? 0 : old_word)
          << "player " << player << " in frame " << frame;
    }
  }
}

struct RemapCase {
  const char* name;
  PlayerSet present;
  PlayerSet kept;
  std::int32_t frame_count;
  const char* suffix;  // of the new name
};

void PrintTo(const RemapCase& row, std::ostream* out) {
  *out << row.name;
}

class RemapTest : public ::testing::TestWithParam<RemapCase> {};

TEST_P(RemapTest, CopiesKeptWordsAddsZerosAndLeavesTheSourceAlone) {
  const RemapCase& row = GetParam();
  ConversionPlace place;
  const Bytes source = ConversionSource(row.frame_count, MaskOf(row.present), 64 + 6).Build();
  const std::string path = place.OpenSource("level1.smv", source);

  ControllersTool tool(*place.channels, place.prompts);
  tool.Load(row.present, path, row.frame_count, 64 + 6 + 1);
  for (int player = 1; player <= 5; ++player) {
    tool.SetChecked(player, row.kept[static_cast<std::size_t>(player - 1)]);
  }
  ASSERT_TRUE(tool.ConvertEnabled());
  EXPECT_TRUE(tool.ClickConvert());
  EXPECT_TRUE(tool.Success());
  EXPECT_EQ(tool.NewFileName(), place.dir.File(std::string("level1") + row.suffix));
  EXPECT_FALSE(place.channels->IsOpen(kCopyChannel));

  ExpectCopy(source, testing::ReadFileBytes(tool.NewFileName()), row.kept);
  EXPECT_EQ(testing::ReadFileBytes(path), source) << "the source is never written";
}

INSTANTIATE_TEST_SUITE_P(
    Conversion, RemapTest,
    ::testing::Values(
        RemapCase{"AddThird", Set({1, 2}), Set({1, 2, 3}), 9, "(1, 2, 3).smv"},
        RemapCase{"DropMiddle", Set({1, 2, 3}), Set({1, 3}), 9, "(1, 3).smv"},
        RemapCase{"AddBeforeOnlyPlayer", Set({2}), Set({1, 2}), 9, "(1, 2).smv"},
        RemapCase{"RightAfterOpening", Set({1, 2, 5}), Set({1, 2, 5}), 9, "(1, 2, 5).smv"},
        RemapCase{"AllToLast", Set({1, 2, 3, 4, 5}), Set({5}), 9, "(5).smv"},
        RemapCase{"NoControllersGetEmptyInput", Set({}), Set({2, 4}), 9, "(2, 4).smv"},
        RemapCase{"FrameCountZeroIsOneFrame", Set({1, 2}), Set({2, 3}), 0, "(2, 3).smv"},
        RemapCase{"NegativeFrameCountNoFrames", Set({1}), Set({1, 2}), -5, "(1, 2).smv"}),
    [](const ::testing::TestParamInfo<RemapCase>& info) { return info.param.name; });

TEST(ConvertedFileName, DropsTheMovieExtensionAndAddsTheList) {
  const struct {
    std::string file_text;
    PlayerSet kept;
    std::string expected;
  } rows[] = {
      {"D:\\runs\\level1.smv", Set({1, 2}), "D:\\runs\\level1(1, 2).smv"},
      {"/m/run.SMV", Set({1, 3, 5}), "/m/run(1, 3, 5).smv"},
      {"/m/run.sMv", Set({2}), "/m/run(2).smv"},
      // Without the extension the whole name stays: the copy lies beside the movie, in its folder.
      {"runs/ab", Set({1, 2}), "runs/ab(1, 2).smv"},
      {"abc", Set({1}), "abc(1).smv"},
      {"/m/run.smv.bak", Set({1}), "/m/run.smv.bak(1).smv"},
      {"", Set({4}), "(4).smv"},
      {"/m/x\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", Set({2}),
       "/m/x\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9(2).smv"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(ConvertedFileName(row.file_text, row.kept), row.expected) << row.file_text;
  }
}

TEST(ControllersTool, ConvertEnabledRule) {
  const struct {
    const char* why;
    PlayerSet present;
    std::vector<std::pair<int, bool>> clicks;  // box, new value, in order
    bool enabled;
  } rows[] = {
      {"enabled as the dialog opens", Set({1, 2}), {}, true},
      {"all five present, as the dialog opens", Set({1, 2, 3, 4, 5}), {}, true},
      {"no controllers: nothing checked", Set({}), {}, false},
      {"no controllers, one box checked", Set({}), {{3, true}}, true},
      {"a player added", Set({1, 2}), {{3, true}}, true},
      {"a player removed", Set({1, 2}), {{2, false}}, true},
      {"every box unchecked", Set({1, 2}), {{1, false}, {2, false}}, false},
      {"back to the current set", Set({1, 2}), {{3, true}, {3, false}}, false},
      {"removed and re-added", Set({1, 2, 5}), {{5, false}, {5, true}}, false},
      {"one swapped for another", Set({1, 2}), {{2, false}, {4, true}}, true},
      {"unchecked all, then one back", Set({1}), {{1, false}, {2, true}}, true},
  };
  for (const auto& row : rows) {
    ConversionPlace place;
    ControllersTool tool(*place.channels, place.prompts);
    tool.Load(row.present, "/m/a.smv", 10, 65);
    for (int player = 1; player <= 5; ++player) {
      EXPECT_EQ(tool.IsChecked(player), row.present[static_cast<std::size_t>(player - 1)])
          << row.why << ": a box starts checked exactly for a present player";
    }
    for (const auto& [player, checked] : row.clicks) {
      tool.SetChecked(player, checked);
    }
    EXPECT_EQ(tool.ConvertEnabled(), row.enabled) << row.why;
  }
}

TEST(ControllersTool, LoadShowsTheCurrentPlayers) {
  ConversionPlace place;
  ControllersTool tool(*place.channels, place.prompts);
  tool.Load(Set({1, 2, 5}), "/m/a.smv", 123, 321);
  EXPECT_EQ(tool.CurrentText(), "1, 2, 5");
  EXPECT_EQ(tool.FileText(), "/m/a.smv");
  EXPECT_EQ(tool.FrameCount(), 123);
  EXPECT_EQ(tool.ControllerOffset(), 321);
  EXPECT_FALSE(tool.Success());

  tool.Load(Set({}), "/m/a.smv", 0, 65);
  EXPECT_EQ(tool.CurrentText(), "");
}

TEST(ControllersTool, ConvertWhileDisabledDoesNothing) {
  ConversionPlace place;
  const std::string path = place.OpenSource("a.smv", ConversionSource(3, 0x00).Build());
  ControllersTool tool(*place.channels, place.prompts);
  tool.Load(Set({}), path, 3, 65);
  EXPECT_FALSE(tool.ClickConvert());
  EXPECT_TRUE(tool.NewFileName().empty());
  EXPECT_FALSE(std::filesystem::exists(place.dir.File("a().smv")));
}

// A source movie open on channel 1 as "run.smv" in a folder of its own, and the dialog's tool
// loaded over it with the movie's players and frame count, the controller data at
// `controller_offset` (1-based).
struct ConvertRun {
  explicit ConvertRun(const testing::SmvBuilder& movie, std::int64_t controller_offset = 65)
      : source(movie.Build()), path(place.OpenSource("run.smv", source)) {
    tool.Load(PlayersOf(source[smv_at::kMask]), path,
              static_cast<std::int32_t>(testing::GetLe(source, smv_at::kFrameCount, 4)),
              controller_offset);
  }
  // The full path of the copy `name` in the folder, whose Convert is to fail: the box that names
  // it is expected.
  std::string FailingCopy(const std::string& name) {
    const std::string copy = place.dir.File(name);
    place.prompts.ExpectTell("", std::string(conversion_texts::kErrorOpeningFile) + copy);
    return copy;
  }

  ConversionPlace place;
  Bytes source;
  std::string path;
  ControllersTool tool{*place.channels, place.prompts};
};

// A file failure at any step of Convert, at the system calls: the message names the full new path,
// channel 2 is closed, Success stays false and Convert can be pressed again; the source, an earlier
// file of the new name and the folder are as they were, with no temporary file left.
TEST(ControllersTool, FileFailuresAreReportedAndTheDialogStays) {
  const struct {
    const char* why;
    testing::FsOp op;
    int nth;
    std::size_t short_write = 0;  // when not 0: the disk takes this many bytes, then is full
  } rows[] = {
      {"the new file cannot be created", testing::FsOp::kOpen, 1},
      {"the first write", testing::FsOp::kWrite, 1},
      {"a late write", testing::FsOp::kWrite, 2},
      {"the disk fills up in the frames", testing::FsOp::kWrite, 1, 100},
      {"a source read", testing::FsOp::kRead, 1},
      {"making the copy durable", testing::FsOp::kSync, 1},
      {"closing the copy", testing::FsOp::kClose, 1},
      {"giving the copy its name", testing::FsOp::kRename, 1},
  };
  for (const bool earlier_copy : {false, true}) {
    for (const auto& row : rows) {
      SCOPED_TRACE(::testing::Message()
                   << row.why << (earlier_copy ? ", over an earlier copy" : ""));
      // Long enough that the frames go out in a write of their own after the header's.
      ConvertRun run(ConversionSource(20'000, 0x01));
      auto& [place, source, path, tool] = run;
      const std::string new_path = run.FailingCopy("run(1, 2).smv");
      const Bytes earlier(10'000, 0xAB);
      if (earlier_copy) {
        testing::WriteFileBytes(new_path, earlier);
      }
      const std::set<std::string> names_before = NamesIn(place.dir.path());
      tool.SetChecked(2, true);
      // Nothing of the source may be cached from before: every read of Convert is the system's.
      ASSERT_EQ(place.channels->Refresh(1), 0);
      if (row.short_write != 0) {
        place.files.ShortenNthWrite(row.nth, row.short_write, ENOSPC);
      } else {
        place.files.FailNth(row.op, row.nth, row.op == testing::FsOp::kOpen ? EACCES : EIO);
      }
      EXPECT_FALSE(tool.ClickConvert());
      place.files.Heal();
      EXPECT_FALSE(tool.Success());
      EXPECT_EQ(tool.NewFileName(), new_path);
      EXPECT_FALSE(place.channels->IsOpen(kCopyChannel)) << "channel 2 closed";
      EXPECT_TRUE(place.channels->IsOpen(1)) << "the movie stays open";
      EXPECT_TRUE(tool.ConvertEnabled());
      EXPECT_EQ(testing::ReadFileBytes(path), source);
      EXPECT_EQ(NamesIn(place.dir.path()), names_before) << "no temporary or partial file stays";
      if (earlier_copy) {
        EXPECT_EQ(testing::ReadFileBytes(new_path), earlier) << "the earlier copy survives";
      }
    }
  }
}

TEST(ControllersTool, RetryAfterAFailureWritesAWholeCopy) {
  ConvertRun run(ConversionSource(20, 0x03));
  auto& [place, source, path, tool] = run;
  const std::string new_path = run.FailingCopy("run(1).smv");
  tool.SetChecked(2, false);
  place.files.FailNth(testing::FsOp::kWrite, 1, EIO);
  EXPECT_FALSE(tool.ClickConvert());
  place.files.Heal();
  EXPECT_TRUE(tool.ClickConvert());
  ExpectCopy(source, testing::ReadFileBytes(new_path), Set({1}));
}

// A header that promises more than the file holds (Open refuses such a movie; the conversion does
// not rely on it): the copy stops at the first read past the end instead of writing zeros for the
// missing frames, and leaves no file behind.
TEST(ControllersTool, ReadPastTheEndOfTheSourceFails) {
  const struct {
    const char* why;
    std::int32_t frame_count;
    std::int64_t controller_offset;
  } rows[] = {
      {"2^31 - 1 frames on a small file", 0x7FFFFFFF, 65},
      {"controller data beyond the end", 3, 1'000'000},
  };
  for (const auto& row : rows) {
    // Frames 0 to 3 stored, whatever the header claims.
    ConvertRun run(ConversionSource(row.frame_count, 0x01).StoredFrames(4), row.controller_offset);
    auto& [place, source, path, tool] = run;
    run.FailingCopy("run(1, 2).smv");
    tool.SetChecked(2, true);
    EXPECT_FALSE(tool.ClickConvert()) << row.why;
    EXPECT_FALSE(tool.Success()) << row.why;
    EXPECT_EQ(NamesIn(place.dir.path()), std::set<std::string>{"run.smv"})
        << row.why << ": neither the copy nor a temporary file is left";
  }
}

TEST(ControllersTool, AnOutputPathNamesTheCopyAndAnEmptyOneRestoresTheRule) {
  ConvertRun run(ConversionSource(6, 0x05));
  auto& [place, source, path, tool] = run;
  std::filesystem::create_directory(place.dir.path() / "out");
  const std::string output = (place.dir.path() / "out" / "other name").string();
  tool.SetChecked(2, true);
  tool.SetOutputPath(output);
  ASSERT_TRUE(tool.ClickConvert());
  EXPECT_EQ(tool.NewFileName(), output);
  ExpectCopy(source, testing::ReadFileBytes(output), Set({1, 2, 3}));
  EXPECT_FALSE(std::filesystem::exists(place.dir.File("run(1, 2, 3).smv")))
      << "the rule's name is not written as well";
  EXPECT_EQ(NamesIn(place.dir.path() / "out"), std::set<std::string>{"other name"})
      << "the temporary file lies beside the output and is gone";

  // A failure names the output path, as it names the rule's; an empty path is the rule again.
  ControllersTool again(*place.channels, place.prompts);
  again.Load(Set({1, 3}), path, 6, 65);
  again.SetChecked(2, true);
  const std::string missing = (place.dir.path() / "no folder" / "copy.smv").string();
  again.SetOutputPath(missing);
  place.prompts.ExpectTell("", std::string(conversion_texts::kErrorOpeningFile) + missing);
  EXPECT_FALSE(again.ClickConvert());
  again.SetOutputPath("");
  ASSERT_TRUE(again.ClickConvert());
  EXPECT_EQ(again.NewFileName(), place.dir.File("run(1, 2, 3).smv"));
  ExpectCopy(source, testing::ReadFileBytes(again.NewFileName()), Set({1, 2, 3}));
}

TEST(ControllersTool, ALongerFileOfTheNewNameLeavesNoTrailingBytes) {
  ConvertRun run(ConversionSource(5, 0x07));
  auto& [place, source, path, tool] = run;
  const std::string new_path = place.dir.File("run(2).smv");
  testing::WriteFileBytes(new_path, Bytes(10'000, 0xAB));
  tool.SetChecked(1, false);
  tool.SetChecked(3, false);
  ASSERT_TRUE(tool.ClickConvert());
  ExpectCopy(source, testing::ReadFileBytes(new_path), Set({2}));
}

TEST(ControllersTool, AKilledConvertLeavesNothingUnderTheNewName) {
  // A conversion that never finishes (the process killed) leaves only its temporary file: the name
  // the user sees is given to a whole, durable copy or to nothing.
  ConvertRun run(ConversionSource(5, 0x01));
  auto& [place, source, path, tool] = run;
  const std::string new_path = run.FailingCopy("run(1, 2).smv");
  tool.SetChecked(2, true);
  // The rename is the last step; a failure there stands for a kill before it.
  place.files.FailNth(testing::FsOp::kRename, 1, EIO);
  EXPECT_FALSE(tool.ClickConvert());
  place.files.Heal();
  EXPECT_FALSE(std::filesystem::exists(new_path));
  ASSERT_TRUE(tool.ClickConvert());
  ExpectCopy(source, testing::ReadFileBytes(new_path), Set({1, 2}));
}

}  // namespace
}  // namespace padloom
