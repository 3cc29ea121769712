#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <string>

#include "app/MainWindow.h"
#include "dialogs/FileChooserDialog.h"
#include "io/OsFileSystem.h"
#include "support/ScriptedModalRunner.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

namespace padloom::testing {

// The chooser's step that goes to `folder`, types `name` into the name box and presses Enter.
inline ScriptedModalRunner::Step TypeInChooser(const TempDir& folder, const std::string& name) {
  return [&folder, name](QDialog& dialog) {
    static_cast<FileChooserDialog&>(dialog).ChangeDirectory(folder.path().string());
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("txtFileOpen"));
    ASSERT_NE(box, nullptr);
    box->setText(QString::fromStdString(name));
    QTest::keyClick(box, Qt::Key_Return);
  };
}

// The production main window, started, over the real files of a temporary folder; its dialogs
// and boxes are scripted.
class MainWindowFixture : public ::testing::Test {
 protected:
  MainWindowFixture() { window.Start(); }

  // Opens `name` of the folder through the Open button and its chooser, as the user does.
  void OpenMovie(const std::string& name) {
    runner.Then(TypeInChooser(folder, name));
    Click("cmdOpen");
    ASSERT_TRUE(window.movie().open()) << name << " opens";
  }
  // The window's control `name`; a failure when there is none.
  template <typename Widget = QWidget>
  Widget* Find(const char* name) {
    auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << "no control named " << name;
    return widget;
  }
  void Click(const char* name) { QTest::mouseClick(Find<QPushButton>(name), Qt::LeftButton); }
  // Replaces the text of the field `name` by typing `text`.
  void Type(const char* field, const char* text) {
    auto* edit = Find<QLineEdit>(field);
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }

  TempDir folder;
  ScriptedModalRunner runner;
  ScriptedPrompts prompts;
  io::OsFileSystem files;
  MainWindow window{runner, prompts, files};
};

}  // namespace padloom::testing
