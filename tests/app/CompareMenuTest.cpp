// Movie > Compare With... in the window: the menu item, the program's chooser opening the other
// movie for reading only, the Compare Movies dialog, and a row's activation moving the input view
// to its frames and setting the frame fields.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <string>

#include "app/InputTableView.h"
#include "app/MovieInputModel.h"
#include "app/MovieInputWindow.h"
#include "support/SmvBuilder.h"
#include "support/ui/MainWindowFixture.h"

namespace padloom {
namespace {

using testing::Bytes;
using testing::SmvBuilder;

// The main window over a two-pad movie of 5001 frames; beside it another movie whose player 2
// holds A in frames 1200 to 1260 and whose player 1 holds B in frame 4000, one rerecord later.
class CompareMenuTest : public testing::MainWindowFixture {
 protected:
  CompareMenuTest() {
    testing::WriteFileBytes(folder.File("movie.smv"), movie);
    SmvBuilder changed(kMovie);
    for (std::int64_t frame = 1200; frame <= 1260; ++frame) {
      changed.Word(frame, 1, 0x0080);
    }
    changed.Word(4000, 0, 0x8000).RerecordCount(5);
    other = changed.Build();
    testing::WriteFileBytes(folder.File("other.smv"), other);
  }

  QAction* Compare() { return Find<QAction>("mnuCompare"); }
  MovieInputWindow& View() { return window.movie_input(); }
  std::string Field(const char* name) { return Find<QLineEdit>(name)->text().toStdString(); }
  // True when the input view shows the row of `frame`.
  bool Shows(std::int64_t frame) {
    const MovieInputModel& model = View().model();
    return View().isVisible() && model.rows().Find(frame) != nullptr &&
           frame < model.top() + View().table().WholeRowsInView();
  }

  static inline const SmvBuilder kMovie = SmvBuilder().Mask(0x03).FrameCount(5000).RerecordCount(4);
  const Bytes movie = kMovie.Build();
  Bytes other;
};

TEST_F(CompareMenuTest, TheItemStandsInTheMovieMenuWhileAMovieIsOpen) {
  auto* menu = Find<QMenu>("mnuMovie");
  ASSERT_NE(menu, nullptr);
  const QList<QAction*> items = menu->actions();
  const qsizetype controllers = items.indexOf(Find<QAction>("mnuControllers"));
  ASSERT_GE(controllers, 0);
  EXPECT_EQ(items.indexOf(Compare()), controllers + 1) << "right after Controllers";
  EXPECT_EQ(Compare()->text(), "Compare &With...");
  EXPECT_FALSE(Compare()->isEnabled()) << "no movie is open";
  OpenMovie("movie.smv");
  EXPECT_TRUE(Compare()->isEnabled());
}

TEST_F(CompareMenuTest, ARowsActivationMovesTheInputViewToItsFrames) {
  OpenMovie("movie.smv");
  ASSERT_FALSE(View().isVisible()) << "the view opens when a row asks for it";
  runner.Then(testing::TypeInChooser(folder, "other.smv"));
  runner.Then([this](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), "frmCompare");
    EXPECT_EQ(dialog.windowTitle(), "Compare Movies");
    EXPECT_EQ(dialog.findChild<QLabel*>("lblSummary")->text(),
              "The input differs from frame 1200: 62 frames in 2 stretches.");
    auto* header = dialog.findChild<QListWidget*>("lstHeader");
    ASSERT_NE(header, nullptr);
    ASSERT_EQ(header->count(), 1);
    EXPECT_EQ(header->item(0)->text(), "rerecord count: 4 -> 5");
    auto* stretches = dialog.findChild<QTreeWidget*>("tblStretches");
    ASSERT_NE(stretches, nullptr);
    ASSERT_EQ(stretches->topLevelItemCount(), 2);
    EXPECT_EQ(stretches->topLevelItem(0)->text(0), "1200-1260");
    EXPECT_EQ(stretches->topLevelItem(0)->text(1), "players 2");
    EXPECT_EQ(stretches->topLevelItem(1)->text(0), "4000");

    // Enter on the first row: the fields take the stretch and the view opens on it, while the
    // dialog stays for the next row.
    stretches->setFocus();
    stretches->setCurrentItem(stretches->topLevelItem(0));
    QTest::keyClick(stretches, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(dialog.isVisible()) << "Enter activates the row, it does not press Close";
    EXPECT_EQ(Field("txtStart"), "1200");
    EXPECT_EQ(Field("txtDuration"), "61");
    EXPECT_EQ(Field("txtEnd"), "1260");
    EXPECT_TRUE(Shows(1200)) << "the view shows the stretch's first frame";

    // A double-click on the second row moves the view on, far below the rows shown before.
    QTreeWidgetItem* second = stretches->topLevelItem(1);
    const QPoint at = stretches->visualItemRect(second).center();
    QTest::mouseClick(stretches->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(stretches->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(Field("txtStart"), "4000");
    EXPECT_EQ(Field("txtDuration"), "1");
    EXPECT_TRUE(Shows(4000));
    EXPECT_FALSE(Shows(1200));

    // The same row again after the view was scrolled away brings it back.
    View().scroll_bar().setValue(0);
    ASSERT_FALSE(Shows(4000));
    QTest::mouseDClick(stretches->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(Shows(4000)) << "a row's activation moves the view whatever it showed";

    EXPECT_TRUE(dialog.isActiveWindow()) << "the dialog keeps the keyboard";
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible()) << "Esc closes the dialog";
    EXPECT_TRUE(View().isVisible()) << "and only the dialog";
  });
  Compare()->trigger();
  EXPECT_EQ(runner.runs(), 3) << "Open's chooser, Compare With's, then the dialog";
  EXPECT_TRUE(window.movie().open()) << "the open movie stays open";
  EXPECT_EQ(window.movie().path(), folder.File("movie.smv"));
  EXPECT_FALSE(window.channels().IsOpen(io::kCompareChannel)) << "the other movie is closed";
  EXPECT_EQ(testing::ReadFileBytes(folder.File("movie.smv")), movie) << "nothing written";
  EXPECT_EQ(testing::ReadFileBytes(folder.File("other.smv")), other) << "nothing written";
}

TEST_F(CompareMenuTest, CloseEndsTheDialogAndAnOtherFileThatIsNoMovieIsTold) {
  OpenMovie("movie.smv");
  runner.Then(testing::TypeInChooser(folder, "movie.smv"));
  runner.Then([](QDialog& dialog) {
    EXPECT_EQ(dialog.findChild<QLabel*>("lblSummary")->text(),
              "The input is the same in all 5001 frames.");
    EXPECT_TRUE(dialog.findChild<QLabel*>("lblHeaderSame")->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.findChild<QTreeWidget*>("tblStretches")->isVisibleTo(&dialog))
        << "no list of stretches when none differs";
    QTest::mouseClick(dialog.findChild<QPushButton*>("cmdClose"), Qt::LeftButton);
  });
  Compare()->trigger();
  EXPECT_EQ(runner.runs(), 3) << "Open's chooser, Compare With's, then the dialog";

  testing::WriteFileBytes(folder.File("notes.smv"), Bytes(64, 'x'));
  runner.Then(testing::TypeInChooser(folder, "notes.smv"));
  prompts.ExpectTell("Invalid File", folder.File("notes.smv") + ": File is not a valid SMV file");
  Compare()->trigger();
  EXPECT_EQ(runner.runs(), 4) << "the chooser, and no dialog";
  EXPECT_TRUE(window.movie().open());
}

}  // namespace
}  // namespace padloom
