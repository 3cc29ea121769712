/*
 * Checks where windows are placed and which clicks a check box accepts. The first two tests feed
 * sizes and rectangles to CentredPlace and BesidePlace with no window involved. The last two show
 * real widgets, so a QApplication must exist before they run. The frame test takes its expected
 * corner from CentredPlace and so relies on the first table.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>

#include "support/WindowChecks.h"
#include "widgets/Placement.h"
#include "widgets/WholeAreaCheckBox.h"

namespace padloom {
namespace {

TEST(CentredPlace, TheClientGetsWhatTheFrameLeavesOfTheOuterSize) {
  // At 15 twips to the pixel. The corner centres this outer size, (1280 - 484) / 2 = 398, so the
  // frame changes only the client size: 484 - 2 = 482. On the 401 wide screen -41.5 rounds to -42.
  const QSize outer(484, 432);  // the main window's 7260 x 6480 twips
  const struct {
    const char* what;
    QSize frame_extra;
    QRect screen;
    WindowPlace place;
  } rows[] = {
      {"no frame told yet", {0, 0}, {0, 0, 1280, 1024}, {{484, 432}, {398, 296}}},
      {"a stacking manager's frame: 1 px sides, 20 px title, 1 px bottom",
       {2, 21},
       {0, 0, 1280, 1024},
       {{482, 411}, {398, 296}}},
      {"a frame with no side borders", {0, 24}, {0, 0, 1280, 1024}, {{484, 408}, {398, 296}}},
      {"a screen right of another", {8, 31}, {1920, 0, 1366, 768}, {{476, 401}, {2361, 168}}},
      {"halves round away from zero", {2, 21}, {0, 0, 1281, 1025}, {{482, 411}, {399, 297}}},
      {"a screen smaller than the window: not kept on it",
       {2, 21},
       {0, 0, 401, 301},
       {{482, 411}, {-42, -66}}},
  };
  for (const auto& row : rows) {
    const WindowPlace place = CentredPlace(outer, row.frame_extra, row.screen);
    EXPECT_EQ(place.client, row.place.client) << row.what;
    EXPECT_EQ(place.frame_top_left, row.place.frame_top_left) << row.what;
  }
}

// The input view beside a main window of 484 x 432 on screens of several sizes.
TEST(BesidePlace, BesideWhereItFitsElseInsideTheScreen) {
  struct Row {
    const char* what;
    QRect main;
    QSize outer;
    QRect screen;
    QRect expected;
  };
  const QRect screen(0, 0, 1280, 800);
  // With a gap of 8, the right side starts at 100 + 484 + 8 = 592 and the left at 700 - 8 - 559 =
  // 133. From 398 the right would end at 1449 and the left start at -169, so the view goes to 1280
  // - 559 = 721 and overlaps the main window.
  const Row rows[] = {
      {"room on the right", {100, 100, 484, 432}, {559, 432}, screen, {592, 100, 559, 432}},
      {"a wide screen: room on the right of the centred window",
       {398, 184, 484, 432},
       {559, 432},
       {0, 0, 1500, 800},
       {890, 184, 559, 432}},
      {"no room on the right, room on the left",
       {700, 100, 484, 432},
       {559, 432},
       screen,
       {133, 100, 559, 432}},
      {"room on neither side: inside the screen at its right edge",
       {398, 184, 484, 432},
       {559, 432},
       screen,
       {721, 184, 559, 432}},
      {"a bottom past the screen moves up",
       {100, 500, 484, 432},
       {559, 432},
       screen,
       {592, 368, 559, 432}},
      {"taller than the screen: cut to it",
       {100, 0, 484, 432},
       {559, 900},
       screen,
       {592, 0, 559, 800}},
      {"a screen that does not start at 0",
       {1400, 100, 484, 432},
       {559, 432},
       {1280, 0, 1280, 800},
       {1892, 100, 559, 432}},
  };
  for (const Row& row : rows) {
    const QRect placed = BesidePlace(row.main, row.outer, row.screen, 8);
    EXPECT_EQ(placed, row.expected) << row.what;
    EXPECT_TRUE(row.screen.contains(placed)) << row.what << ": wholly on the screen";
  }
}

TEST(CentredOnScreen, PlacesTheWindowAgainWhenItsFrameIsToldAfterItIsShown) {
  QWidget window;
  window.setWindowFlags(Qt::Window);
  const QSize outer(300, 200);
  CentredOnScreen placement(window, outer);
  EXPECT_EQ(window.size(), outer) << "before it is shown a window knows no frame";
  window.show();
  // Lets the window system's events arrive; the frame is known only after them.
  QApplication::processEvents();
  const QSize extra = window.frameGeometry().size() - window.geometry().size();
  // With no frame, extra would be zero and the size checks below would pass without any second
  // placement.
  ASSERT_FALSE(extra.isNull()) << "the platform gives shown windows a frame";
  EXPECT_EQ(window.frameGeometry().size(), outer);
  EXPECT_EQ(window.size(), outer - extra);
  const QRect screen = window.screen()->geometry();
  EXPECT_EQ(window.frameGeometry().topLeft(), CentredPlace(outer, extra, screen).frame_top_left);

  window.move(10, 10);
  // Gives the placement its chance to react to the move, which it must not take.
  QApplication::processEvents();
  EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(10, 10))
      << "once placed for its frame the window stays where it is moved";
}

TEST(WholeAreaCheckBox, AClickAnywhereInTheRectangleTogglesTheBox) {
  QWidget window;
  // Declared after its parent, so it is destroyed first and the parent never tries to delete an
  // object on the stack.
  WholeAreaCheckBox whole(QStringLiteral("Player 1 Enabled"), &window);
  whole.setGeometry(0, 0, 136, 31);
  window.show();
  testing::ClickFarFromText(whole);
  EXPECT_TRUE(whole.isChecked());
  // x = 134 is just inside the right edge of the 136 wide box.
  QTest::mouseClick(&whole, Qt::LeftButton, {}, QPoint(whole.width() - 2, whole.height() / 2));
  EXPECT_FALSE(whole.isChecked()) << "a click beside the text clears it";
  // x = 136 is the first column outside. The box is clear by now, so a click that counted would
  // show as checked.
  QTest::mouseClick(&whole, Qt::LeftButton, {}, QPoint(whole.width(), whole.height() / 2));
  EXPECT_FALSE(whole.isChecked()) << "a click beyond the rectangle misses it";
}

}  // namespace
}  // namespace padloom
