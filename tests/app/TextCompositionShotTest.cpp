/*
 * Composes "TAS!" with the shipped glyphs, compares the grid cell by cell with a drawn pattern,
 * then renders it and looks for letters in the pixels. A separate test shows the text dialog
 * holding the same text. Both save a picture under PADLOOM_SHOTS_DIR.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QWidget>
#include <filesystem>
#include <iterator>
#include <string>

#include "app/GridView.h"
#include "app/MainWindowLayout.h"
#include "dialogs/TextInputDialog.h"
#include "io/OsFileSystem.h"
#include "pattern/TextComposer.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"
#include "widgets/Twips.h"

namespace padloom {
namespace {

const std::filesystem::path kGlyphDir = std::filesystem::path(PADLOOM_SOURCE_DIR) / "data/glyphs";

// Composes with the shipped glyph set, from a copy of it, so that the repository is never written.
class TextCompositionShot : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& entry : std::filesystem::directory_iterator(kGlyphDir)) {
      // Only the .pat files are copied, and the count of files at the end of the composing test
      // relies on that.
      if (entry.path().extension() == ".pat") {
        std::filesystem::copy_file(entry.path(), m_dir.path() / entry.path().filename());
      }
    }
    // Has to be saved before the next line changes the current directory, which belongs to the
    // whole process.
    m_previous = std::filesystem::current_path();
    std::filesystem::current_path(m_dir.path());
  }
  // Runs even after a failed ASSERT in the test and before m_dir is destroyed, so the process is
  // out of the temporary folder by the time that folder goes.
  void TearDown() override { std::filesystem::current_path(m_previous); }

  testing::TempDir m_dir;
  std::filesystem::path m_previous;
};

TEST_F(TextCompositionShot, ShippedFontDrawsAFourCharacterText) {
  io::OsFileSystem files;
  io::FileChannels channels(files);
  PatternGrid grid;
  testing::ScriptedPrompts prompts;
  TextComposer composer(grid, channels, prompts, std::string());
  composer.Compose("TAS!");

  // T, A, S and ! of font.txt, in columns 1-3, 5-7, 9-11 and 13-15; player 5 is the top line.
  const char* const expected[] = {
      "###..#...##..#.",  // player 5
      ".#..#.#.#....#.",  // player 4
      ".#..###..#...#.",  // player 3
      ".#..#.#...#....",  // player 2
      ".#..#.#.##...#.",  // player 1
  };
  // Goes from player 5 down because the pattern is drawn from the top: player 5 is expected[0] and
  // player 1 is expected[4]. Comparing whole lines makes a failure show the row's shape.
  for (int player = 5; player >= 1; --player) {
    std::string line;
    for (int column = 1; column <= PatternGrid::kColumns; ++column) {
      line += grid.IsOn(player, column) ? '#' : '.';
    }
    EXPECT_EQ(line, expected[5 - player]) << "player " << player;
  }
  // A glyph file created while composing would raise this number.
  const auto files_now = std::distance(std::filesystem::directory_iterator(m_dir.path()),
                                       std::filesystem::directory_iterator());
  EXPECT_EQ(files_now, 69) << "the shipped set has every glyph, so none is created";

  QWidget window;
  window.setFixedSize(Px(7170), Px(5820));
  window.setAutoFillBackground(true);  // the main window's background around the grid
  // The actions do nothing, as the view is only drawn here and never clicked.
  GridView view(&window, GridActions{[](int) {}, [](int, bool) {}});
  view.Render(grid);
  // The grid's edges, converted to pixels, with a margin of 12 on each side.
  const QRect around =
      QRect(QPoint(Px(kGridLeft), Px(kGridTop)), QPoint(Px(kGridRight), Px(kGridBottom)))
          .adjusted(-12, -12, 12, 12);
  const QPixmap shot = window.grab(around);
  ASSERT_FALSE(shot.isNull());
  // An on cell shows its white letter on black, an off cell is black all over.
  const QImage image = shot.toImage();
  // Counts the bright pixels inside one cell, leaving out its outermost ones so that the border
  // does not count. The picture begins at the corner of `around`, not of the window, so the cell
  // is shifted by that corner first.
  auto white_pixels_in = [&](int player, int column) {
    const QRect cell = CellRect(player, column).ToPixels().translated(-around.topLeft());
    int white = 0;
    for (int y = cell.top() + 2; y < cell.bottom() - 1; ++y) {
      for (int x = cell.left() + 2; x < cell.right() - 1; ++x) {
        white += image.pixelColor(x, y).lightness() > 200 ? 1 : 0;
      }
    }
    return white;
  };
  // In the top line "###..#..." column 1 is on and column 4 is off, so one lit and one dark cell
  // are tested.
  EXPECT_GT(white_pixels_in(5, 1), 10) << "T's top bar is drawn";
  EXPECT_EQ(white_pixels_in(5, 4), 0) << "column 4 parts T from A";

  QDir().mkpath(QStringLiteral(PADLOOM_SHOTS_DIR));
  EXPECT_TRUE(shot.save(QStringLiteral(PADLOOM_SHOTS_DIR "/text-composition-TAS.png")));
}

TEST(TextInputShot, DialogWithFourCharacters) {
  TextInputDialog dialog(nullptr);
  dialog.txt_input().setMaxLength(TextComposer::kMaxLength);
  dialog.txt_input().setText(QStringLiteral("TAS!"));
  dialog.show();
  QApplication::processEvents();
  // Done after the events are processed, so that a selection made while the dialog was being shown
  // is not in the picture.
  dialog.txt_input().deselect();
  QDir().mkpath(QStringLiteral(PADLOOM_SHOTS_DIR));
  EXPECT_TRUE(dialog.grab().save(QStringLiteral(PADLOOM_SHOTS_DIR "/text-input-dialog.png")));
}

}  // namespace
}  // namespace padloom
