/*
 * Tests the main window without a movie: its layout, its starting state, the grid under mouse and
 * keyboard, the access keys, closing, and the About box. Input goes in as Qt events or triggered
 * actions, and results are read back from the grid model, the cell labels or the controls. Cells
 * are numbered from 1 to 75, 15 to a player, with player 1 in the bottom row. Tests that need
 * keyboard focus first start and activate the window, and those that open a dialog queue its
 * script beforehand.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMultiMap>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "app/MainWindow.h"
#include "io/OsFileSystem.h"
#include "support/ScriptedModalRunner.h"
#include "support/ScriptedPrompts.h"
#include "support/WindowChecks.h"

namespace padloom {
namespace {

using testing::ScriptedModalRunner;
using testing::ScriptedPrompts;

class MainWindowTest : public ::testing::Test {
 protected:
  // Looks a control up by object name and type. A miss is recorded as a failure but still returns
  // null, so a caller that wants to stop there needs its own ASSERT.
  template <typename Widget = QWidget>
  Widget* Find(const char* name) {
    auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << "no control named " << name;
    return widget;
  }
  QAction* Action(const char* name) {
    return window.findChild<QAction*>(QString::fromLatin1(name));
  }
  // Sends a press without a release, which is enough because a cell changes on the press itself.
  void Press(int cell, Qt::MouseButton button) {
    QTest::mousePress(window.grid_view().Cell(cell), button);
  }
  // The text colour a cell's label shows.
  QColor TextOf(int cell) {
    return window.grid_view().Cell(cell)->palette().color(QPalette::WindowText);
  }

  ScriptedModalRunner runner;
  ScriptedPrompts prompts;
  io::OsFileSystem files;
  // Declared last because it is given the three objects above: members are built in this order and
  // destroyed in reverse, so the window goes first.
  MainWindow window{runner, prompts, files};
};

// Designed places in pixels (twips / 15), relative to the client area.
struct Expected {
  const char* name;
  QRect rect;
};

// Object names and rectangles in whole pixels; a control that is moved or renamed in the window
// has to be changed here too.
const Expected kPlaces[] = {
    {"cmdOpen", {369, 6, 103, 34}},       {"lblFile", {33, 15, 70, 19}},
    {"txtFile", {111, 12, 250, 24}},      {"chkPlayer1", {18, 177, 91, 31}},
    {"chkPlayer2", {18, 147, 91, 31}},    {"chkPlayer3", {18, 117, 91, 31}},
    {"chkPlayer4", {18, 87, 91, 31}},     {"chkPlayer5", {18, 57, 91, 31}},
    {"chkRoll", {18, 222, 94, 34}},       {"cmdText", {117, 222, 103, 34}},
    {"lblFrame3", {240, 225, 226, 19}},   {"lblFrame0", {231, 258, 100, 19}},
    {"txtStart", {336, 255, 136, 24}},    {"cmdLeft", {6, 264, 103, 34}},
    {"cmdRight", {117, 264, 103, 34}},    {"lblFrame2", {273, 288, 58, 19}},
    {"txtDuration", {336, 285, 136, 24}}, {"cmdReset", {6, 306, 103, 34}},
    {"cmdInvert", {117, 306, 103, 34}},   {"lblFrame1", {237, 318, 94, 19}},
    {"txtEnd", {336, 315, 136, 24}},      {"cmdLoad", {6, 348, 103, 34}},
    {"cmdSave", {117, 348, 103, 34}},     {"cmdInsert", {258, 348, 103, 34}},
    {"cmdExit", {369, 348, 103, 34}},
};

TEST_F(MainWindowTest, EveryControlSitsAtItsDesignedPlace) {
  for (const Expected& place : kPlaces) {
    QWidget* widget = Find(place.name);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->geometry(), place.rect) << place.name;
    // `geometry()` is relative to the parent, so the rectangles mean places in the client area
    // only if this is the parent.
    EXPECT_EQ(widget->parentWidget()->objectName(), "client") << place.name;
  }
  // The grid: Player 1 at the bottom, column 1 at the left, a pitch of 24 x 30 and 25 x 31 cells.
  EXPECT_EQ(window.grid_view().Cell(1)->geometry(), QRect(111, 177, 25, 31));
  // Column 15 is 14 pitches to the right: 111 + 14 x 24 = 447.
  EXPECT_EQ(window.grid_view().Cell(15)->geometry(), QRect(447, 177, 25, 31));
  // Cell 61 is column 1 of player 5, four rows up: 177 - 4 x 30 = 57.
  EXPECT_EQ(window.grid_view().Cell(61)->geometry(), QRect(111, 57, 25, 31));
  EXPECT_EQ(window.grid_view().Cell(75)->geometry(), QRect(447, 57, 25, 31));
  // Cell 38 is player 3, column 8, since 38 = 2 x 15 + 8. That is 7 pitches right and 2 rows up:
  // 177 - 60 = 117.
  EXPECT_EQ(window.grid_view().Cell(38)->geometry(), QRect(111 + 24 * 7, 117, 25, 31));
  // A `QRect` made from two points includes both. The last cell ends at 447 + 25 - 1 = 471 and 177
  // + 31 - 1 = 207, so the lines cover exactly the area of the cells.
  EXPECT_EQ(window.grid_view().Lines()->geometry(), QRect(QPoint(111, 57), QPoint(471, 207)));
}

TEST_F(MainWindowTest, ControlsStartInTheirDesignedState) {
  EXPECT_EQ(window.windowTitle(), "SNES9x Padloom");
  const char* captions[][2] = {{"cmdOpen", "&Open"},        {"cmdText", "&Text"},
                               {"cmdLeft", "Shift &Left"},  {"cmdRight", "Shift &Right"},
                               {"cmdReset", "Re&set"},      {"cmdInvert", "In&vert"},
                               {"cmdLoad", "Load Pattern"}, {"cmdSave", "Save Pattern"},
                               {"cmdInsert", "&Insert"},    {"cmdExit", "E&xit"}};
  for (const auto& [name, caption] : captions) {
    EXPECT_EQ(Find<QPushButton>(name)->text(), caption) << name;
  }
  EXPECT_EQ(Find<QLabel>("lblFile")->text(), "Movie File");
  EXPECT_EQ(Find<QLabel>("lblFrame3")->text(), "Movie Length:");
  EXPECT_EQ(Find<QLabel>("lblFrame0")->text(), "Starting Frame");
  EXPECT_EQ(Find<QLabel>("lblFrame2")->text(), "Duration");
  EXPECT_EQ(Find<QLabel>("lblFrame1")->text(), "Ending Frame");
  EXPECT_EQ(Find<QCheckBox>("chkRoll")->text(), "Roll Input?");
  EXPECT_FALSE(Find<QCheckBox>("chkRoll")->isChecked());
  for (int player = 1; player <= 5; ++player) {
    // Kept in a variable because `constData()` points into it and is used until the end of the
    // pass.
    const QByteArray name = "chkPlayer" + QByteArray::number(player);
    auto* box = Find<QCheckBox>(name.constData());
    EXPECT_EQ(box->text(), QStringLiteral("Player %1").arg(player));
    EXPECT_TRUE(box->isChecked() && box->isEnabled()) << name.constData();
  }
  // With no movie open, the text boxes and Insert are disabled and the boxes are empty.
  for (const char* name : {"txtFile", "txtStart", "txtDuration", "txtEnd"}) {
    EXPECT_FALSE(Find<QLineEdit>(name)->isEnabled()) << name;
    EXPECT_TRUE(Find<QLineEdit>(name)->text().isEmpty()) << name;
  }
  EXPECT_FALSE(Find<QPushButton>("cmdInsert")->isEnabled());
  EXPECT_FALSE(Action("mnuUDLR")->isEnabled());
  EXPECT_FALSE(Action("mnuUDLR")->isChecked());
  EXPECT_FALSE(Action("mnuControllers")->isEnabled());
  EXPECT_TRUE(Action("mnuAbout")->isEnabled());
  EXPECT_EQ(Action("mnuAbout")->menu(), nullptr) << "About is an item of the bar itself";
  EXPECT_EQ(Find<QPushButton>("cmdOpen")->font().family(), "Arial");
  EXPECT_TRUE(Find<QPushButton>("cmdOpen")->font().bold());
  EXPECT_DOUBLE_EQ(window.grid_view().Cell(1)->font().pointSizeF(), 12.0);
  for (int cell = 1; cell <= 75; ++cell) {
    EXPECT_EQ(TextOf(cell), QColor(Qt::black)) << "cell " << cell << " starts off";
  }
}

TEST_F(MainWindowTest, AnyMouseButtonTogglesACellOfACheckedRow) {
  Press(20, Qt::LeftButton);
  EXPECT_TRUE(window.grid().IsOn(20));
  EXPECT_EQ(TextOf(20), QColor(Qt::white));
  Press(20, Qt::RightButton);
  EXPECT_FALSE(window.grid().IsOn(20));
  EXPECT_EQ(TextOf(20), QColor(Qt::black));
  Press(21, Qt::RightButton);
  EXPECT_TRUE(window.grid().IsOn(21)) << "the right button turns an off cell on";
  Press(22, Qt::MiddleButton);
  EXPECT_TRUE(window.grid().IsOn(22));
}

// A press and drag gives every cell passed the state the pressed cell took: on from an off cell,
// off from an on one; cells of an unchecked row stay off.
TEST_F(MainWindowTest, ADragGivesEveryCellPassedTheStateOfThePressedOne) {
  // Presses cell `from`, moves over the centres of the cells in `over` and releases. Cells between
  // two listed ones are skipped by the pointer, which lets a test check that the grid fills such
  // gaps itself.
  const auto drag = [this](int from, std::initializer_list<int> over) {
    CellLabel* first = window.grid_view().Cell(from);
    QTest::mousePress(first, Qt::LeftButton);
    // The pressed label keeps the pointer: every move of the drag comes to it.
    for (int cell : over) {
      const QPoint centre = window.grid_view().Cell(cell)->geometry().center();
      // A cell's geometry is in its parent's coordinates, while a mouse event carries those of the
      // label that receives it. The result may lie far outside `first`.
      const QPointF at = first->mapFromParent(centre);
      // A move has no button of its own, hence `NoButton`; the held left button is given in the
      // set of buttons after it.
      QMouseEvent move(QEvent::MouseMove, at, first->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
      QApplication::sendEvent(first, &move);
    }
    QTest::mouseRelease(first, Qt::LeftButton);
  };
  // One move from 5 straight to 15: cells 6 to 14 get no event of their own and must still turn
  // on.
  drag(5, {15});  // player 1 from column 5 to 15 in one long move
  for (int cell = 1; cell <= 75; ++cell) {
    EXPECT_EQ(window.grid().IsOn(cell), cell >= 5 && cell <= 15)
        << "cell " << cell << ": every cell on the way turns on, none of the other rows";
  }
  // Cell 10 is on, so the press turns it off and the drag carries that on: 10 to 13 go off, 11
  // without an event of its own, while 5 to 9 and 14 to 15 stay on.
  drag(10, {12, 13});  // from an on cell: off on the way
  for (int cell = 5; cell <= 15; ++cell) {
    EXPECT_EQ(window.grid().IsOn(cell), cell < 10 || cell > 13) << "cell " << cell;
  }
  QTest::mouseClick(Find<QCheckBox>("chkPlayer4"), Qt::LeftButton);  // unchecks player 4
  // All three cells are in column 11: 41 = 30 + 11, 56 = 45 + 11 and 71 = 60 + 11.
  drag(41, {56, 71});  // on from player 3 through the unchecked row 4 to player 5
  EXPECT_TRUE(window.grid().IsOn(41) && window.grid().IsOn(71));
  EXPECT_TRUE(window.grid().IsOn(15)) << "the cell beside the one pressed next is not passed";
  EXPECT_FALSE(window.grid().IsOn(56)) << "a cell of an unchecked row stays off";
  // Cell 14 is still on from the first drag, so a single press has to turn it off.
  QTest::mousePress(window.grid_view().Cell(14), Qt::LeftButton);
  QTest::mouseRelease(window.grid_view().Cell(14), Qt::LeftButton);
  EXPECT_FALSE(window.grid().IsOn(14)) << "a press without a drag toggles that one cell";
}

// Each cell says which button it is, also while it is off and shows nothing.
TEST_F(MainWindowTest, EveryCellNamesItsPlayerAndButton) {
  const char* captions[] = {"<", "^", ">", "v", "0", "A", "B", "Y",
                            "X", "1", "L", "R", "2", "S", "s"};
  for (int cell = 1; cell <= 75; ++cell) {
    // Subtracting 1 first keeps column 15 in its own row. For cell 38, 37 / 15 + 1 gives player 3,
    // and 37 % 15 = 7 picks "Y".
    const int player = (cell - 1) / 15 + 1;
    EXPECT_EQ(window.grid_view().Cell(cell)->toolTip(),
              QStringLiteral("Player %1: %2").arg(player).arg(captions[(cell - 1) % 15]));
  }
  EXPECT_EQ(window.grid_view().Cell(PatternGrid::CellOf(3, 6))->toolTip(), "Player 3: A");
}

// The grid is one stop of Tab: there the arrows move the framed cell and Space toggles it.
TEST_F(MainWindowTest, TheKeyboardMovesThroughTheGridAndSpaceToggles) {
  window.Start();
  window.activateWindow();
  // Without an active window `focusWidget()` would be null, so the keys below would have no
  // target.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  Find("chkPlayer1")->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QWidget* grid = QApplication::focusWidget();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->objectName(), "gridLines") << "Tab goes from the players into the grid";
  EXPECT_EQ(window.grid_view().current(), PatternGrid::CellOf(5, 1)) << "at the top left";
  QTest::keyClick(grid, Qt::Key_Space);
  EXPECT_TRUE(window.grid().IsOn(5, 1));
  // From player 5, column 1, two steps right and one down lead to player 4, column 3.
  QTest::keyClick(grid, Qt::Key_Right);
  QTest::keyClick(grid, Qt::Key_Right);
  QTest::keyClick(grid, Qt::Key_Down);
  QTest::keyClick(grid, Qt::Key_Space);
  EXPECT_TRUE(window.grid().IsOn(4, 3)) << "Down goes towards player 1";
  // Twenty steps are more than the 15 columns and 5 rows, so the frame must end in the bottom left
  // corner, cell 1, without wrapping round.
  for (int i = 0; i < 20; ++i) {
    QTest::keyClick(grid, Qt::Key_Left);
    QTest::keyClick(grid, Qt::Key_Down);
  }
  EXPECT_EQ(window.grid_view().current(), 1) << "the arrows stop at the edges";
  // Up from cell 1 leads to player 2, column 1. Two presses of Space turn that cell on and off
  // again.
  QTest::keyClick(grid, Qt::Key_Up);
  QTest::keyClick(grid, Qt::Key_Space);
  QTest::keyClick(grid, Qt::Key_Space);
  EXPECT_FALSE(window.grid().IsOn(2, 1)) << "Space toggles back";
  QTest::keyClick(grid, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), "chkRoll") << "Tab leaves the grid";

  // A click puts the keyboard on the cell clicked.
  QTest::mousePress(window.grid_view().Cell(38), Qt::LeftButton);
  EXPECT_EQ(QApplication::focusWidget(), grid);
  EXPECT_EQ(window.grid_view().current(), 38);
  QDir().mkpath(PADLOOM_SHOTS_DIR);
  EXPECT_TRUE(window.grab().save(PADLOOM_SHOTS_DIR "/main-window-grid-focus.png"));
}

TEST_F(MainWindowTest, UncheckingAPlayerClearsItsRowAndBlocksIt) {
  for (int column = 1; column <= 15; column += 2) {
    // Turns on the odd columns of player 3, cells 31, 33 and so on to 45, so that unchecking has
    // something to clear.
    Press(30 + column, Qt::LeftButton);
  }
  QTest::mouseClick(Find<QCheckBox>("chkPlayer3"), Qt::LeftButton);
  EXPECT_FALSE(window.grid().IsChecked(3));
  // Looks at the label colours as well as the model, because the view must follow when a whole row
  // is cleared.
  for (int cell = 31; cell <= 45; ++cell) {
    EXPECT_FALSE(window.grid().IsOn(cell)) << "cell " << cell;
    EXPECT_EQ(TextOf(cell), QColor(Qt::black));
  }
  Press(33, Qt::LeftButton);
  EXPECT_FALSE(window.grid().IsOn(33)) << "a press on an unchecked row does nothing";
}

TEST_F(MainWindowTest, ABoxTakesAClickAnywhereInItsDesignedRectangle) {
  window.show();
  for (int player = 1; player <= 5; ++player) {
    const QByteArray name = "chkPlayer" + QByteArray::number(player);
    auto* box = Find<QCheckBox>(name.constData());
    ASSERT_NE(box, nullptr);
    // The style decides which part of a check box takes a click, so the click is placed away from
    // the caption. The second click checks the row again and shows that both directions work.
    testing::ClickFarFromText(*box);
    EXPECT_FALSE(window.grid().IsChecked(player)) << name.constData();
    testing::ClickFarFromText(*box);
    EXPECT_TRUE(window.grid().IsChecked(player)) << name.constData();
  }
  auto* roll = Find<QCheckBox>("chkRoll");
  ASSERT_NE(roll, nullptr);
  testing::ClickFarFromText(*roll);
  EXPECT_TRUE(window.grid().IsRoll());
  EXPECT_EQ(Find<QPushButton>("cmdLeft")->text(), "Roll &Left");
}

TEST_F(MainWindowTest, ButtonsRunTheGridOperations) {
  // One cell is followed through the buttons: 1 moves right to 2 and back to 1, then Invert turns
  // it off and turns on the others, seen at cell 75.
  Press(1, Qt::LeftButton);
  QTest::mouseClick(Find<QPushButton>("cmdRight"), Qt::LeftButton);
  EXPECT_TRUE(window.grid().IsOn(2));
  QTest::mouseClick(Find<QPushButton>("cmdLeft"), Qt::LeftButton);
  EXPECT_TRUE(window.grid().IsOn(1));
  QTest::mouseClick(Find<QPushButton>("cmdInvert"), Qt::LeftButton);
  EXPECT_FALSE(window.grid().IsOn(1));
  EXPECT_TRUE(window.grid().IsOn(75));
  QTest::mouseClick(Find<QPushButton>("cmdReset"), Qt::LeftButton);
  for (int cell = 1; cell <= 75; ++cell) {
    EXPECT_FALSE(window.grid().IsOn(cell));
  }
  QTest::mouseClick(Find<QCheckBox>("chkRoll"), Qt::LeftButton);
  EXPECT_EQ(Find<QPushButton>("cmdLeft")->text(), "Roll &Left");
  EXPECT_EQ(Find<QPushButton>("cmdRight")->text(), "Roll &Right");
  // Reset has emptied the grid, so cell 1 can come on only by the roll from column 15.
  Press(15, Qt::LeftButton);
  QTest::mouseClick(Find<QPushButton>("cmdRight"), Qt::LeftButton);
  EXPECT_TRUE(window.grid().IsOn(1)) << "with Roll Input? checked column 15 comes round to 1";
}

TEST_F(MainWindowTest, AccessKeysPressTheirButtons) {
  window.Start();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  Press(1, Qt::LeftButton);
  // A button pressed by its access key clicks after a short animation: wait for its effect.
  const auto access_key = [this](Qt::Key key, const std::function<bool()>& effect) {
    QTest::keyClick(&window, key, Qt::AltModifier);
    return QTest::qWaitFor(effect, 5000);
  };
  // The keys build on each other: the lit cell goes from 1 to 2 and back, Invert then turns 1 off
  // and 2 on, and Reset turns 2 off. Changing the order would break the later conditions.
  EXPECT_TRUE(access_key(Qt::Key_R, [this] { return window.grid().IsOn(2); }))
      << "Alt+R is Shift Right";
  EXPECT_TRUE(access_key(Qt::Key_L, [this] { return window.grid().IsOn(1); }))
      << "Alt+L is Shift Left";
  EXPECT_TRUE(access_key(Qt::Key_V, [this] { return !window.grid().IsOn(1); }))
      << "Alt+V is Invert";
  EXPECT_TRUE(window.grid().IsOn(2));
  EXPECT_TRUE(access_key(Qt::Key_S, [this] { return !window.grid().IsOn(2); })) << "Alt+S is Reset";
  // Alt+T now belongs to Text alone: it opens the text dialog at once.
  runner.Then([](QDialog& dialog) { dialog.reject(); });
  // Text opens a modal dialog, so the script that rejects it has to be waiting by now; the
  // runner's count shows that a dialog was run.
  QTest::keyClick(&window, Qt::Key_T, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([this] { return runner.runs() == 1; }, 5000)) << "Alt+T presses Text";
}

// Every access key of the window (the menu bar's and the buttons') is taken once, so that Alt and
// a letter always does one thing; Alt+M opens the Movie menu and Alt+A the About box.
TEST_F(MainWindowTest, AccessKeysAreUniqueAndReachTheMenus) {
  // Maps each letter to the controls that claim it, and keeps several owners for one letter so
  // that a clash can be named in the message.
  QMultiMap<QChar, QString> owners;
  // Records the letter after the first '&' in lower case, as Alt+S and Alt+s are one key. A text
  // without '&', or with it as the last character, adds nothing.
  const auto take = [&owners](const QString& text, const QString& owner) {
    const qsizetype amp = text.indexOf(QLatin1Char('&'));
    if (amp >= 0 && amp + 1 < text.size()) {
      owners.insert(text.at(amp + 1).toLower(), owner);
    }
  };
  for (QAction* item : window.menuBar()->actions()) {
    take(item->text(), item->text());
  }
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    take(button->text(), button->objectName());
  }
  // Open turns into Close when a movie is open: both keys belong to that one button.
  take(QStringLiteral("&Close"), QStringLiteral("cmdOpen"));
  // Left and Right change their captions when Roll Input? is checked, so both captions count,
  // under the same owner.
  take(QStringLiteral("Roll &Left"), QStringLiteral("cmdLeft"));
  take(QStringLiteral("Roll &Right"), QStringLiteral("cmdRight"));
  for (const QChar key : owners.uniqueKeys()) {
    QStringList names = owners.values(key);
    // Open and Roll captions may give one button the same letter twice, as with "Shift &Left" and
    // "Roll &Left"; that is no clash, so equal owners count once.
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 1) << "Alt+" << QString(key).toStdString() << " belongs to "
                               << names.join(", ").toStdString();
  }
  EXPECT_TRUE(owners.contains(QLatin1Char('m'))) << "the Movie menu has a key";
  EXPECT_TRUE(owners.contains(QLatin1Char('a'))) << "the About item has a key";

  window.Start();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  auto* movie = window.findChild<QMenu*>(QStringLiteral("mnuMovie"));
  ASSERT_NE(movie, nullptr);
  QTest::keyClick(&window, Qt::Key_M, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([movie] { return movie->isVisible(); }, 5000))
      << "Alt+M opens the Movie menu";
  // The open menu is a popup that takes keyboard input, so it is closed before Alt+A is tried.
  movie->close();
  runner.Then([](QDialog& about) { about.accept(); });
  QTest::keyClick(&window, Qt::Key_A, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([this] { return runner.runs() == 1; }, 5000))
      << "Alt+A shows the About box";
}

TEST_F(MainWindowTest, StartsCentredOnTheScreenAtItsOuterSize) {
  window.Start();
  const QRect frame = window.frameGeometry();
  // On a platform without window frames both sizes would be equal, and the checks on the outer
  // size below would not test the frame.
  ASSERT_NE(frame.size(), window.size()) << "the platform tells the window a frame once shown";
  // At 15 twips to a pixel, 7260 / 15 = 484 and 6480 / 15 = 432.
  EXPECT_EQ(frame.size(), QSize(484, 432)) << "7260 x 6480 twips, frame included";
  const QSize screen = window.screen()->size();
  // The half pixel of tolerance is for an odd difference: a screen 1365 wide gives 440.5, and both
  // 440 and 441 pass.
  EXPECT_NEAR(frame.left(), (screen.width() - 484) / 2.0, 0.5);
  EXPECT_NEAR(frame.top(), (screen.height() - 432) / 2.0, 0.5);
}

TEST_F(MainWindowTest, EscapeAndExitEndTheWindowWithoutAQuestion) {
  window.Start();
  QApplication::setActiveWindow(&window);
  Find<QLineEdit>("txtStart")->setFocus();
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible()) << "Esc presses E&xit";

  // The first window is closed by now, so the Exit button gets a window of its own. Both share
  // `prompts`, so the last check covers both ways out.
  MainWindow second(runner, prompts, files);
  second.Start();
  QTest::mouseClick(second.findChild<QPushButton*>("cmdExit"), Qt::LeftButton);
  EXPECT_FALSE(second.isVisible());
  EXPECT_TRUE(prompts.shown().empty()) << "ending the program asks nothing";
}

TEST_F(MainWindowTest, AboutBoxIsCentredOverTheWindowAndClosedByEnterNotEsc) {
  window.Start();
  window.move(-200, -120);  // partly off the screen: the box follows, unclamped
  QApplication::processEvents();
  const QRect main_frame = window.frameGeometry();
  // Filled in by the script while the box is open and compared after it has closed. The captures
  // by reference hold because the box runs inside `trigger()` below.
  QRect about_frame;
  QString caption;
  runner.Then([&](QDialog& about) {
    about_frame = about.frameGeometry();
    caption = about.windowTitle();
    // 3630 / 15 = 242 and 3000 / 15 = 200; `size()` leaves out the frame.
    EXPECT_EQ(about.size(), QSize(242, 200)) << "client area 3630 x 3000 twips";
    auto* ok = about.findChild<QPushButton*>("cmdOK");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "Holla");
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(about.findChild<QLabel*>("lblAbout")->text(), "SNES9x Padloom v1.0");
    // Esc comes before Enter, since the checks after it need the box still open; Enter then
    // presses the default button and lets `trigger()` return.
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_TRUE(about.isVisible()) << "the box has no cancel button: Esc presses nothing";
    EXPECT_TRUE(window.isVisible()) << "Esc in the box does not reach the main window's E&xit";
    QTest::keyClick(&about, Qt::Key_Return);
  });
  // Lights a cell beforehand, so that the last check can tell whether the box disturbed the grid.
  Press(7, Qt::LeftButton);
  Action("mnuAbout")->trigger();
  EXPECT_EQ(runner.runs(), 1);
  EXPECT_EQ(caption, "About SNES9x Padloom");
  // Centres are whole pixels, so halving odd sizes can shift them by one.
  EXPECT_NEAR(about_frame.center().x(), main_frame.center().x(), 1);
  EXPECT_NEAR(about_frame.center().y(), main_frame.center().y(), 1);
  // The window's left edge is at -200, so a centred box 242 wide starts near -200 + (484 - 242) /
  // 2 = -79.
  EXPECT_LT(about_frame.left(), 0) << "no clamping to the screen";
  EXPECT_TRUE(window.grid().IsOn(7)) << "the About box changes nothing in the grid";
}

TEST_F(MainWindowTest, Screenshots) {
  window.Start();
  // A small picture: "HI" over the five rows, and a checked Roll box.
  const int on[] = {61, 63, 46, 47, 48, 31, 33, 16, 18, 1, 3, 65, 50, 35, 20, 5};
  for (int cell : on) {
    Press(cell, Qt::LeftButton);
  }
  QDir().mkpath(PADLOOM_SHOTS_DIR);
  EXPECT_TRUE(window.grab().save(PADLOOM_SHOTS_DIR "/main-window.png"));
  // The box is open only while its script runs, so its picture is taken there, before `accept()`
  // closes it.
  runner.Then([](QDialog& about) {
    EXPECT_TRUE(about.grab().save(PADLOOM_SHOTS_DIR "/about.png"));
    about.accept();
  });
  Action("mnuAbout")->trigger();
}

}  // namespace
}  // namespace padloom
