#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include "support/SmvBuilder.h"
#include "support/ui/MainWindowFixture.h"

namespace padloom {
namespace {

using testing::Bytes;

// The main window with a movie of 3601 frames for players 1 and 2 open, driven by the keyboard.
class MainWindowKeyboardTest : public testing::MainWindowFixture {
 protected:
  MainWindowKeyboardTest() { testing::WriteFileBytes(path, original); }
  // Opens the movie and gives the window the keyboard again, which the chooser took.
  void OpenAndActivate() {
    OpenMovie("level1.smv");
    QApplication::setActiveWindow(&window);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  // The names of the controls that Tab reaches from `first`, up to and back to it.
  QStringList TabFrom(const char* first) {
    Find(first)->setFocus();
    QStringList names{Focused()};
    for (int step = 0; step < 40 && QApplication::focusWidget() != nullptr; ++step) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      const QString name = Focused();
      if (name == names.front()) {
        break;
      }
      names << name;
    }
    return names;
  }
  static QString Focused() {
    QWidget* focus = QApplication::focusWidget();
    return focus == nullptr ? QStringLiteral("(none)") : focus->objectName();
  }
  // The word of `player` in `frame` of `bytes`; the file as it is now when none is given.
  std::uint16_t WordAt(std::int64_t frame, int player, Bytes bytes = {}) const {
    if (bytes.empty()) {
      bytes = testing::ReadFileBytes(path);
    }
    const std::size_t at =
        testing::SmvBuilder::WordOffsetIn(bytes, frame, testing::SmvBuilder::SlotOf(0x03, player));
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
  }

  const std::string path = folder.File("level1.smv");
  // The option already on, so that opening asks nothing.
  const Bytes original = testing::SmvBuilder().Option(0x04).Mask(0x03).FrameCount(3600).Build();
};

TEST_F(MainWindowKeyboardTest, TabFollowsTheFormAsItReads) {
  OpenAndActivate();
  // Players 3 to 5 are disabled for this movie, so Tab passes over them.
  const QStringList expected{"txtFile",   "cmdOpen", "chkPlayer2", "chkPlayer1", "gridLines",
                             "chkRoll",   "cmdText", "cmdLeft",    "cmdRight",   "cmdReset",
                             "cmdInvert", "cmdLoad", "cmdSave",    "txtStart",   "txtDuration",
                             "cmdInsert", "cmdExit"};
  EXPECT_EQ(TabFrom("txtFile"), expected) << "the read-only Ending Frame is out of the order";
  Find("txtEnd")->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(QApplication::focusWidget(), Find("txtEnd"))
      << "Ending Frame still takes a click, so that its text can be selected";
}

TEST_F(MainWindowKeyboardTest, StartTabDurationEnterInsertsTheWholeRange) {
  OpenAndActivate();
  QTest::mousePress(window.grid_view().Cell(1), Qt::LeftButton);  // player 1's "<"
  auto* start = Find<QLineEdit>("txtStart");
  start->setFocus();
  QTest::keyClicks(start, "100");
  QTest::keyClick(start, Qt::Key_Tab);
  ASSERT_EQ(Focused(), "txtDuration") << "Tab goes on to Duration";
  QTest::keyClicks(Find("txtDuration"), "5");
  QTest::keyClick(Find("txtDuration"), Qt::Key_Return);
  const std::uint16_t left = WordAt(100, 1);
  EXPECT_NE(left, WordAt(100, 1, original)) << "Enter in Duration pressed Insert";
  for (std::int64_t frame = 101; frame < 105; ++frame) {
    EXPECT_EQ(WordAt(frame, 1), left) << "over every frame of the range; frame " << frame;
  }
  EXPECT_EQ(WordAt(105, 1), WordAt(105, 1, original)) << "and only over the five frames typed";
  EXPECT_EQ(start->text(), "105") << "the start moves on as after a click on Insert";
  QTest::keyClick(start, Qt::Key_Return);
  EXPECT_EQ(WordAt(109, 1), left) << "Enter in Starting Frame presses Insert too";
  EXPECT_EQ(start->text(), "110");
}

}  // namespace
}  // namespace padloom
