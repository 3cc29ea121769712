/*
 * Checks the text input dialog first on its own, for its size, control places and the room made
 * for a note, and then as QtTextInput opens it. For the latter, a test queues a step on the
 * scripted runner and calls AskText; the step plays the user on the dialog it is handed. The
 * string AskText returns shows which ways of closing keep the text.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "app/QtTextInput.h"
#include "dialogs/TextInputDialog.h"
#include "support/ScriptedModalRunner.h"
#include "support/WindowChecks.h"
#include "widgets/Fonts.h"

namespace padloom {
namespace {

using testing::Designed;
using testing::Find;
using testing::MainStandIn;
using testing::ScriptedModalRunner;

TEST(TextInputDialog, WindowAndControlsAreAsDesigned) {
  TextInputDialog dialog(nullptr);
  EXPECT_EQ(dialog.objectName(), "frmTextInput");
  EXPECT_EQ(dialog.windowTitle(), "Text Input");
  // Design units are divided by 15, so 3360 by 1275 gives a window of 224 by 85 pixels.
  EXPECT_EQ(dialog.size(), QSize(3360 / 15, 1275 / 15));
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "the window cannot be resized";
  const Qt::WindowFlags flags = dialog.windowFlags();
  // Qt::Tool includes the bits of Qt::Dialog, so a test for single bits could not tell the two
  // apart; the whole type field is masked out and compared.
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool) << "a tool window, kept off the task bar";
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(dialog.font(), WindowFont());
  EXPECT_TRUE(dialog.sInput.isEmpty());

  const Designed designed[] = {
      {"txtInput", 90, 180, 3165, 375},
      {"cmdOK", 90, 675, 1545, 510},
      {"cmdCancel", 1710, 675, 1545, 510},
  };
  // A fatal failure inside a helper leaves only that helper; the wrapper makes it end this test
  // too.
  ASSERT_NO_FATAL_FAILURE(testing::ExpectDesignedPlaces(dialog, designed));
  EXPECT_TRUE(Find<QLineEdit>(dialog, "txtInput")->text().isEmpty());
  auto* ok = Find<QPushButton>(dialog, "cmdOK");
  EXPECT_EQ(ok->text(), "&OK");
  EXPECT_TRUE(ok->isDefault()) << "Enter presses OK";
  EXPECT_EQ(Find<QPushButton>(dialog, "cmdCancel")->text(), "&Cancel");
}

TEST(TextInputDialog, ANoteGrowsTheDialogBelowTheDesignedControls) {
  TextInputDialog dialog(nullptr);
  dialog.SetNote(QStringLiteral(
      "Up to 4 characters. Players 3, 4, 5 are not in this movie: their glyph rows are left out."));
  auto* note = Find<QLabel>(dialog, "lblNote");
  EXPECT_FALSE(note->isHidden());
  EXPECT_EQ(dialog.width(), 3360 / 15) << "as wide as designed";
  EXPECT_GE(note->y(), 1275 / 15) << "the note sits below the designed area";
  EXPECT_GE(note->height(), 2 * note->fontMetrics().height()) << "wrapped over lines, all shown";
  EXPECT_LE(note->geometry().bottom(), dialog.height()) << "and wholly inside the dialog";
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "still not resizable";
  const Designed designed[] = {
      {"txtInput", 90, 180, 3165, 375},
      {"cmdOK", 90, 675, 1545, 510},
      {"cmdCancel", 1710, 675, 1545, 510},
  };
  ASSERT_NO_FATAL_FAILURE(testing::ExpectDesignedPlaces(dialog, designed));
}

TEST(QtTextInput, AcceptsFourCharactersCentredOverTheMainWindow) {
  MainStandIn main;
  ScriptedModalRunner runner;
  // Queued before AskText is called, because the step has to type into the dialog and close it
  // while that call is still running.
  runner.Then([&](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), "frmTextInput");
    const QPoint dialog_centre = dialog.frameGeometry().center();
    const QPoint main_centre = main.window.frameGeometry().center();
    // QRect::center works in whole pixels, so odd and even sizes can put the centres a pixel
    // apart. The limit is on the sum of both axes: one pixel off in each direction already fails.
    EXPECT_LE((dialog_centre - main_centre).manhattanLength(), 1)
        << "the dialog's frame is centred on the main window's";
    auto* text = Find<QLineEdit>(dialog, "txtInput");
    EXPECT_EQ(text->maxLength(), 4);
    EXPECT_TRUE(text->hasFocus()) << "the user types at once";
    QTest::keyClicks(text, "ABCDE");
    EXPECT_EQ(text->text(), "ABCD") << "a fifth character is refused";
    QTest::keyClick(text, Qt::Key_Return);
  });
  QtTextInput input(main.window, runner);
  EXPECT_EQ(input.AskText(std::string()), "ABCD");
  EXPECT_TRUE(main.window.findChildren<TextInputDialog*>().isEmpty())
      << "the dialog is discarded before the answer is returned";
}

TEST(QtTextInput, AnswersWhatTheUserEnteredOrNothing) {
  using Act = std::function<void(QDialog&, QLineEdit&)>;
  struct Case {
    const char* what;
    QString typed;
    Act act;
    std::string answer;
  };
  const Act click_ok = [](QDialog& dialog, QLineEdit&) {
    QTest::mouseClick(Find<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
  };
  // Cancelling and pressing OK on an empty box both answer with an empty string, so a caller
  // cannot tell them apart. In the last case the UTF-8 bytes C3 A9 decode to one character, which
  // comes back as the single byte 80; with the '!' the answer is two bytes long.
  const std::vector<Case> cases{
      {"Enter", "t!", [](QDialog&, QLineEdit& text) { QTest::keyClick(&text, Qt::Key_Return); },
       "t!"},
      {"OK", "Ab 1", click_ok, "Ab 1"},
      {"OK with an empty box", "", click_ok, ""},
      {"Esc", "AB", [](QDialog&, QLineEdit& text) { QTest::keyClick(&text, Qt::Key_Escape); }, ""},
      {"Cancel", "AB",
       [](QDialog& dialog, QLineEdit&) {
         QTest::mouseClick(Find<QPushButton>(dialog, "cmdCancel"), Qt::LeftButton);
       },
       ""},
      {"the close box", "AB", [](QDialog& dialog, QLineEdit&) { dialog.close(); }, ""},
      {"a letter outside ASCII is one character", QString::fromUtf8("\xC3\xA9!"), click_ok,
       "\x80!"},
  };
  MainStandIn main;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedModalRunner runner;
    runner.Then([&](QDialog& dialog) {
      auto* text = Find<QLineEdit>(dialog, "txtInput");
      text->setText(c.typed);
      c.act(dialog, *text);
    });
    QtTextInput input(main.window, runner);
    EXPECT_EQ(input.AskText(std::string()), c.answer);
  }
}

}  // namespace
}  // namespace padloom
