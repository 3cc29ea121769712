// Insert's modes (Replace, Add, Remove), autofire and the scrolling message, through the window's
// Insert with the history listening: each row's file is compared whole with an image built here
// from the rules, then Undo gives back the file it found and Redo the one it wrote.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "HistoryFixture.h"
#include "grid/ControllerWord.h"
#include "movie/InsertChoices.h"
#include "pattern/PatFormat.h"

namespace padloom::testing {
namespace {

enum class Picture { kGrid, kText, kScroll };

struct ModeRow {
  const char* name;
  InsertMode mode;
  std::optional<Autofire> autofire;
  Picture picture;
  std::int64_t first;
  std::int64_t duration;
  std::int64_t frames_per_step = 1;  // of the scrolling message
};

void PrintTo(const ModeRow& row, std::ostream* out) {
  *out << row.name;
}

constexpr auto kReplace = InsertMode::kReplace;
constexpr auto kAdd = InsertMode::kAdd;
constexpr auto kRemove = InsertMode::kRemove;

const ModeRow kModeRows[] = {
    {"ReplacePicture", kReplace, std::nullopt, Picture::kGrid, 5, 41},
    {"AddPicture", kAdd, std::nullopt, Picture::kGrid, 5, 41},
    {"RemovePicture", kRemove, std::nullopt, Picture::kGrid, 5, 41},
    {"ReplacePictureAutofire", kReplace, Autofire{2, 3}, Picture::kGrid, 5, 41},
    {"AddPictureAutofire", kAdd, Autofire{1, 1}, Picture::kGrid, 5, 41},
    {"RemovePictureAutofire", kRemove, Autofire{3, 1}, Picture::kGrid, 4, 42},
    {"ReplaceTextAutofire", kReplace, Autofire{2, 2}, Picture::kText, 5, 41},
    {"AddText", kAdd, std::nullopt, Picture::kText, 5, 41},
    {"RemoveTextAutofire", kRemove, Autofire{1, 2}, Picture::kText, 11, 30},
    {"ReplaceScroll", kReplace, std::nullopt, Picture::kScroll, 5, 41, 2},
    {"AddScrollAutofire", kAdd, Autofire{2, 1}, Picture::kScroll, 0, 61, 1},
    {"RemoveScroll", kRemove, std::nullopt, Picture::kScroll, 5, 41, 3},
    {"ReplaceScrollShorterThanAStep", kReplace, std::nullopt, Picture::kScroll, 11, 3, 5},
    {"AddAutofireReleasedOnTheResets", kAdd, Autofire{1, 3}, Picture::kGrid, 11, 4},
    // Ranges over many hundred frames, which the stores take in blocks: without resets, and
    // with resets in the first block only.
    {"AddPictureOverBlocks", kAdd, std::nullopt, Picture::kGrid, 100, 900},
    {"RemovePictureAutofireOverBlocks", kRemove, Autofire{3, 2}, Picture::kGrid, 50, 1001},
    {"ReplacePictureAutofireOverResetsAndBlocks", kReplace, Autofire{1, 2}, Picture::kGrid, 0,
     1200},
    {"AddTextAutofireOverResetsAndBlocks", kAdd, Autofire{2, 5}, Picture::kText, 7, 1100},
};

// Two glyphs, player 5's row first; every row differs, and each glyph holds all five players.
using GlyphRows = std::array<const char*, 5>;
constexpr GlyphRows kGlyphA{"#..", "##.", "###", ".##", "..#"};
constexpr GlyphRows kGlyphB{"..#", ".#.", "#.#", ".#.", "#.."};

// The movie: 1,200 frames of players 1, 2 and 4 (player 3 absent), words that hold buttons of
// the picture and others, and console resets at frames 12, 13 and 40.
SmvBuilder ModesMovie() {
  return SmvBuilder()
      .FrameCount(1200)
      .Mask(0x0B)
      .Option(0x04)
      .PlayerWords([](std::int64_t frame, int player) {
        return static_cast<std::uint16_t>(0x9A5C ^ (frame * 0x0111) ^ (player << 9));
      })
      .Reset(12)
      .Reset(13)
      .Reset(40);
}

class InsertModesTest : public HistoryFixture, public ::testing::WithParamInterface<ModeRow> {
 protected:
  void WriteGlyph(const std::string& name, const GlyphRows& rows) {
    pat::Cells cells{};
    for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
      for (int column = 1; column <= PatternGrid::kColumns; ++column) {
        // Columns 4 to 15 on: a glyph that leaks past its three columns shows.
        cells[static_cast<std::size_t>(PatternGrid::CellOf(player, column) - 1)] =
            column > 3 || rows[static_cast<std::size_t>(5 - player)][column - 1] == '#';
      }
    }
    const pat::Bytes bytes = pat::Encode(0x1F, cells);
    WriteFileBytes(dir.File(name + ".pat"), Bytes(bytes.begin(), bytes.end()));
  }

  // Whether `glyph`'s cell of `player` in glyph column `column` (1 to 3) is on.
  static bool GlyphOn(const GlyphRows& glyph, int player, int column) {
    return glyph[static_cast<std::size_t>(5 - player)][column - 1] == '#';
  }

  // The word that the picture gives `player` in `frame`, worked out from the drawing and the
  // glyphs here, with the grid's column bits.
  std::uint16_t SourceWord(const ModeRow& row, int player, std::int64_t frame) const {
    std::uint16_t word = 0;
    const auto put = [&word](int column) {
      word = static_cast<std::uint16_t>(word | ColumnBit(column));
    };
    switch (row.picture) {
      case Picture::kGrid:
        for (const int column : DrawnColumns(player)) {
          put(column);
        }
        break;
      case Picture::kText:
        // "A": the glyph in columns 1 to 3, nothing else.
        for (int column = 1; column <= 3; ++column) {
          if (GlyphOn(kGlyphA, player, column)) {
            put(column);
          }
        }
        break;
      case Picture::kScroll: {
        // "AB": strip columns 1-3 A, 5-7 B, 4 and 8 blank; 8 + 14 steps a pass.
        const std::int64_t step = ((frame - row.first) / row.frames_per_step) % 22;
        for (int column = 1; column <= 15; ++column) {
          const std::int64_t shown = step + column - 15;
          if (shown >= 1 && shown <= 3 && GlyphOn(kGlyphA, player, static_cast<int>(shown))) {
            put(column);
          }
          if (shown >= 5 && shown <= 7 && GlyphOn(kGlyphB, player, static_cast<int>(shown - 4))) {
            put(column);
          }
        }
        break;
      }
    }
    return word;
  }

  static std::vector<int> DrawnColumns(int player) {
    switch (player) {
      case 1:
        return {1, 6, 7, 14};
      case 2:
        return {2, 3};
      default:
        return {9, 15};
    }
  }

  // The players whose words the row writes: 1 and 4 (2 unchecked) for a drawing and a scrolling
  // message; 1, 2 and 4 for the text, whose glyphs check every present player.
  static bool Written(const ModeRow& row, int player) {
    return player == 1 || player == 4 || (player == 2 && row.picture == Picture::kText);
  }

  // The file after the row's Insert, from the rules.
  Bytes ExpectedImage(const ModeRow& row, const Bytes& before) const {
    Bytes image = before;
    const int players[] = {1, 2, 4};  // by slot
    for (std::int64_t frame = row.first; frame < row.first + row.duration; ++frame) {
      const bool pressed =
          !row.autofire ||
          (frame - row.first) % (row.autofire->press + row.autofire->release) < row.autofire->press;
      const bool reset = frame == 12 || frame == 13 || frame == 40;
      // Add and Remove change nothing on a released frame, so a reset there stays whole.
      if (reset && !pressed && row.mode != kReplace) {
        continue;
      }
      for (int slot = 0; slot < 3; ++slot) {
        const int player = players[slot];
        // An overwritten reset goes whole: its words count as no buttons.
        const std::uint16_t old = reset ? 0 : SmvBuilder::WordAt(before, frame, slot);
        std::uint16_t word = old;
        if (Written(row, player)) {
          const std::uint16_t source = SourceWord(row, player, frame);
          if (!pressed) {
            word = row.mode == kReplace ? 0 : old;
          } else if (row.mode == kReplace) {
            word = source;
          } else if (row.mode == kAdd) {
            word = static_cast<std::uint16_t>(old | source);
          } else {
            word = static_cast<std::uint16_t>(old & ~source);
          }
        }
        SmvBuilder::PutWord(image, frame, slot, word);
      }
    }
    return image;
  }

  // Draws the row's picture and makes its choices, as the Insert menu and the window do.
  void Choose(const ModeRow& row) {
    for (const int player : {1, 2, 4}) {
      for (const int column : DrawnColumns(player)) {
        grid.Toggle(PatternGrid::CellOf(player, column));
      }
    }
    grid.SetChecked(2, false);
    InsertChoices& choices = insertion.choices();
    choices.SetMode(row.mode);
    if (row.autofire) {
      ASSERT_TRUE(choices.SetAutofire(row.autofire->press, row.autofire->release));
    }
    editor.composer.SetGlyphFolder(dir.path().string());
    if (row.picture == Picture::kText) {
      editor.composer.Compose("a");
    }
    if (row.picture == Picture::kScroll) {
      ASSERT_TRUE(choices.SetScroll("ab", row.frames_per_step, editor.composer));
    }
  }
};

TEST_P(InsertModesTest, TheFileIsTheRulesImageAndUndoAndRedoGiveEachBack) {
  const ModeRow& row = GetParam();
  WriteGlyph("A", kGlyphA);
  WriteGlyph("B", kGlyphB);
  OpenBuilt(ModesMovie());
  Choose(row);
  const Bytes before = File();
  const Bytes after = ExpectedImage(row, before);

  std::int64_t resets = 0;
  std::int64_t first_reset = -1;
  for (const std::int64_t frame : {12, 13, 40}) {
    if (frame >= row.first && frame < row.first + row.duration) {
      first_reset = resets++ == 0 ? frame : first_reset;
    }
  }
  const auto insert = [&] {
    if (resets > 0) {
      prompts.ExpectAsk(movie_texts::kOverwriteResetTitle,
                        movie_texts::OverwriteResetText(resets, first_reset), true);
    }
    Insert(std::to_string(row.first), std::to_string(row.duration));
    EXPECT_TRUE(prompts.AllShown());
    EXPECT_EQ(frames.start(), std::to_string(row.first + row.duration));
  };
  insert();
  EXPECT_TRUE(SameImage(after, File())) << "after Insert";
  history->Undo();
  EXPECT_TRUE(SameImage(before, File())) << "after Undo";
  history->Redo();
  EXPECT_TRUE(SameImage(after, File())) << "after Redo";
  EXPECT_EQ(prompts.shown().size(), resets > 0 ? 1u : 0u) << "Undo and Redo ask and tell nothing";

  // The same Insert with nobody keeping the words it replaces (padloom-cli's road), and where the
  // system maps nothing (the span is read, changed and written back).
  history.reset();
  WriteFileBytes(path, before);
  insert();
  EXPECT_TRUE(SameImage(after, File())) << "without the history";
  WriteFileBytes(path, before);
  files.FailNth(FsOp::kMap, 1, ENOSYS, true);
  insert();
  files.Heal();
  EXPECT_TRUE(SameImage(after, File())) << "without a mapping";
}

INSTANTIATE_TEST_SUITE_P(Modes, InsertModesTest, ::testing::ValuesIn(kModeRows),
                         [](const ::testing::TestParamInfo<ModeRow>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace padloom::testing
