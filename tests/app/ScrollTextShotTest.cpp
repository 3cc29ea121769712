/*
 * Writes the demo movie, opens it, inserts a scrolling "HI" from frame 600 and saves a picture of
 * the main window beside the input view. The dialogs are answered by steps queued before the click
 * or trigger that opens them, and the duration, the prompts and the highlighted range are checked
 * along the way.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "app/MainWindow.h"
#include "app/MovieInputModel.h"
#include "app/MovieInputWindow.h"
#include "dialogs/InsertChoiceDialogs.h"
#include "io/ChannelNumbers.h"
#include "io/OsFileSystem.h"
#include "movie/DemoMovie.h"
#include "movie/MovieTexts.h"
#include "support/ScriptedModalRunner.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"
#include "support/ui/MainWindowFixture.h"
#include "support/ui/SideBySide.h"

namespace padloom {
namespace {

// A message scrolling through player 1's input of the demo movie, as the README shows it: the
// shipped glyphs, Insert > Scrolling Text..., Insert, and the input view over the range.
TEST(ScrollTextShot, AMessageScrollsThroughTheInputView) {
  testing::TempDir folder;
  testing::ScriptedModalRunner runner;
  testing::ScriptedPrompts prompts;
  io::OsFileSystem files;
  {
    // The block ends these channels' life before the window opens the movie through its own.
    io::FileChannels channels(files);
    ASSERT_EQ(WriteDemoMovie(channels, io::kMovieChannel, folder.File("demo.smv")), 0);
  }
  MainWindow window(runner, prompts, files, PADLOOM_SOURCE_DIR "/data/glyphs");
  window.Start();
  prompts.ExpectAsk(movie_texts::kAllowTitle, movie_texts::kAllowText, true);
  runner.Then(testing::TypeInChooser(folder, "demo.smv"));
  QTest::mouseClick(window.findChild<QPushButton*>("cmdOpen"), Qt::LeftButton);
  ASSERT_TRUE(window.movie().open());
  QTest::mouseClick(window.findChild<QCheckBox*>("chkPlayer2"), Qt::LeftButton);
  QTest::keyClicks(window.findChild<QLineEdit*>("txtStart"), "600");

  runner.Then([](QDialog& dialog) {
    // The cast to a reference throws if a different dialog comes up.
    auto& scroll = dynamic_cast<ScrollTextDialog&>(dialog);
    QTest::keyClicks(&scroll.text(), "HI");
    QTest::mouseClick(&scroll.ok(), Qt::LeftButton);
  });
  window.findChild<QAction*>("mnuScrollText")->trigger();
  EXPECT_EQ(window.findChild<QLineEdit*>("txtDuration")->text(), "22");
  QTest::mouseClick(window.findChild<QPushButton*>("cmdInsert"), Qt::LeftButton);
  EXPECT_TRUE(prompts.AllShown());
  // The one prompt is the question answered while the movie was opened.
  EXPECT_EQ(prompts.shown().size(), 1u) << "Insert asks and tells nothing";

  // The range just written, shown from its first frame.
  auto* start = window.findChild<QLineEdit*>("txtStart");
  // The field has text in it by now, so it is selected to be replaced and not added to.
  start->selectAll();
  QTest::keyClicks(start, "600");
  window.findChild<QAction*>("mnuMovieInput")->trigger();
  MovieInputWindow& view = window.movie_input();
  ASSERT_TRUE(view.isVisible());
  // The range starts at 600 and is 22 frames long, so 600 + 22 - 1 = 621 is its last frame.
  EXPECT_TRUE(view.model().IsHighlighted(621));

  const QPixmap both = testing::SideBySide(window, view);
  QDir().mkpath(PADLOOM_SHOTS_DIR);
  EXPECT_TRUE(both.save(PADLOOM_SHOTS_DIR "/scrolling-text.png"));
}

}  // namespace
}  // namespace padloom
