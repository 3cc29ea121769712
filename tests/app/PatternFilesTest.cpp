#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QTest>
#include <filesystem>

#include "support/SmvBuilder.h"
#include "support/ui/MainWindowFixture.h"

namespace padloom {
namespace {

using PatternFilesTest = testing::MainWindowFixture;

// Save Pattern with a bare name writes NAME.pat; Load Pattern with the same bare name finds it.
TEST_F(PatternFilesTest, LoadFindsThePatternSavedUnderTheSameBareName) {
  for (int cell : {1, 17, 75}) {
    QTest::mousePress(window.grid_view().Cell(cell), Qt::LeftButton);
  }
  runner.Then(testing::TypeInChooser(folder, "mypat"));
  Click("cmdSave");
  ASSERT_TRUE(std::filesystem::exists(folder.File("mypat.pat"))) << "Save appends .pat";
  Click("cmdReset");
  ASSERT_FALSE(window.grid().IsOn(1));

  runner.Then(testing::TypeInChooser(folder, "mypat"));
  Click("cmdLoad");
  EXPECT_TRUE(prompts.shown().empty()) << "no \"File not found\": Load opened mypat.pat";
  for (int cell = 1; cell <= PatternGrid::kCells; ++cell) {
    EXPECT_EQ(window.grid().IsOn(cell), cell == 1 || cell == 17 || cell == 75) << "cell " << cell;
  }
  EXPECT_EQ(runner.runs(), 2);
}

// Text on a movie of players 1 and 2: the dialog says it takes four characters and that the rows of
// players 3 to 5 are left out.
TEST_F(PatternFilesTest, TheTextDialogSaysItsLimitsForTheOpenMovie) {
  testing::WriteFileBytes(folder.File("two.smv"),
                          testing::SmvBuilder().Option(0x04).Mask(0x03).FrameCount(60).Build());
  OpenMovie("two.smv");
  QString note;
  runner.Then([&note](QDialog& dialog) {
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("lblNote"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    note = label->text();
    QDir().mkpath(PADLOOM_SHOTS_DIR);
    EXPECT_TRUE(dialog.grab().save(PADLOOM_SHOTS_DIR "/text-input.png"));
    dialog.reject();
  });
  Click("cmdText");
  EXPECT_EQ(note.toStdString(),
            "Up to 4 characters. Players 3, 4, 5 are not in this movie: their glyph rows are left "
            "out.");
}

}  // namespace
}  // namespace padloom
