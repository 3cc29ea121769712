#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "app/MainWindow.h"
#include "app/MovieInputModel.h"
#include "app/MovieInputWindow.h"
#include "grid/ControllerWord.h"
#include "io/OsFileSystem.h"
#include "support/ScriptedModalRunner.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"
#include "support/ui/MainWindowFixture.h"
#include "support/ui/SideBySide.h"

namespace padloom {
namespace {

namespace fs = std::filesystem;

// The input view over a recorded two-pad movie beside the main window, after Grid from frame took
// frame 1677 into the grid. The picture goes into the README.
TEST(MovieInputShot, RecordedMovieBesideTheMainWindow) {
  const char* kMovie = "gocha_gocha-tas-legacy_goemon4-tas-gocha.smv";
  testing::TempDir folder;
  fs::copy_file(fs::path(PADLOOM_REAL_MOVIES_DIR) / kMovie, folder.path() / "goemon4.smv");
  fs::permissions(folder.path() / "goemon4.smv", fs::perms::owner_write, fs::perm_options::add);

  testing::ScriptedModalRunner runner;
  testing::ScriptedPrompts prompts;
  io::OsFileSystem files;
  MainWindow window(runner, prompts, files);
  window.Start();
  runner.Then(testing::TypeInChooser(folder, "goemon4.smv"));
  QTest::mouseClick(window.findChild<QPushButton*>("cmdOpen"), Qt::LeftButton);
  ASSERT_TRUE(window.movie().open());
  window.findChild<QAction*>("mnuMovieInput")->trigger();
  MovieInputWindow& view = window.movie_input();
  ASSERT_TRUE(view.isVisible());

  QTest::keyClicks(window.findChild<QLineEdit*>("txtStart"), "1677");
  auto* duration = window.findChild<QLineEdit*>("txtDuration");
  duration->selectAll();
  QTest::keyClicks(duration, "8");
  QTest::mouseClick(view.findChild<QPushButton*>("cmdGridFromFrame"), Qt::LeftButton);
  EXPECT_EQ(ControllerWordOf(window.grid(), 1), 0x45B0) << "frame 1677 of player 1";
  EXPECT_EQ(ControllerWordOf(window.grid(), 2), 0x4100) << "frame 1677 of player 2";
  EXPECT_TRUE(view.model().IsHighlighted(1684));
  EXPECT_EQ(view.model().top(), 1674) << "three frames above the range";

  // The two windows side by side, as they stand on a screen with room for both (the test's screen
  // has none, so there the view sits inside it), their frames left out.
  const QPixmap both = testing::SideBySide(window, view);
  QDir().mkpath(PADLOOM_SHOTS_DIR);
  EXPECT_TRUE(both.save(PADLOOM_SHOTS_DIR "/movie-input.png"));
}

}  // namespace
}  // namespace padloom
