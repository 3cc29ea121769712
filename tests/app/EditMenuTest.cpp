/*
 * Drives undo and redo through the main window over a movie file in a temporary folder, and judges
 * each step by the file's bytes as well as by the menu's texts. The fixture writes the movie but
 * leaves opening it to the test, since the first test needs the window with no movie open. The
 * steps are reached by menu clicks, by shortcuts and by triggering the actions directly. The last
 * test also composes a picture of the open menu and saves it.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include "support/SmvBuilder.h"
#include "support/ui/MainWindowFixture.h"

namespace padloom {
namespace {

using testing::Bytes;

// The main window over a movie of 3601 frames for players 1 and 2, the option on (no question).
class EditMenuTest : public testing::MainWindowFixture {
 protected:
  // The base class has made its folder and both members below are initialised by the time this
  // body runs, so the file can be written here.
  EditMenuTest() { testing::WriteFileBytes(path, original); }

  // Hides the base's OpenMovie, which takes a file name, so the tests can call it without one.
  void OpenMovie() { MainWindowFixture::OpenMovie("level1.smv"); }
  // Types the range and presses Insert, as the user does.
  void Insert(const char* start, const char* duration) {
    Type("txtStart", start);
    Type("txtDuration", duration);
    Click("cmdInsert");
  }
  QAction* Undo() { return Find<QAction>("mnuUndo"); }
  QAction* Redo() { return Find<QAction>("mnuRedo"); }
  // Opens the Edit menu with a click on the menu bar, as the user does.
  QMenu* PopUpEdit() {
    auto* edit = Find<QMenu>("mnuEdit");
    QMenuBar* bar = window.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                      bar->actionGeometry(edit->menuAction()).center());
    // EXPECT and not ASSERT, because a fatal assertion cannot return from a function that has a
    // result.
    EXPECT_TRUE(QTest::qWaitFor([edit] { return edit->isVisible(); }, 5000))
        << "a click on Edit opens the menu";
    return edit;
  }
  // Reads the file afresh at each call, so it shows what the window has written so far.
  Bytes File() const { return testing::ReadFileBytes(path); }

  const std::string path = folder.File("level1.smv");
  // The count is the number of the last frame: 3600 means frames 0 to 3600, 3601 in all.
  const Bytes original = testing::SmvBuilder().Mask(0x03).FrameCount(3600).Build();
};

TEST_F(EditMenuTest, EditComesRightAfterMovieWithUndoAndRedo) {
  const QList<QAction*> bar = window.menuBar()->actions();
  // Gives the index of the menu titled `text`, or -1 when there is none. The -1 is a qsizetype
  // because both returns must have one type.
  const auto at = [&bar](const QString& text) {
    for (qsizetype index = 0; index < bar.size(); ++index) {
      if (bar[index]->text() == text) {
        return index;
      }
    }
    return qsizetype{-1};
  };
  // Without this check a missing Movie menu could pass the next line: -1 + 1 is 0, the place of an
  // Edit menu standing first.
  ASSERT_GE(at("&Movie"), 0);
  EXPECT_EQ(at("&Edit"), at("&Movie") + 1) << "Edit follows Movie; Alt+E opens it";
  EXPECT_LT(at("&Edit"), at("&About")) << "and comes before About";
  EXPECT_EQ(Undo()->text(), "Undo");
  EXPECT_EQ(Redo()->text(), "Redo");
  EXPECT_FALSE(Undo()->isEnabled()) << "no movie is open";
  EXPECT_FALSE(Redo()->isEnabled());
  // The lists are compared in order, and Qt takes the first key as the primary one, so Ctrl+Y has
  // to come before Ctrl+Shift+Z.
  EXPECT_EQ(Undo()->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Z)});
  EXPECT_EQ(Redo()->shortcuts(),
            (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
}

TEST_F(EditMenuTest, TheMenuAndTheKeysUndoAndRedoAnInsert) {
  OpenMovie();
  EXPECT_FALSE(Undo()->isEnabled()) << "nothing is written yet";
  QTest::mousePress(window.grid_view().Cell(6), Qt::LeftButton);  // player 1: A
  Insert("100", "20");
  const Bytes inserted = File();
  // If the Insert had changed nothing, the comparisons after each undo and redo below would prove
  // nothing.
  ASSERT_NE(inserted, original);
  EXPECT_TRUE(Undo()->isEnabled());
  // The text names the range by its last frame: 100 + 20 - 1 = 119.
  EXPECT_EQ(Undo()->text(), "Undo Insert frames 100-119");
  EXPECT_FALSE(Redo()->isEnabled());
  EXPECT_EQ(Find<QLineEdit>("txtStart")->text(), "120");

  QMenu* edit = PopUpEdit();
  QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->actionGeometry(Undo()).center());
  EXPECT_EQ(File(), original) << "Edit > Undo took the Insert back";
  EXPECT_FALSE(Undo()->isEnabled());
  EXPECT_TRUE(Redo()->isEnabled());
  EXPECT_EQ(Redo()->text(), "Redo Insert frames 100-119");
  EXPECT_EQ(Find<QLineEdit>("txtStart")->text(), "100") << "the fields show the step's range";
  EXPECT_EQ(Find<QLineEdit>("txtDuration")->text(), "20");
  EXPECT_EQ(Find<QLineEdit>("txtEnd")->text(), "119");

  // Qt delivers a window's shortcuts only while that window is active, and the menu had the input
  // until now.
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // The keys reach the movie's history also from the field where the range was typed.
  Find<QLineEdit>("txtStart")->setFocus();
  QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(File(), inserted) << "Ctrl+Y redoes";
  QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(File(), original) << "Ctrl+Z undoes";
  QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(File(), inserted) << "Ctrl+Shift+Z redoes";
  EXPECT_EQ(Undo()->text(), "Undo Insert frames 100-119");

  QTest::mouseClick(Find<QPushButton>("cmdOpen"), Qt::LeftButton);
  EXPECT_FALSE(Undo()->isEnabled()) << "the history ends with the movie";
  EXPECT_EQ(Undo()->text(), "Undo");
  // With the history gone the key has nothing to undo, so the closed file must still hold the
  // Insert that was redone last.
  QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(File(), inserted);
}

TEST_F(EditMenuTest, UndoOfAToggleMovesTheCheckMark) {
  OpenMovie();
  QAction* udlr = Find<QAction>("mnuUDLR");
  ASSERT_TRUE(udlr->isChecked());
  // The question comes up inside trigger(), so its answer, Yes, has to be scripted beforehand.
  prompts.ExpectAsk("Disable Left+Right/Up+Down?",
                    "It is recommended to leave this feature enabled when adding input in this "
                    "program.\r\nAre you sure you want to disable it?",
                    true);
  udlr->trigger();
  EXPECT_FALSE(udlr->isChecked());
  EXPECT_EQ(Undo()->text(), "Undo Toggle U+D/L+R");
  Undo()->trigger();
  EXPECT_TRUE(udlr->isChecked()) << "the check mark follows the file";
  EXPECT_EQ(File(), original);
}

// The Edit menu popped up over the main window, one step undone and one to undo. The picture goes
// into the README.
TEST_F(EditMenuTest, Shot) {
  OpenMovie();
  for (int cell : {6, 14}) {  // player 1: A and Start
    QTest::mousePress(window.grid_view().Cell(cell), Qt::LeftButton);
  }
  // Two inserts, 100-119 and 120-139, and one undo leave a step on each side, so both menu items
  // are enabled and carry a range.
  Insert("100", "20");
  Insert("120", "20");
  Undo()->trigger();
  EXPECT_EQ(Undo()->text(), "Undo Insert frames 100-119");
  EXPECT_EQ(Redo()->text(), "Redo Insert frames 120-139");
  EXPECT_TRUE(Undo()->isEnabled() && Redo()->isEnabled());
  QMenu* edit = PopUpEdit();
  edit->setActiveAction(Undo());
  QApplication::processEvents();
  QPixmap shot = window.grab();
  {
    // The popup is a window of its own and is missing from the main window's grab, so it is
    // painted in. The block ends the painter before the picture is saved.
    QPainter painter(&shot);
    // The popup's position is global, so the window's own origin is taken off: a window at (100,
    // 50) and a menu at (140, 75) give (40, 25).
    painter.drawPixmap(edit->pos() - window.mapToGlobal(QPoint(0, 0)), edit->grab());
  }
  edit->close();
  // Saving a pixmap does not create folders, so the path is made first; mkpath also succeeds when
  // it exists.
  QDir().mkpath(PADLOOM_SHOTS_DIR);
  EXPECT_TRUE(shot.save(PADLOOM_SHOTS_DIR "/edit-menu.png"));
}

}  // namespace
}  // namespace padloom
