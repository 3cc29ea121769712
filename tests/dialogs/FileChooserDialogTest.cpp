/*
 * Drives the file chooser with simulated keys and clicks over temporary folders, and checks which
 * file it hands back. Some tests build the dialog alone to look at its layout and lists. The
 * others call QtFileChooser::Choose, where a scripted modal runner passes the shown dialog to a
 * callback that acts as the user; the outcome is then read from the returned lease, the channel
 * and the disk. Message boxes are scripted too and must be expected before the action that raises
 * them.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>

#include "app/QtFileChooser.h"
#include "chooser/FsFolderLister.h"
#include "dialogs/FileChooserDialog.h"
#include "io/OsFileSystem.h"
#include "support/ScriptedModalRunner.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"
#include "support/WindowChecks.h"

namespace padloom {
namespace {

using testing::Designed;
using testing::Find;
using testing::ReadFileBytes;
using testing::ScriptedModalRunner;
using testing::ScriptedPrompts;
using testing::TempDir;
using testing::WriteFileBytes;

// Gives the rows from top to bottom, so comparing the result pins the order of the list as well as
// its contents.
QStringList Texts(const QListWidget& list) {
  QStringList texts;
  for (int i = 0; i < list.count(); ++i) {
    texts << list.item(i)->text();
  }
  return texts;
}

// A missing or repeated name is recorded as a failure without ending the test. The caller then
// gets null for a missing name and the first match for a repeated one.
QListWidgetItem* ItemNamed(QListWidget& list, const QString& text) {
  const QList<QListWidgetItem*> found = list.findItems(text, Qt::MatchExactly);
  EXPECT_EQ(found.size(), 1) << "the list should show " << text.toStdString() << " once";
  return found.isEmpty() ? nullptr : found.front();
}

// An item view takes its mouse events on the viewport, and visualItemRect gives its rectangle in
// the viewport's coordinates, so the click has to be sent there and not to the list itself. `item`
// must not be null.
void ClickItem(QListWidget& list, QListWidgetItem* item) {
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(item).center());
}

// A request as the commands make them; save mode appends ".pat".
ChooserRequest Request(int channel, const char* caption, const char* pattern, ChooserMode mode) {
  ChooserRequest request;
  request.file_number = channel;
  request.caption = caption;
  request.pattern = pattern;
  request.mode = mode;
  if (mode == ChooserMode::kSave) {
    request.default_extension = ".pat";
  }
  return request;
}

// The designed places in twips, as the window's table gives them.
const Designed kDesigned[] = {
    {"lblOpen", 270, 180, 1050, 285},     {"txtFileOpen", 1395, 90, 5865, 375},
    {"dirDialog", 135, 720, 3075, 2520},  {"filDialog", 3330, 720, 3975, 2730},
    {"drvDialog", 135, 3585, 3120, 360},  {"cmdOpen", 4005, 3510, 1590, 510},
    {"cmdCancel", 5715, 3510, 1590, 510},
};

// `channels` is built on `files` and so must be declared after it. GoogleTest makes a new fixture
// for each test, so channels and expected prompts do not carry over from one test to the next.
class FileChooserDialogTest : public ::testing::Test {
 protected:
  ScriptedPrompts prompts;
  io::OsFileSystem files;
  io::FileChannels channels{files};
  chooser::FsFolderLister lister;
};

TEST_F(FileChooserDialogTest, WindowAndControlsAreAsDesigned) {
  FileChooserDialog dialog(lister, channels, prompts);
  EXPECT_EQ(dialog.objectName(), "frmFileOpen");
  EXPECT_EQ(dialog.windowTitle(), "Open File");
  // Twips again, 15 to the pixel: 7380 by 4110 becomes 492 by 274 pixels, the size the screenshot
  // test expects.
  EXPECT_EQ(dialog.size(), QSize(7380 / 15, 4110 / 15));
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "the window cannot be resized";
  const Qt::WindowFlags flags = dialog.windowFlags();
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_EQ(dialog.font().family(), "Arial");
  EXPECT_DOUBLE_EQ(dialog.font().pointSizeF(), 9.75);
  EXPECT_TRUE(dialog.font().bold());

  ASSERT_NO_FATAL_FAILURE(testing::ExpectDesignedPlaces(dialog, kDesigned));
  EXPECT_EQ(Find<QLabel>(dialog, "lblOpen")->text(), "Open File");
  EXPECT_EQ(Find<QLineEdit>(dialog, "txtFileOpen")->text(), "");
  EXPECT_NE(Find<QListWidget>(dialog, "dirDialog"), nullptr);
  EXPECT_NE(Find<QListWidget>(dialog, "filDialog"), nullptr);
  EXPECT_NE(Find<QComboBox>(dialog, "drvDialog"), nullptr);
  auto* open = Find<QPushButton>(dialog, "cmdOpen");
  EXPECT_EQ(open->text(), "&Open");
  // The tests that press Return in the name box rely on this default button.
  EXPECT_TRUE(open->isDefault()) << "Enter presses Open";
  EXPECT_EQ(Find<QPushButton>(dialog, "cmdCancel")->text(), "&Cancel");
  EXPECT_EQ(dialog.model().Pattern(), "*.smv");
  EXPECT_EQ(dialog.model().Folder(), QDir::currentPath().toStdString())
      << "the lists start at the current directory";
}

TEST_F(FileChooserDialogTest, AClickedFileGoesIntoTheNameBoxAndEnterOpensIt) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "movies");
  // Each movie holds a different byte, so reading the first one back tells which file was opened.
  WriteFileBytes(dir.File("top.smv"), {0});
  WriteFileBytes(dir.File("movies/a.smv"), {0x11});
  WriteFileBytes(dir.File("movies/b.smv"), {0x22});
  WriteFileBytes(dir.File("movies/notes.txt"), {0x33});
  QWidget main;
  main.setGeometry(100, 100, 484, 432);
  main.show();

  ScriptedModalRunner runner;
  runner.Then([&](QDialog& shown) {
    auto* dialog = qobject_cast<FileChooserDialog*>(&shown);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(shown.windowTitle(), "Open SMV file");
    EXPECT_EQ(Find<QPushButton>(shown, "cmdOpen")->text(), "&Open");
    EXPECT_LE((shown.frameGeometry().center() - main.frameGeometry().center()).manhattanLength(), 1)
        << "the dialog is centred over the main window";
    // The lists start at the current directory, so the callback must first move them to the
    // temporary folder.
    dialog->ChangeDirectory(dir.path().string());

    auto* dirs = Find<QListWidget>(shown, "dirDialog");
    // The row is made current without a click, so that Return alone has to open the folder. If the
    // key went on to the default button, it would press Open and the next check would fail.
    dirs->setCurrentItem(ItemNamed(*dirs, "movies"));
    QTest::keyClick(dirs, Qt::Key_Return);
    ASSERT_TRUE(shown.isVisible()) << "Enter in the directory list opens a folder, not a file";
    auto* list = Find<QListWidget>(shown, "filDialog");
    // notes.txt is left out by the request's pattern, and top.smv is gone because the list now
    // shows the subfolder.
    EXPECT_EQ(Texts(*list), (QStringList{"a.smv", "b.smv"}));

    ClickItem(*list, ItemNamed(*list, "b.smv"));
    auto* name = Find<QLineEdit>(shown, "txtFileOpen");
    EXPECT_EQ(name->text(), "b.smv");
    QTest::keyClick(name, Qt::Key_Return);
  });

  QtFileChooser chooser(main, runner, channels, prompts);
  const io::FileLease chosen =
      chooser.Choose(Request(1, "Open SMV file", "*.smv", ChooserMode::kOpen));
  EXPECT_EQ(runner.runs(), 1);
  // The name box held just "b.smv"; the folder comes from where the directory list stood.
  EXPECT_EQ(chosen.path(), dir.File("movies/b.smv"));
  EXPECT_EQ(chosen.channel(), 1);
  ASSERT_TRUE(channels.IsOpen(1)) << "the chosen file is handed over open";
  // Positions in a channel count from 1, so this reads the first byte, 0x22, which was written to
  // b.smv.
  EXPECT_EQ(channels.Read8(1, 1).value, 0x22u);
  EXPECT_TRUE(main.findChildren<FileChooserDialog*>().isEmpty()) << "the dialog is discarded";
}

// One way for an attempt to fail and then be cancelled: the mode, the message box the attempt
// raises, and the gesture that leaves the dialog afterwards.
struct CancelRow {
  const char* label;
  ChooserMode mode;
  std::function<void(ScriptedPrompts&, const std::string& path)> expect_boxes;
  std::function<void(QDialog&)> cancel;
};

TEST_F(FileChooserDialogTest, CancelAfterAFailedOrRefusedAttemptHandsBackNothing) {
  const CancelRow rows[] = {
      {"missing file, then Cancel", ChooserMode::kOpen,
       [](ScriptedPrompts& boxes, const std::string&) {
         boxes.ExpectTell("File I/O Error", "File not found");
       },
       [](QDialog& dialog) {
         QTest::mouseClick(Find<QPushButton>(dialog, "cmdCancel"), Qt::LeftButton);
       }},
      {"overwrite refused, then Esc", ChooserMode::kSave,
       [](ScriptedPrompts& boxes, const std::string& path) {
         // The final false is the scripted answer, a refusal, so the dialog has to stay open and
         // the existing file is not taken.
         boxes.ExpectAsk(
             "Overwrite file?",
             "Warning - the file " + path + " already exists.\r\nDo you want to overwrite?", false);
       },
       [](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
  };
  for (const CancelRow& row : rows) {
    SCOPED_TRACE(row.label);
    TempDir dir;
    const std::string target = dir.File("taken.pat");
    // The same typed name leads to both failures: in save mode the file exists and the overwrite
    // question comes up, while in open mode it is missing and the error is told.
    if (row.mode == ChooserMode::kSave) {
      WriteFileBytes(target, {1, 2, 3});
    }
    // Each row has its own prompts in place of the fixture's, so AllShown at the end judges this
    // row alone.
    ScriptedPrompts boxes;
    row.expect_boxes(boxes, target);
    QWidget main;
    main.show();
    ScriptedModalRunner runner;
    runner.Then([&](QDialog& shown) {
      qobject_cast<FileChooserDialog*>(&shown)->ChangeDirectory(dir.path().string());
      QTest::keyClicks(Find<QLineEdit>(shown, "txtFileOpen"), "taken.pat");
      QTest::mouseClick(Find<QPushButton>(shown, "cmdOpen"), Qt::LeftButton);
      ASSERT_TRUE(shown.isVisible()) << "the dialog stays after the attempt";
      row.cancel(shown);
    });

    QtFileChooser chooser(main, runner, channels, boxes);
    const io::FileLease chosen = chooser.Choose(Request(2, "Open PAT file", "*.pat", row.mode));
    // Nothing handed back means all three: a lease that tests false, an empty path and a channel
    // left closed.
    EXPECT_FALSE(chosen);
    EXPECT_EQ(chosen.path(), "");
    EXPECT_FALSE(channels.IsOpen(2));
    EXPECT_TRUE(boxes.AllShown());
  }
}

// Tab into the file list makes its first row current; only a click or a key that moves in the
// list chooses a file.
TEST_F(FileChooserDialogTest, TabbingIntoTheFileListKeepsTheTypedName) {
  struct Row {
    const char* label;
    ChooserMode mode;
    bool press_enter;  // Enter in the file list, or a click on Open
    const char* typed;
    const char* opened;
  };
  // "mine" becomes "mine.pat" through the save request's default extension. In the open row the
  // typed c.pat is the last file and not the first, so a name taken over by the focus would open
  // a.pat and show up.
  const Row rows[] = {
      {"Save Pattern, Tab, Tab, Enter", ChooserMode::kSave, true, "mine", "mine.pat"},
      {"Save Pattern, Tab, Tab, Open", ChooserMode::kSave, false, "mine", "mine.pat"},
      {"Open, Tab, Tab, Enter", ChooserMode::kOpen, true, "c.pat", "c.pat"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    TempDir dir;
    WriteFileBytes(dir.File("a.pat"), {0x11});  // the first row, which the focus makes current
    WriteFileBytes(dir.File("b.pat"), {0x22});
    WriteFileBytes(dir.File("c.pat"), {0x33});
    QWidget main;
    main.show();
    ScriptedModalRunner runner;
    runner.Then([&](QDialog& shown) {
      qobject_cast<FileChooserDialog*>(&shown)->ChangeDirectory(dir.path().string());
      EXPECT_EQ(Find<QPushButton>(shown, "cmdOpen")->text(),
                row.mode == ChooserMode::kSave ? "&Save" : "&Open")
          << "the request's mode gives the button its caption";
      // Keyboard focus belongs to the active window, and the checks on QApplication::focusWidget
      // below depend on it.
      shown.activateWindow();
      auto* name = Find<QLineEdit>(shown, "txtFileOpen");
      auto* list = Find<QListWidget>(shown, "filDialog");
      name->setFocus();
      QTest::keyClicks(name, row.typed);
      QTest::keyClick(name, Qt::Key_Tab);
      // A key event is sent to the widget given, not to whichever has the focus, so the second Tab
      // must go to the widget that the first one reached.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      ASSERT_EQ(QApplication::focusWidget(), list) << "two Tabs lead to the file list";
      EXPECT_EQ(list->currentRow(), 0) << "the focus makes the first file current";
      // The current row and the name box part ways here: if the focus filled the box, Enter would
      // act on a.pat in place of what was typed.
      EXPECT_EQ(name->text().toStdString(), row.typed) << "but it puts no name into the box";
      if (row.press_enter) {
        QTest::keyClick(list, Qt::Key_Return);
      } else {
        QTest::mouseClick(Find<QPushButton>(shown, "cmdOpen"), Qt::LeftButton);
      }
    });
    QtFileChooser chooser(main, runner, channels, prompts);
    const char* caption = row.mode == ChooserMode::kSave ? "Save PAT file" : "Open PAT file";
    const io::FileLease chosen = chooser.Choose(Request(2, caption, "*.pat", row.mode));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen.path(), dir.File(row.opened));
    EXPECT_EQ(ReadFileBytes(dir.File("a.pat")), (testing::Bytes{0x11})) << "a.pat is untouched";
  }
}

TEST_F(FileChooserDialogTest, AnArrowKeyInTheFileListChoosesAFile) {
  TempDir dir;
  WriteFileBytes(dir.File("a.smv"), {0x11});
  WriteFileBytes(dir.File("b.smv"), {0x22});
  FileChooserDialog dialog(lister, channels, prompts);
  dialog.ChangeDirectory(dir.path().string());
  dialog.show();
  // The focus events that make the first row current arrive once the window is active, so the test
  // waits for that before setting the focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  auto* list = Find<QListWidget>(dialog, "filDialog");
  list->setFocus();
  ASSERT_EQ(list->currentRow(), 0) << "the focus makes the first file current";
  EXPECT_EQ(Find<QLineEdit>(dialog, "txtFileOpen")->text().toStdString(), "");
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(Find<QLineEdit>(dialog, "txtFileOpen")->text().toStdString(), "b.smv");
  // Up returns to the first row, the same one the focus had made current without naming it. This
  // time the name goes into the box, so it is the key and not the row that makes the choice.
  QTest::keyClick(list, Qt::Key_Up);
  EXPECT_EQ(Find<QLineEdit>(dialog, "txtFileOpen")->text().toStdString(), "a.smv");
}

// Linux keeps a name's bytes whatever they are; the lists show them with replacement characters.
TEST_F(FileChooserDialogTest, NamesThatAreNotUtf8AreOpenedAsListed) {
  TempDir dir;
  const std::string folder = "d\xFF";
  std::filesystem::create_directory(dir.path() / folder);
  WriteFileBytes(dir.File(folder + "/a\xFF.smv"), {0x11});
  // EF BF BD is the UTF-8 form of U+FFFD, the replacement character. This second file really has
  // the name that the first is merely shown under, so the displayed text cannot tell them apart.
  WriteFileBytes(dir.File(folder + "/a\xEF\xBF\xBD.smv"), {0x22});  // how a\xFF.smv is shown
  WriteFileBytes(dir.File(folder + "/p\xE9.pat"), {0x33});
  const QString shown_folder = QString::fromUtf8("d\xEF\xBF\xBD");
  const QString shown_movie = QString::fromUtf8("a\xEF\xBF\xBD.smv");

  QWidget main;
  main.show();
  ScriptedModalRunner runner;
  runner.Then([&](QDialog& shown) {
    qobject_cast<FileChooserDialog*>(&shown)->ChangeDirectory(dir.path().string());
    auto* dirs = Find<QListWidget>(shown, "dirDialog");
    QListWidgetItem* item = ItemNamed(*dirs, shown_folder);
    ASSERT_NE(item, nullptr);
    // Through the window, so that the press, release, press and double-click reach the list
    // as the platform sends them.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    // The event goes to the native window, so the centre of the row must be turned from the
    // viewport's coordinates into the window's.
    QTest::mouseDClick(shown.windowHandle(), Qt::LeftButton, {},
                       dirs->viewport()->mapTo(&shown, dirs->visualItemRect(item).center()));
    auto* list = Find<QListWidget>(shown, "filDialog");
    ASSERT_EQ(list->count(), 2) << "the folder's movies are listed";
    // Both names look the same; the first one sorts first by its bytes (0xEF before 0xFF).
    EXPECT_EQ(list->item(0)->text(), shown_movie);
    // The second row is the name with the 0xFF byte. Were the file looked up by its displayed
    // text, the other one would be opened and the byte read later would be 0x22.
    ClickItem(*list, list->item(1));
    QTest::mouseClick(Find<QPushButton>(shown, "cmdOpen"), Qt::LeftButton);
  });
  // The question must name the file by its own bytes, with \xE9 and not the replacement character.
  // The answer is true, so the save goes ahead.
  prompts.ExpectAsk("Overwrite file?",
                    "Warning - the file " + dir.File(folder + "/p\xE9.pat") +
                        " already exists.\r\nDo you want to overwrite?",
                    true);
  // A second callback for the second Choose; the first one serves the movie.
  runner.Then([&](QDialog& shown) {
    qobject_cast<FileChooserDialog*>(&shown)->ChangeDirectory(dir.File(folder));
    auto* list = Find<QListWidget>(shown, "filDialog");
    ASSERT_EQ(list->count(), 1);
    ClickItem(*list, list->item(0));
    // The name box shows a replacement character, yet Return must save to the file that was
    // clicked. The text was not edited after the click, so it still stands for that row.
    QTest::keyClick(Find<QLineEdit>(shown, "txtFileOpen"), Qt::Key_Return);
  });

  QtFileChooser chooser(main, runner, channels, prompts);
  {
    const io::FileLease movie =
        chooser.Choose(Request(1, "Open SMV file", "*.smv", ChooserMode::kOpen));
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie.path(), dir.File(folder + "/a\xFF.smv"));
    EXPECT_EQ(channels.Read8(1, 1).value, 0x11u) << "the listed file, not its look-alike";
  }
  {
    io::FileLease pattern =
        chooser.Choose(Request(3, "Save PAT file", "*.pat", ChooserMode::kSave));
    ASSERT_TRUE(pattern);
    EXPECT_EQ(pattern.path(), dir.File(folder + "/p\xE9.pat"));
    // Nothing is written through the channel before the commit, so the pattern ends up empty,
    // which is what shows below that the old contents were replaced.
    ASSERT_EQ(pattern.Commit(), 0);
  }
  EXPECT_TRUE(prompts.AllShown()) << "saving over the listed pattern asks first";
  EXPECT_TRUE(ReadFileBytes(dir.File(folder + "/p\xE9.pat")).empty()) << "and replaces it";
  int patterns = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() / folder)) {
    // Saving under the displayed name would have made a second file beside the listed one.
    // Counting the .pat entries catches that even when the listed file was emptied as well.
    patterns += entry.path().extension() == ".pat" ? 1 : 0;
  }
  EXPECT_EQ(patterns, 1) << "no second pattern file beside it";
}

TEST_F(FileChooserDialogTest, Screenshot) {
  TempDir dir;
  for (const char* folder : {"glyphs", "old runs"}) {
    std::filesystem::create_directory(dir.path() / folder);
  }
  for (const char* name :
       {"goemon2-tas.smv", "Doraemon2.SMV", "mario-any%.smv", "zelda-100.smv", "notes.txt"}) {
    WriteFileBytes(dir.File(name), {0});
  }
  FileChooserDialog dialog(lister, channels, prompts);
  dialog.setWindowTitle("Open SMV file");
  dialog.ChangeDirectory(dir.path().string());
  dialog.show();
  auto* list = Find<QListWidget>(dialog, "filDialog");
  // Doraemon2.SMV is listed, so the pattern *.smv matches without regard to case; notes.txt is
  // filtered out.
  ASSERT_EQ(Texts(*list),
            (QStringList{"Doraemon2.SMV", "goemon2-tas.smv", "mario-any%.smv", "zelda-100.smv"}));
  ClickItem(*list, list->item(1));
  // Lets pending events, repaints among them, run before the picture is taken, so that it shows
  // the clicked row and the filled name box.
  QApplication::processEvents();

  const QImage shot = dialog.grab().toImage();
  // A grabbed image is measured in device pixels. Dividing by the ratio gives the logical size, so
  // the check also holds on a scaled display.
  EXPECT_EQ(shot.size() / shot.devicePixelRatio(), QSize(492, 274));
  ASSERT_TRUE(QDir().mkpath(PADLOOM_SHOTS_DIR));
  EXPECT_TRUE(shot.save(QStringLiteral(PADLOOM_SHOTS_DIR "/chooser.png")));
}

}  // namespace
}  // namespace padloom
