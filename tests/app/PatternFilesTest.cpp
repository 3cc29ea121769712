#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>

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

}  // namespace
}  // namespace padloom
