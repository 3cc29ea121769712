#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/MainWindow.h"
#include "io/ChannelNumbers.h"
#include "support/TempDir.h"

namespace padloom {
namespace {

// The program's own window, over the file system, message boxes and modal runner it makes for
// itself, built, used by commands that show no box and destroyed: under the sanitizers this sees
// the lifetimes of the wiring that main() uses and no test seam replaces.
TEST(ProductionMainWindow, BuildsWorksOnRealFilesAndGoesAwayCleanly) {
  // A box shown by mistake would wait for a user who never comes: fail and close it instead.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [] {
    if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      ADD_FAILURE() << "a modal box came up: " << modal->windowTitle().toStdString();
      modal->done(0);
    }
  });
  watch.start(20);

  testing::TempDir folder;
  const std::string path = folder.File("bytes.bin");
  testing::WriteFileBytes(path, {0x5A, 0xA5});
  const qsizetype top_levels = QApplication::topLevelWidgets().size();
  {
    auto window = std::make_unique<MainWindow>();
    window->Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->frameGeometry().size(), QSize(484, 432));

    ASSERT_EQ(window->channels().OpenForReading(io::kLoadChannel, path), 0)
        << "the window's channels reach the real files";
    EXPECT_EQ(window->channels().Read8(io::kLoadChannel, 2).value, 0xA5u);

    QTest::mousePress(window->grid_view().Cell(1), Qt::LeftButton);
    QTest::mouseClick(window->findChild<QPushButton*>("cmdRight"), Qt::LeftButton);
    EXPECT_TRUE(window->grid().IsOn(2));
    QTest::mouseClick(window->findChild<QPushButton*>("cmdExit"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    // The window goes with a channel still open: it closes what it owns.
  }
  EXPECT_EQ(QApplication::topLevelWidgets().size(), top_levels)
      << "nothing the window made outlives it";
  EXPECT_EQ(testing::ReadFileBytes(path), (testing::Bytes{0x5A, 0xA5})) << "reading wrote nothing";
}

}  // namespace
}  // namespace padloom
