/*
 * Drives the movie input view through a main window with simulated keys, clicks, wheel turns and
 * menu choices, then reads the results back from the table model, the text fields, the grid and
 * the drawn pixels. The starting frame and duration fields are the state that both windows share:
 * picking rows writes them, and the highlight follows them. Table rows are counted from the first
 * frame in view, so the helpers convert between rows and frames through the model's top. A test
 * opens the view with OpenView before it sends events to the table.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <string>

#include "app/InputTableView.h"
#include "app/MarkedBitsDelegate.h"
#include "app/MovieInputModel.h"
#include "app/MovieInputWindow.h"
#include "grid/ControllerWord.h"
#include "support/SmvBuilder.h"
#include "support/ui/MainWindowFixture.h"

namespace padloom {
namespace {

using testing::SmvBuilder;

// The text of a word written out here from the button table: the twelve buttons, then the marked
// bits that have none.
std::string WordShown(std::uint16_t word) {
  // The order here is the order of the letters in the table's text, not the order of the bits. For
  // 0x0280, bit 0x0200 puts '<' at index 0 and bit 0x0080 puts 'A' at index 4, which gives "<   A
  // ".
  const std::pair<std::uint16_t, char> buttons[] = {
      {0x0200, '<'}, {0x0800, '^'}, {0x0100, '>'}, {0x0400, 'v'}, {0x0080, 'A'}, {0x8000, 'B'},
      {0x4000, 'Y'}, {0x0040, 'X'}, {0x0020, 'L'}, {0x0010, 'R'}, {0x1000, 'S'}, {0x2000, 's'}};
  // Kept apart from the buttons because these marks take no fixed place: they are packed together
  // in this order, so 0x0003 ends in "[0*]".
  const std::pair<std::uint16_t, char> others[] = {
      {0x0002, '0'}, {0x0004, '1'}, {0x0008, '2'}, {0x0001, '*'}};
  std::string text;
  for (const auto& [bit, letter] : buttons) {
    // A button that is not pressed still adds a space, so the button part is twelve characters
    // long for any word and each letter keeps its column.
    text += (word & bit) != 0 ? letter : ' ';
  }
  std::string marks;
  for (const auto& [bit, letter] : others) {
    if ((word & bit) != 0) {
      marks += letter;
    }
  }
  // A word without marked bits ends after the twelve characters. With marks, a space stands at
  // index 12 and the bracket opens at index 13, so 0x0002 gives thirteen spaces and then "[0]".
  return marks.empty() ? text : text + " [" + marks + "]";
}

// The main window with a two-pad movie of 3000 frames open, and its input view.
class MovieInputWindowTest : public testing::MainWindowFixture {
 protected:
  // Word and Reset take the frame first, and Word then takes the controller counted from 0, so
  // controller 0 appears under Player 1. Frames not set here hold SmvBuilder's filler words, which
  // the tests work out again with FillerWord.
  void SetUp() override {
    OpenMovie(SmvBuilder()
                  .Mask(0x03)
                  .FrameCount(3000)
                  .Word(3, 0, 0x0280)  // Left + A
                  .Word(3, 1, 0x8000)  // B
                  .Word(4, 0, 0x0002)  // a bit without a button
                  .Word(5, 0, 0x0282)  // Left + A and a bit without a button
                  .Reset(6)
                  .Build());
  }

  // Hides the fixture's OpenMovie, which takes a file name, hence the qualified call at the end.
  // The file must be written before that call opens it, and its path is kept so that a test can
  // change the file later.
  void OpenMovie(const testing::Bytes& bytes) {
    path = folder.File("movie.smv");
    testing::WriteFileBytes(path, bytes);
    MainWindowFixture::OpenMovie("movie.smv");
  }
  QAction* Action(const char* name) {
    return window.findChild<QAction*>(QString::fromLatin1(name));
  }
  MovieInputWindow& View() { return window.movie_input(); }
  const MovieInputModel& Model() { return View().model(); }
  // Opens the view by its shortcut, as a user would.
  void OpenView() {
    // The shortcut is sent to the main window, which has to be active first; on a second opening
    // the view may have held the activation before. A failed ASSERT in this helper leaves only the
    // helper, and the calling test goes on.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_I, Qt::ControlModifier);
    ASSERT_TRUE(View().isVisible());
    ASSERT_TRUE(QTest::qWaitFor([this] { return View().isActiveWindow(); }))
        << "the view takes the keyboard";
  }
  // The text the table shows for `frame` in `column`, or "<not shown>".
  std::string Shown(std::int64_t frame, int column) {
    // With the view at top 100, frame 102 is row 2. A frame above the view gives a negative row,
    // and the comparison with FrameAt also turns down a row that does not hold the frame asked
    // for.
    const int row = static_cast<int>(frame - Model().top());
    if (row < 0 || row >= Model().rowCount() || Model().FrameAt(row) != frame) {
      return "<not shown>";
    }
    return Model().index(row, column).data().toString().toStdString();
  }
  std::string Field(const char* field) { return Find<QLineEdit>(field)->text().toStdString(); }
  // The point of the middle of table row `row` in the table's viewport.
  QPoint RowPoint(int row) {
    // Half a row is added so that the point stays clear of the row's borders: with rows 20 pixels
    // high, row 2 gives y = 50.
    const int height = View().table().RowHeight();
    return {20, row * height + height / 2};
  }
  void Mouse(QEvent::Type type, int row, Qt::MouseButtons buttons,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // A table view receives its mouse events through the viewport, so the event goes there in
    // viewport coordinates. sendEvent delivers it before returning, and the caller can check the
    // result at once.
    QWidget* viewport = View().table().viewport();
    const QPoint at = RowPoint(row);
    // In Qt a move event names no button of its own; the buttons held during a drag are passed in
    // `buttons`. A release is the other way round: it names the left button while `buttons` is
    // already empty.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, viewport->mapToGlobal(at), button, buttons, modifiers);
    QApplication::sendEvent(viewport, &event);
  }

  // Full path of the open movie, set by OpenMovie; a test writes through it behind the program's
  // back.
  std::string path;
};

TEST_F(MovieInputWindowTest, ViewMenuOpensTheWindowBesideTheMainWindowWhileAMovieIsOpen) {
  const QList<QAction*> bar = window.menuBar()->actions();
  // The checks below index from the end of the bar, so a bar that is too short has to stop the
  // test here.
  ASSERT_GE(bar.size(), 3);
  EXPECT_EQ(bar[bar.size() - 2]->text(), "Vie&w")
      << "View stands just before About; Alt+W opens it, as Alt+V is Invert";
  EXPECT_EQ(bar.back()->objectName(), "mnuAbout");
  QAction* item = Action("mnuMovieInput");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), "Movie &Input");
  EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
  EXPECT_TRUE(item->isEnabled());

  OpenView();
  EXPECT_EQ(View().windowTitle(), "Movie Input");
  EXPECT_FALSE(View().isModal());
  // The test's screen has room beside the main window on neither side: the view stands inside it.
  EXPECT_TRUE(window.screen()->availableGeometry().contains(View().frameGeometry()))
      << "wholly on the screen";
  EXPECT_EQ(View().frameGeometry().top(), window.frameGeometry().top());
  EXPECT_EQ(Model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Frame");
  EXPECT_EQ(Model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Player 1");
  EXPECT_EQ(Model().headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Player 2");
  EXPECT_EQ(Model().columnCount(), 3);
  EXPECT_TRUE(View().table().font().fixedPitch());
  EXPECT_EQ(Model().flags(Model().index(0, 1)) & Qt::ItemIsEditable, Qt::NoItemFlags);

  // Sent to the table because it is the widget a user has the keyboard in, so this also shows that
  // the table lets Esc through to the view.
  QTest::keyClick(&View().table(), Qt::Key_Escape);
  EXPECT_FALSE(View().isVisible()) << "Esc closes the view";
  OpenView();
  Click("cmdOpen");  // Close
  EXPECT_FALSE(window.movie().open());
  EXPECT_FALSE(View().isVisible()) << "closing the movie closes its view";
  EXPECT_EQ(Model().rowCount(), 0);
  EXPECT_FALSE(item->isEnabled());
  item->trigger();
  EXPECT_FALSE(View().isVisible()) << "no view without a movie";
}

// The view opens wholly on the screen: beside the main window where it fits, otherwise inside the
// screen; and it opens again at the size the user gave it, also in the next run.
TEST_F(MovieInputWindowTest, TheViewOpensOnTheScreenAndKeepsItsSize) {
  // A size saved earlier would decide how the view opens the first time, so the stored group is
  // removed before that.
  QSettings().remove(QStringLiteral("MovieInput"));
  const QRect screen = window.screen()->availableGeometry();
  // As on a 1280-pixel screen with the main window centred: no room on either side.
  window.move(screen.left() + (screen.width() - window.frameGeometry().width()) / 2, window.y());
  OpenView();
  QRect view = View().frameGeometry();
  EXPECT_TRUE(screen.contains(view)) << "the whole frame on the screen";
  EXPECT_GE(view.top(), screen.top());

  View().resize(View().width() + 40, View().height() - 60);
  // Read back after the resize rather than computed, so that the comparisons use the size the
  // window really took.
  const QSize chosen = View().size();
  QTest::keyClick(&View().table(), Qt::Key_Escape);
  OpenView();
  EXPECT_EQ(View().size(), chosen) << "reopened at the size it was given";
  QTest::keyClick(&View().table(), Qt::Key_Escape);

  // This window has a view of its own, so a matching size cannot come from the view object resized
  // above.
  MainWindow next(runner, prompts, files);  // the next run
  next.Start();
  // The answer to the file chooser has to be queued before the click that brings the chooser up.
  runner.Then(testing::TypeInChooser(folder, "movie.smv"));
  QTest::mouseClick(next.findChild<QPushButton*>("cmdOpen"), Qt::LeftButton);
  ASSERT_TRUE(next.movie().open());
  next.findChild<QAction*>("mnuMovieInput")->trigger();
  EXPECT_EQ(next.movie_input().size(), chosen) << "the size is kept with the settings";
  EXPECT_TRUE(next.screen()->availableGeometry().contains(next.movie_input().frameGeometry()));
}

TEST_F(MovieInputWindowTest, RowsShowTheFramesWords) {
  OpenView();
  EXPECT_EQ(Model().top(), 0);
  EXPECT_GE(Model().rowCount(), 10);
  // The movie has some 3000 frames, so a model that made a row for each of them would fail here.
  EXPECT_LT(Model().rowCount(), 100) << "only the rows on screen";
  EXPECT_EQ(Shown(3, 0), "3");
  EXPECT_EQ(Shown(3, 1), "<   A       ");
  EXPECT_EQ(Shown(3, 2), "     B      ");
  EXPECT_EQ(Shown(4, 1), "             [0]");
  EXPECT_EQ(Shown(5, 1), "<   A        [0]");
  // A reset has no controller words to show: the first player's column carries the text and the
  // second stays empty.
  EXPECT_EQ(Shown(6, 1), "reset");
  EXPECT_EQ(Shown(6, 2), "");
  EXPECT_EQ(Shown(0, 1), WordShown(SmvBuilder::FillerWord(0, 0)));
}

// A frame with buttons and a bit that no button has: only the mark "[0]" is red; the buttons keep
// the table's own colour and no text is bold.
TEST_F(MovieInputWindowTest, OnlyTheMarksOfBitsWithoutAButtonAreRed) {
  OpenView();
  // Rows are relative to the top frame, so the row of frame 5 is worked out here; `row - 2`
  // further down is then frame 3.
  const int row = static_cast<int>(5 - Model().top());
  const QModelIndex cell = Model().index(row, 1);
  EXPECT_FALSE(cell.data(Qt::FontRole).value<QFont>().bold());
  EXPECT_FALSE(cell.data(Qt::ForegroundRole).isValid()) << "the buttons in the usual colour";
  // Twelve button places take indexes 0 to 11 and the space index 12, so the opening bracket is at
  // 13. A cell without marks answers -1.
  EXPECT_EQ(cell.data(MarkedBitsDelegate::kMarksStartRole).toInt(), 13);
  EXPECT_EQ(Model().index(row - 2, 1).data(MarkedBitsDelegate::kMarksStartRole).toInt(), -1)
      << "frame 3 has no such bit";

  // visualRect answers in viewport coordinates, so the picture is taken of the viewport and not of
  // the table with its header.
  QTableView& table = View().table();
  const QImage image = table.viewport()->grab().toImage();
  const QRect rect = table.visualRect(cell);
  // The limits leave room for the blended edges of letters: (200, 60, 60) still counts as red,
  // while (200, 120, 120) does not.
  const auto red = [](QColor c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; };
  // A deep red can be dark as well: (160, 0, 0) has a lightness of 80. That is why the count below
  // also asks that the pixel is not red.
  const auto dark = [](QColor c) { return c.lightness() < 100; };
  int first_red = -1;
  int dark_before = 0;
  // The width of the thirteen characters before the bracket, measured in the table's own font. It
  // has to match the text of frame 5 up to the mark.
  const int marks_at =
      rect.left() + QFontMetrics(table.font()).horizontalAdvance(QStringLiteral("<   A        "));
  // Columns are the outer loop so that the first red pixel met is the leftmost one; going row by
  // row would find the topmost instead.
  for (int x = rect.left(); x <= rect.right(); ++x) {
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      const QColor colour = image.pixelColor(x, y);
      if (red(colour) && first_red < 0) {
        first_red = x;
      }
      if (dark(colour) && !red(colour) && x < marks_at) {
        ++dark_before;
      }
    }
  }
  // first_red stays -1 when nothing red was drawn, so this check fails for missing marks as well
  // as for marks that start too early.
  EXPECT_GE(first_red, marks_at) << "no red before the marks";
  EXPECT_GT(dark_before, 0) << "the buttons are drawn, in the table's dark text";
  QDir().mkpath(PADLOOM_SHOTS_DIR);
  EXPECT_TRUE(View().grab().save(PADLOOM_SHOTS_DIR "/movie-input-marks.png"));
}

TEST_F(MovieInputWindowTest, ScrollingMovesTheFramesAndReadsOnlyNewRows) {
  OpenView();
  const std::int64_t rows = Model().rowCount();
  // The reader's count keeps growing, so the test compares differences between two readings and
  // not the count itself.
  auto read = [&] { return Model().rows().reader().rows_read(); };
  std::int64_t before = read();
  // Qt counts wheel turns in eighths of a degree, and 120 is one notch of an ordinary wheel; the
  // minus sign turns it towards the user, which scrolls down.
  QWheelEvent wheel(RowPoint(1), View().table().viewport()->mapToGlobal(RowPoint(1)), QPoint(),
                    QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(View().table().viewport(), &wheel);
  EXPECT_EQ(Model().top(), 3) << "a notch of the wheel moves three rows";
  // Three frames enter at the bottom, and the rows that merely moved up are not read again.
  EXPECT_EQ(read() - before, 3);
  EXPECT_EQ(View().scroll_bar().value(), 3);

  before = read();
  QTest::keyClick(&View().table(), Qt::Key_End);
  EXPECT_EQ(Shown(3000, 0), "3000") << "the last frame is in view";
  EXPECT_EQ(View().scroll_bar().value(), View().scroll_bar().maximum());
  // A jump to the end shares no rows with the old position, but it may cost at most one screenful
  // of reads, however many frames were skipped.
  EXPECT_LE(read() - before, rows);
  View().scroll_bar().setValue(1500);
  EXPECT_EQ(Model().top(), 1500);
  EXPECT_EQ(Shown(1500, 1), WordShown(SmvBuilder::FillerWord(1500, 0)));
}

TEST_F(MovieInputWindowTest, HighlightedRowsFollowTheFields) {
  OpenView();
  Type("txtStart", "5");
  Type("txtDuration", "3");
  ASSERT_EQ(Field("txtEnd"), "7");
  const QColor highlight = View().palette().color(QPalette::Active, QPalette::Highlight);
  // The range is 5 to 7, as 5 + 3 - 1 = 7. The loop runs two frames past it on both sides to catch
  // a highlight that is one row too long.
  for (std::int64_t frame = 3; frame <= 9; ++frame) {
    const bool inside = frame >= 5 && frame <= 7;
    EXPECT_EQ(Model().IsHighlighted(frame), inside) << "frame " << frame;
    // The frame number serves as the row here because the view still starts at frame 0. Outside
    // the range, any background but the highlight colour will do.
    EXPECT_EQ(
        Model().index(static_cast<int>(frame), 0).data(Qt::BackgroundRole) == QVariant(highlight),
        inside)
        << "frame " << frame;
  }
  // The duration is still 3, so the range becomes 2500 to 2502 and 2503 is the first frame past
  // it.
  Type("txtStart", "2500");
  EXPECT_NE(Shown(2500, 0), "<not shown>") << "the view scrolled to the range";
  EXPECT_TRUE(Model().IsHighlighted(2502));
  EXPECT_FALSE(Model().IsHighlighted(2503));
  Type("txtDuration", "x");
  EXPECT_FALSE(Model().IsHighlighted(2500)) << "no range, no highlight";
}

TEST_F(MovieInputWindowTest, SelectingRowsSetsStartAndDuration) {
  OpenView();
  // With frame 100 at the top, row n of the table is frame 100 + n in all the picks below.
  View().scroll_bar().setValue(100);
  Mouse(QEvent::MouseButtonPress, 2, Qt::LeftButton);
  // The drag passes through row 4 so that the range has to grow in steps. It ends at frame 106,
  // and 106 - 102 + 1 gives a duration of 5.
  Mouse(QEvent::MouseMove, 4, Qt::LeftButton);
  Mouse(QEvent::MouseMove, 6, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, 6, Qt::NoButton);
  EXPECT_EQ(Field("txtStart"), "102");
  EXPECT_EQ(Field("txtDuration"), "5");
  EXPECT_EQ(Field("txtEnd"), "106") << "the ending frame's cascade ran";
  EXPECT_EQ(Model().top(), 100) << "picking rows does not move the view";
  EXPECT_TRUE(Model().IsHighlighted(106));

  // The range is measured from where the drag began, not from where it ended: frames 102 to 109
  // make 8.
  Mouse(QEvent::MouseButtonPress, 9, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(Field("txtStart"), "102");
  EXPECT_EQ(Field("txtDuration"), "8") << "Shift extends the range";
  // A plain click drops the old range and starts a new one at frame 101, from which the Shift+Down
  // steps then extend to 103.
  Mouse(QEvent::MouseButtonPress, 1, Qt::LeftButton);
  EXPECT_EQ(Field("txtStart"), "101");
  EXPECT_EQ(Field("txtDuration"), "1");
  QTest::keyClick(&View().table(), Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(&View().table(), Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(Field("txtDuration"), "3") << "Shift+Down extends by a frame";
  // Without Shift the range shrinks to one frame, and the step starts at the moving end: from 103
  // up to 102, not from 101 to 100.
  QTest::keyClick(&View().table(), Qt::Key_Up);
  EXPECT_EQ(Field("txtStart"), "102");
  EXPECT_EQ(Field("txtDuration"), "1");
}

TEST_F(MovieInputWindowTest, EachPickIsToldOnceAndFollowedOnlyByTheRenderOfTheFields) {
  OpenView();
  View().scroll_bar().setValue(100);
  // In the main window's place, a listener that counts what the view tells it; the test then
  // follows the fields as the main window's render does, once.
  ASSERT_TRUE(QObject::disconnect(&View(), &MovieInputWindow::FieldsChanged, &window, nullptr))
      << "the main window listens to the view";
  int told = 0;
  QObject::connect(&View(), &MovieInputWindow::FieldsChanged, &window, [&told] { ++told; });
  // The first and last highlighted frames among those in view, as "first-last".
  const auto highlighted = [this] {
    // -1 stands for no highlighted frame found yet. Rows for which FrameAt gives a negative number
    // are passed over.
    std::int64_t first = -1;
    std::int64_t last = -1;
    for (int row = 0; row < Model().rowCount(); ++row) {
      const std::int64_t frame = Model().FrameAt(row);
      if (frame >= 0 && Model().IsHighlighted(frame)) {
        first = first < 0 ? frame : first;
        last = frame;
      }
    }
    return first < 0 ? std::string("nothing") : std::to_string(first) + "-" + std::to_string(last);
  };
  // The gestures build on each other and have to run in this order. The click sets 102, the drag
  // extends to 104, Shift+click reaches 108 and Shift+Down 109, and Up then leaves 108 alone.
  const struct {
    const char* gesture;
    std::function<void()> make;
    int changes;
    const char* range;  // highlighted after the follow
  } cases[] = {
      {"a click", [this] { Mouse(QEvent::MouseButtonPress, 2, Qt::LeftButton); }, 1, "102-102"},
      {"a drag over two rows",
       [this] {
         Mouse(QEvent::MouseMove, 3, Qt::LeftButton);
         Mouse(QEvent::MouseMove, 4, Qt::LeftButton);
       },
       2, "102-104"},
      {"a drag within the cursor's row", [this] { Mouse(QEvent::MouseMove, 4, Qt::LeftButton); }, 0,
       "102-104"},
      {"a Shift+click",
       [this] { Mouse(QEvent::MouseButtonPress, 8, Qt::LeftButton, Qt::ShiftModifier); }, 1,
       "102-108"},
      {"Shift+Down", [this] { QTest::keyClick(&View().table(), Qt::Key_Down, Qt::ShiftModifier); },
       1, "102-109"},
      {"Up", [this] { QTest::keyClick(&View().table(), Qt::Key_Up); }, 1, "108-108"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gesture);
    const std::string before = highlighted();
    // Cleared for each gesture, since the listener adds to the same counter throughout the test.
    told = 0;
    c.make();
    EXPECT_EQ(told, c.changes) << "one notice for each change of the fields";
    EXPECT_EQ(highlighted(), before) << "the view leaves the follow to the render";
    // With the main window disconnected, nothing else makes the view follow the fields. The
    // highlight therefore stays as it was until this call, which the check before it relies on.
    View().FollowFields();
    EXPECT_EQ(highlighted(), c.range) << "the render's follow shows the picked frames";
    EXPECT_EQ(Model().top(), 100) << "and keeps the view where they were picked";
  }
}

TEST_F(MovieInputWindowTest, GridFromFrameTakesTheStartingFramesWords) {
  OpenView();
  Type("txtStart", "3");
  Type("txtDuration", "1");
  auto* take = View().findChild<QPushButton*>("cmdGridFromFrame");
  ASSERT_NE(take, nullptr);
  ASSERT_TRUE(take->isEnabled());
  QTest::mouseClick(take, Qt::LeftButton);
  // Frame 3 was built with 0x0280 for controller 0 and 0x8000 for controller 1, and the grid
  // counts the same two as players 1 and 2.
  EXPECT_EQ(ControllerWordOf(window.grid(), 1), 0x0280);
  EXPECT_EQ(ControllerWordOf(window.grid(), 2), 0x8000);
  EXPECT_EQ(
      window.grid_view().Cell(PatternGrid::CellOf(1, 6))->palette().color(QPalette::WindowText),
      QColor(Qt::white))
      << "the grid's labels show what it took";

  Type("txtStart", "6");
  EXPECT_FALSE(take->isEnabled()) << "a reset frame cannot be taken";
  // Called directly because the disabled button would swallow a click: the view itself has to
  // refuse a reset frame too.
  EXPECT_FALSE(View().TakeFrame(6));
  EXPECT_EQ(ControllerWordOf(window.grid(), 1), 0x0280) << "the grid is unchanged";
}

TEST_F(MovieInputWindowTest, ARowsContextMenuTakesThatFrame) {
  OpenView();
  // Opens the context menu over table row `row` and, once it is up, chooses its first item with
  // Down and Enter when that item can be chosen (Down would pass over it to the edits of frames
  // below it otherwise); hands back the text of the item and whether it could be chosen.
  const auto take_by_menu = [this](int row) {
    QString text;
    bool enabled = false;
    // Set up before the event is sent, because the menu holds sendEvent until it closes. The timer
    // fires while the menu is up, and text and enabled are filled in by the time sendEvent
    // returns.
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr) << "the context menu is shown";
      text = menu->actions().front()->text();
      enabled = menu->actions().front()->isEnabled();
      EXPECT_TRUE(menu->actions().contains(Action("mnuCopy")) &&
                  menu->actions().contains(Action("mnuDeleteFrames")))
          << "the edits of the picked frames are in the row's menu too";
      if (enabled) {
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
      }
      // When the item cannot be chosen nothing else closes the menu, and sendEvent would not come
      // back.
      menu->close();
    });
    QWidget* viewport = View().table().viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, RowPoint(row),
                            viewport->mapToGlobal(RowPoint(row)));
    QApplication::sendEvent(viewport, &event);
    return std::pair(text.toStdString(), enabled);
  };
  // The view stands at frame 0, so table row 3 is frame 3 and row 6 is the reset.
  EXPECT_EQ(take_by_menu(3), std::pair(std::string("Grid from frame 3"), true));
  EXPECT_EQ(ControllerWordOf(window.grid(), 1), 0x0280);
  EXPECT_EQ(ControllerWordOf(window.grid(), 2), 0x8000);
  EXPECT_EQ(Field("txtStart"), "") << "the menu takes the frame, it does not pick it";
  EXPECT_EQ(take_by_menu(6), std::pair(std::string("Grid from frame 6"), false))
      << "a reset cannot be taken";
  EXPECT_EQ(ControllerWordOf(window.grid(), 1), 0x0280) << "the grid is unchanged";
}

TEST_F(MovieInputWindowTest, AfterAnInsertTheRowsShowWhatWasWritten) {
  OpenView();
  QTest::mousePress(window.grid_view().Cell(PatternGrid::CellOf(1, 8)), Qt::LeftButton);  // Y
  Type("txtStart", "10");
  Type("txtDuration", "4");
  // Kept to show that the insert changes what the row says, so that the check for Y below cannot
  // pass on the old contents.
  const std::string before = Shown(11, 1);
  Click("cmdInsert");
  EXPECT_NE(Shown(11, 1), before);
  // Four frames from 10 on end at 13. The full text is compared, so buttons left over from the
  // filler words would show up.
  for (std::int64_t frame = 10; frame <= 13; ++frame) {
    EXPECT_EQ(Shown(frame, 1), "      Y     ") << "frame " << frame;
  }
  // The first frame after the range keeps its filler word, so the insert wrote no frame too many.
  EXPECT_EQ(Shown(14, 1), WordShown(SmvBuilder::FillerWord(14, 0)));
  EXPECT_TRUE(Model().IsHighlighted(14)) << "the start moved on and the highlight with it";
  EXPECT_FALSE(Model().IsHighlighted(13));
}

TEST_F(MovieInputWindowTest, AChangeByAnotherProgramShowsAfterTheNextCommand) {
  OpenView();
  // Used only to find where a word lies in the file. Mask and frame count must be those of SetUp,
  // or the offset would point elsewhere.
  const SmvBuilder layout = SmvBuilder().Mask(0x03).FrameCount(3000);
  {
    // Another program gives player 2 Start in frame 5.
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    // The stream is open for reading and writing without truncation, so the rest of the movie
    // stays as it is. It closes at the end of this block, which puts the bytes in the file before
    // the view is checked.
    file.seekp(static_cast<std::streamoff>(layout.WordOffset(5, 1)));
    // The low byte comes first, so these bytes make 0x1000, shown as 'S'. The length is given
    // because the first byte is zero and would end the text at once.
    file.write("\x00\x10", 2);
  }
  EXPECT_EQ(Shown(5, 2), WordShown(SmvBuilder::FillerWord(5, 1))) << "nothing read it yet";
  // Frame 8 is chosen so that the insert leaves frame 5 alone and the view need not scroll; rows
  // read because of scrolling would prove nothing.
  Type("txtStart", "8");
  Type("txtDuration", "1");
  ASSERT_EQ(Model().top(), 0) << "frames 5 and 8 in view";
  Click("cmdInsert");
  EXPECT_EQ(Model().top(), 0);
  EXPECT_EQ(Shown(5, 2), "          S ")
      << "the Insert's check read the file afresh, and the view its rows";
}

}  // namespace
}  // namespace padloom
