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
using testing::ScriptedModalRunner;
using testing::ScriptedPrompts;
using testing::TempDir;
using testing::WriteFileBytes;

QStringList Texts(const QListWidget& list) {
  QStringList texts;
  for (int i = 0; i < list.count(); ++i) {
    texts << list.item(i)->text();
  }
  return texts;
}

QListWidgetItem* ItemNamed(QListWidget& list, const QString& text) {
  const QList<QListWidgetItem*> found = list.findItems(text, Qt::MatchExactly);
  EXPECT_EQ(found.size(), 1) << "the list should show " << text.toStdString() << " once";
  return found.isEmpty() ? nullptr : found.front();
}

void ClickItem(QListWidget& list, QListWidgetItem* item) {
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(item).center());
}

// The designed places in twips, as the window's table gives them.
const Designed kDesigned[] = {
    {"lblOpen", 270, 180, 1050, 285},     {"txtFileOpen", 1395, 90, 5865, 375},
    {"dirDialog", 135, 720, 3075, 2520},  {"filDialog", 3330, 720, 3975, 2730},
    {"drvDialog", 135, 3585, 3120, 360},  {"cmdOpen", 4005, 3510, 1590, 510},
    {"cmdCancel", 5715, 3510, 1590, 510},
};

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
  EXPECT_TRUE(open->isDefault()) << "Enter presses Open";
  EXPECT_EQ(Find<QPushButton>(dialog, "cmdCancel")->text(), "&Cancel");
  EXPECT_EQ(dialog.model().Pattern(), "*.smv");
  EXPECT_EQ(dialog.model().Folder(), QDir::currentPath().toStdString())
      << "the lists start at the current directory";
}

TEST_F(FileChooserDialogTest, AClickedFileGoesIntoTheNameBoxAndEnterOpensIt) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "movies");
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
    dialog->ChangeDirectory(dir.path().string());

    auto* dirs = Find<QListWidget>(shown, "dirDialog");
    dirs->setCurrentItem(ItemNamed(*dirs, "movies"));
    QTest::keyClick(dirs, Qt::Key_Return);
    ASSERT_TRUE(shown.isVisible()) << "Enter in the directory list opens a folder, not a file";
    auto* list = Find<QListWidget>(shown, "filDialog");
    EXPECT_EQ(Texts(*list), (QStringList{"a.smv", "b.smv"}));

    ClickItem(*list, ItemNamed(*list, "b.smv"));
    auto* name = Find<QLineEdit>(shown, "txtFileOpen");
    EXPECT_EQ(name->text(), "b.smv");
    QTest::keyClick(name, Qt::Key_Return);
  });

  QtFileChooser chooser(main, runner, channels, prompts);
  const std::string chosen = chooser.Choose({1, "Open SMV file", "*.smv", false});
  EXPECT_EQ(runner.runs(), 1);
  EXPECT_EQ(chosen, dir.File("movies/b.smv"));
  ASSERT_TRUE(channels.IsOpen(1)) << "the chosen file is handed over open";
  EXPECT_EQ(channels.Read8(1, 1).value, 0x22u);
  EXPECT_TRUE(main.findChildren<FileChooserDialog*>().isEmpty()) << "the dialog is discarded";
}

struct CancelRow {
  const char* label;
  bool save_mode;
  std::function<void(ScriptedPrompts&, const std::string& path)> expect_boxes;
  std::function<void(QDialog&)> cancel;
};

TEST_F(FileChooserDialogTest, CancelAfterAFailedOrRefusedAttemptHandsBackNothing) {
  const CancelRow rows[] = {
      {"missing file, then Cancel", false,
       [](ScriptedPrompts& boxes, const std::string&) {
         boxes.ExpectTell("File I/O Error", "File not found");
       },
       [](QDialog& dialog) {
         QTest::mouseClick(Find<QPushButton>(dialog, "cmdCancel"), Qt::LeftButton);
       }},
      {"overwrite refused, then Esc", true,
       [](ScriptedPrompts& boxes, const std::string& path) {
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
    if (row.save_mode) {
      WriteFileBytes(target, {1, 2, 3});
    }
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
    EXPECT_EQ(chooser.Choose({2, "Open PAT file", "*.pat", row.save_mode}), "");
    EXPECT_FALSE(channels.IsOpen(2));
    EXPECT_TRUE(boxes.AllShown());
  }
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
  ASSERT_EQ(Texts(*list),
            (QStringList{"Doraemon2.SMV", "goemon2-tas.smv", "mario-any%.smv", "zelda-100.smv"}));
  ClickItem(*list, list->item(1));
  QApplication::processEvents();

  const QImage shot = dialog.grab().toImage();
  EXPECT_EQ(shot.size() / shot.devicePixelRatio(), QSize(492, 274));
  ASSERT_TRUE(QDir().mkpath(PADLOOM_SHOTS_DIR));
  EXPECT_TRUE(shot.save(QStringLiteral(PADLOOM_SHOTS_DIR "/chooser.png")));
}

}  // namespace
}  // namespace padloom
