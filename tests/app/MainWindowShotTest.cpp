/*
 * Drives the main window through one complete session and saves a picture of it. A temporary
 * folder receives the glyph files and a built movie and becomes the current folder; scripted
 * dialogs then open the movie and compose the text before a frame range is typed. A few checks
 * confirm that the window reached the intended state.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "app/MainWindow.h"
#include "dialogs/FileChooserDialog.h"
#include "io/OsFileSystem.h"
#include "movie/MovieTexts.h"
#include "support/ScriptedModalRunner.h"
#include "support/ScriptedPrompts.h"
#include "support/SmvBuilder.h"
#include "support/TempDir.h"

namespace padloom {
namespace {

namespace fs = std::filesystem;

// The main window as a user sees it at work: a movie open, "TAS!" composed from the shipped glyph
// set, a range typed. The picture goes into the README.
TEST(MainWindowShot, MovieOpenAndTextComposed) {
  testing::TempDir folder;
  for (const auto& entry : fs::directory_iterator(fs::path(PADLOOM_SOURCE_DIR) / "data/glyphs")) {
    // Only the pattern files are copied; other files of the glyph folder stay behind.
    if (entry.path().extension() == ".pat") {
      fs::copy_file(entry.path(), folder.path() / entry.path().filename());
    }
  }
  const testing::Bytes movie = testing::SmvBuilder()
                                   .Fill(testing::SmvFill::kZeros)
                                   .FrameCount(3600)
                                   .Mask(0x1F)    // five controllers
                                   .Option(0x04)  // Left+Right/Up+Down allowed: no question
                                   .DataOffset(32)
                                   .PlayerWords(testing::SmvBuilder::NoInput)
                                   .Build();
  testing::WriteFileBytes(folder.File("level1.smv"), movie);

  const fs::path previous = fs::current_path();
  fs::current_path(folder.path());  // glyphs are read from the current folder
  {
    // The inner block destroys the window and its helpers before the current folder is changed
    // back.
    testing::ScriptedModalRunner runner;
    testing::ScriptedPrompts prompts;
    io::OsFileSystem files;
    MainWindow window(runner, prompts, files);
    window.Start();
    // Each script is queued before the click that opens its dialog.
    runner.Then([](QDialog& dialog) {
      dialog.findChild<QLineEdit*>("txtFileOpen")->setText("level1.smv");
      QTest::keyClick(dialog.findChild<QLineEdit*>("txtFileOpen"), Qt::Key_Return);
    });
    QTest::mouseClick(window.findChild<QPushButton*>("cmdOpen"), Qt::LeftButton);
    runner.Then([](QDialog& dialog) {
      QTest::keyClicks(dialog.findChild<QLineEdit*>("txtInput"), "TAS!");
      QTest::keyClick(dialog.findChild<QLineEdit*>("txtInput"), Qt::Key_Return);
    });
    QTest::mouseClick(window.findChild<QPushButton*>("cmdText"), Qt::LeftButton);
    QTest::keyClicks(window.findChild<QLineEdit*>("txtStart"), "120");
    auto* duration = window.findChild<QLineEdit*>("txtDuration");
    // Typing replaces selected text, so the box ends up with 60 alone, whatever it held.
    duration->selectAll();
    QTest::keyClicks(duration, "60");

    EXPECT_EQ(window.editor().commands.LengthLabel(), "Movie Length:  3600 frames");
    EXPECT_TRUE(window.grid().IsOn(5, 1) && window.grid().IsOn(5, 2) && window.grid().IsOn(5, 3))
        << "the top of the T";
    // The last frame is inclusive: 120 + 60 - 1 = 179.
    EXPECT_EQ(window.findChild<QLineEdit*>("txtEnd")->text(), "179");
    // `save` does not create missing folders.
    QDir().mkpath(PADLOOM_SHOTS_DIR);
    EXPECT_TRUE(window.grab().save(PADLOOM_SHOTS_DIR "/main-window-text.png"));
  }
  // Restored before `folder` goes out of scope, so the process does not stay in a temporary
  // folder.
  fs::current_path(previous);
}

}  // namespace
}  // namespace padloom
