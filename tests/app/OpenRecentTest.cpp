/*
 * Drives the main window through its Open Recent submenu and through drag and drop, over real
 * files in a temporary folder. Each test starts from a cleared list, makes a window with Run and
 * reads the submenu back through Listed and Item; the stored list is what carries over from one
 * window to the next. The scripted runner and prompts answer for dialogs and message boxes, so an
 * answer has to be queued before the click or trigger that needs it.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "io/OsFileSystem.h"
#include "support/ScriptedModalRunner.h"
#include "support/ScriptedPrompts.h"
#include "support/SmvBuilder.h"
#include "support/TempDir.h"
#include "support/ui/MainWindowFixture.h"

namespace padloom {
namespace {

using testing::ScriptedModalRunner;
using testing::ScriptedPrompts;

// Main windows, each a run of the program, over movies of a temporary folder; the list of recent
// movies starts empty.
class OpenRecentTest : public ::testing::Test {
 protected:
  OpenRecentTest() {
    // The list is kept in QSettings, which outlives both a window and a test, so entries left by
    // an earlier test would otherwise turn up in the lists compared here.
    QSettings().remove(QStringLiteral("RecentMovies"));
    for (const char* name : {"a.smv", "b.smv", "c.smv"}) {
      testing::WriteFileBytes(folder.File(name), Movie());
    }
  }
  // A short movie that opens without a question: the first test relies on this when it finds that
  // no prompt was shown after several openings.
  static testing::Bytes Movie() {
    return testing::SmvBuilder().Option(0x04).Mask(0x01).FrameCount(50).Build();
  }
  // The windows of one test share the fixture's runner and prompts, so what an earlier window
  // showed still counts when a test looks at prompts.shown().
  std::unique_ptr<MainWindow> Run() {
    auto window = std::make_unique<MainWindow>(runner, prompts, files);
    window->Start();
    return window;
  }
  // The paths the window's Open Recent lists, newest first.
  static std::vector<std::string> Listed(MainWindow& window) {
    std::vector<std::string> paths;
    auto* menu = window.findChild<QMenu*>(QStringLiteral("mnuRecent"));
    EXPECT_NE(menu, nullptr);
    for (QAction* item : menu->actions()) {
      // The path is read from the action's data, since its text has a number and an ampersand in
      // front.
      paths.push_back(item->data().toString().toStdString());
    }
    return paths;
  }
  // Looks the action up afresh on each call, because opening a movie reorders the list and an
  // index means only the order of that moment. The index must be below the number of entries, as
  // QList::at requires.
  static QAction* Item(MainWindow& window, int index) {
    return window.findChild<QMenu*>(QStringLiteral("mnuRecent"))->actions().at(index);
  }

  // The windows are locals of the test bodies, so they are destroyed before these members, which
  // they were made with.
  testing::TempDir folder;
  ScriptedModalRunner runner;
  ScriptedPrompts prompts;
  io::OsFileSystem files;
};

TEST_F(OpenRecentTest, TheMoviesOpenedLastAreListedKeptAndOpened) {
  auto window = Run();
  auto* menu = window->findChild<QMenu*>(QStringLiteral("mnuRecent"));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->title(), "Open &Recent");
  EXPECT_FALSE(menu->isEnabled()) << "nothing opened yet";
  for (const char* name : {"a.smv", "b.smv"}) {
    // cmdOpen also closes: with a movie open a click only closes it, so b.smv takes two clicks,
    // one to close a.smv and one to bring up the chooser.
    if (window->movie().open()) {
      QTest::mouseClick(window->findChild<QPushButton*>("cmdOpen"), Qt::LeftButton);  // Close
    }
    runner.Then(testing::TypeInChooser(folder, name));
    QTest::mouseClick(window->findChild<QPushButton*>("cmdOpen"), Qt::LeftButton);
    ASSERT_TRUE(window->movie().open()) << name;
  }
  EXPECT_EQ(Listed(*window),
            (std::vector<std::string>{folder.File("b.smv"), folder.File("a.smv")}));
  EXPECT_TRUE(menu->isEnabled());
  // Entries are numbered from 1, and the ampersand makes the digit the mnemonic, so index 0 reads
  // "&1 " and then the path.
  EXPECT_EQ(Item(*window, 0)->text().toStdString(), "&1 " + folder.File("b.smv"));

  // The next run lists them too; an entry opens its movie, closing the open one first.
  window.reset();
  auto next = Run();
  EXPECT_EQ(Listed(*next), (std::vector<std::string>{folder.File("b.smv"), folder.File("a.smv")}));
  // Index 1 is a.smv here. Opening it moves it to the front, so the next trigger of index 1 opens
  // b.smv and turns the order round again.
  Item(*next, 1)->trigger();
  ASSERT_TRUE(next->movie().open());
  EXPECT_EQ(next->movie().path(), folder.File("a.smv"));
  EXPECT_EQ(Listed(*next), (std::vector<std::string>{folder.File("a.smv"), folder.File("b.smv")}))
      << "the movie opened moves up";
  Item(*next, 1)->trigger();
  EXPECT_EQ(next->movie().path(), folder.File("b.smv")) << "with a movie open, too";
  EXPECT_TRUE(prompts.shown().empty());

  // A movie gone since: told as Open tells it, and taken out of the list.
  std::filesystem::remove(folder.File("a.smv"));
  prompts.ExpectTell("File I/O Error", "File not found");
  // By now the order is b, a, so index 1 is the movie just removed. The open b.smv is closed
  // before the opening fails, which is why no movie is open afterwards although b.smv stays
  // listed.
  Item(*next, 1)->trigger();
  EXPECT_FALSE(next->movie().open());
  EXPECT_EQ(Listed(*next), (std::vector<std::string>{folder.File("b.smv")}));
}

TEST_F(OpenRecentTest, EightAreKept) {
  auto window = Run();
  // Ten movies, m0 to m9, go into a list of eight: m0 and m1 drop off the old end, which leaves m9
  // first and m2 last.
  for (int i = 0; i < 10; ++i) {
    const std::string name = "m" + std::to_string(i) + ".smv";
    testing::WriteFileBytes(folder.File(name), Movie());
    window->OpenAtStart(folder.File(name));
    ASSERT_TRUE(window->movie().open());
    QTest::mouseClick(window->findChild<QPushButton*>("cmdOpen"), Qt::LeftButton);  // Close
  }
  const std::vector<std::string> listed = Listed(*window);
  ASSERT_EQ(listed.size(), 8u);
  EXPECT_EQ(listed.front(), folder.File("m9.smv"));
  EXPECT_EQ(listed.back(), folder.File("m2.smv"));
}

// A movie file dropped on the window opens as Open opens it; anything else is not taken.
TEST_F(OpenRecentTest, AMovieDroppedOnTheWindowOpens) {
  auto window = Run();
  ASSERT_TRUE(window->acceptDrops());
  // Sends the enter event and, only if the window accepts it, the drop, in the order a real drag
  // has. Both events keep just a pointer to the data, so it has to live until the second one is
  // handled.
  const auto drop = [&window](const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    if (!enter.isAccepted()) {
      return false;
    }
    QDropEvent dropped(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &dropped);
    return dropped.isAccepted();
  };
  testing::WriteFileBytes(folder.File("notes.txt"), {1, 2, 3});
  EXPECT_FALSE(drop(QString::fromStdString(folder.File("notes.txt"))))
      << "a file that is no movie is refused at the door";
  EXPECT_FALSE(window->movie().open());

  EXPECT_TRUE(drop(QString::fromStdString(folder.File("c.smv"))));
  ASSERT_TRUE(window->movie().open());
  EXPECT_EQ(window->movie().path(), folder.File("c.smv"));
  EXPECT_EQ(Listed(*window).front(), folder.File("c.smv")) << "and joins Open Recent";

  EXPECT_TRUE(drop(QString::fromStdString(folder.File("b.smv"))));
  EXPECT_EQ(window->movie().path(), folder.File("b.smv")) << "over an open movie, too";

  // The name gets the file past the enter event, and the content then fails on opening. Since
  // b.smv was open until now, finding no open movie shows that the drop was really acted on.
  testing::WriteFileBytes(folder.File("bad.smv"), {0, 1, 2, 3, 4, 5, 6, 7});
  prompts.ExpectTell("Invalid File", "File is not a valid SMV file");
  drop(QString::fromStdString(folder.File("bad.smv")));
  EXPECT_FALSE(window->movie().open()) << "Open's checks apply: the signature is tested";
}

}  // namespace
}  // namespace padloom
