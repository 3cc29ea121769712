/*
 * Runs the Insert menu of a real main window and follows each choice to the places it shows: the
 * editor's `InsertChoices`, the menu's check marks, the window title and the tip of the Insert
 * button. Dialogs are modal, so a test first queues a script with `runner.Then` and then triggers
 * the action that opens the dialog. The last test goes on to the movie file on disk and compares
 * all its bytes with an expected copy built from `original`.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "dialogs/InsertChoiceDialogs.h"
#include "movie/InsertChoices.h"
#include "support/SmvBuilder.h"
#include "support/ui/MainWindowFixture.h"

namespace padloom {
namespace {

using testing::Bytes;

class InsertMenuTest : public testing::MainWindowFixture {
 protected:
  // `path` and `original` are members of this class, so they are already initialised when this
  // body writes the movie to disk.
  InsertMenuTest() { testing::WriteFileBytes(path, original); }

  const InsertChoices& choices() const { return window.editor().insertion.choices(); }
  QString InsertTip() { return Find<QPushButton>("cmdInsert")->toolTip(); }
  Bytes File() const { return testing::ReadFileBytes(path); }

  const std::string path = folder.File("run.smv");
  // Option 0x04 is already set, so that opening the movie raises no question that a test would
  // have to answer.
  const Bytes original = testing::SmvBuilder().Mask(0x01).FrameCount(200).Option(0x04).Build();
};

// The menus of the bar, in order, as their texts.
QStringList BarTexts(QMenuBar& bar) {
  QStringList texts;
  for (const QAction* action : bar.actions()) {
    texts << action->text();
  }
  return texts;
}

TEST_F(InsertMenuTest, InsertFollowsEditWithReplaceCheckedAndNothingShown) {
  const QStringList bar = BarTexts(*window.menuBar());
  // Stops here if Edit is missing: `indexOf` would give -1, and -1 + 1 = 0 would accept Insert as
  // the first menu.
  ASSERT_TRUE(bar.contains("&Edit"));
  EXPECT_EQ(bar.indexOf("I&nsert"), bar.indexOf("&Edit") + 1) << "Alt+N opens it";
  EXPECT_TRUE(Find<QAction>("mnuReplace")->isChecked());
  EXPECT_FALSE(Find<QAction>("mnuAdd")->isChecked());
  EXPECT_FALSE(Find<QAction>("mnuAutofire")->isChecked());
  EXPECT_EQ(window.windowTitle(), "SNES9x Padloom")
      << "the designed caption while nothing is chosen";
  EXPECT_TRUE(InsertTip().isEmpty());
}

TEST_F(InsertMenuTest, AModeAndAutofireShowInTheTitleAndBesideInsertUntilTurnedOff) {
  Find<QAction>("mnuRemove")->trigger();
  EXPECT_EQ(choices().mode(), InsertMode::kRemove);
  EXPECT_TRUE(Find<QAction>("mnuRemove")->isChecked());
  EXPECT_FALSE(Find<QAction>("mnuReplace")->isChecked()) << "one mode at a time";

  // Queued before the trigger, because the action runs the dialog to its end and the checks below
  // it need the result at once.
  runner.Then([](QDialog& dialog) {
    // A cast to a reference throws `std::bad_cast` for another kind of dialog, so a wrong dialog
    // fails the test instead of being scripted.
    auto& autofire = dynamic_cast<AutofireDialog&>(dialog);
    EXPECT_EQ(autofire.windowTitle(), "Autofire");
    EXPECT_FALSE(autofire.turn_off().isEnabled()) << "nothing to turn off yet";
    autofire.press().setValue(3);
    autofire.release().setValue(2);
    QTest::keyClick(&autofire.release(), Qt::Key_Return);
  });
  Find<QAction>("mnuAutofire")->trigger();
  // An empty optional must not be dereferenced, so the test ends here if the dialog stored
  // nothing.
  ASSERT_TRUE(choices().autofire().has_value());
  EXPECT_EQ(choices().autofire()->press, 3);
  EXPECT_EQ(choices().autofire()->release, 2);
  EXPECT_TRUE(Find<QAction>("mnuAutofire")->isChecked());
  EXPECT_EQ(window.windowTitle(), "SNES9x Padloom - Insert: Remove, autofire 3 on 2 off");
  EXPECT_EQ(InsertTip(), "Insert: Remove, autofire 3 on 2 off");

  // Esc leaves it as it was; Turn Off ends it.
  runner.Then([](QDialog& dialog) {
    auto& autofire = dynamic_cast<AutofireDialog&>(dialog);
    EXPECT_EQ(autofire.press().value(), 3) << "the dialog shows the autofire now";
    // The 9 is a value that Esc has to drop; the stored press must still read 3 afterwards.
    autofire.press().setValue(9);
    QTest::keyClick(&autofire, Qt::Key_Escape);
  });
  Find<QAction>("mnuAutofire")->trigger();
  EXPECT_EQ(choices().autofire()->press, 3);
  runner.Then([](QDialog& dialog) {
    auto& autofire = dynamic_cast<AutofireDialog&>(dialog);
    ASSERT_TRUE(autofire.turn_off().isEnabled());
    QTest::mouseClick(&autofire.turn_off(), Qt::LeftButton);
  });
  Find<QAction>("mnuAutofire")->trigger();
  EXPECT_FALSE(choices().autofire().has_value());
  EXPECT_FALSE(Find<QAction>("mnuAutofire")->isChecked());

  // Autofire is off by now, so going back to Replace restores the starting choices and the title
  // loses its suffix.
  Find<QAction>("mnuReplace")->trigger();
  EXPECT_EQ(window.windowTitle(), "SNES9x Padloom");
  EXPECT_TRUE(InsertTip().isEmpty());
}

TEST_F(InsertMenuTest, ScrollingTextSetsOnePassAsTheDurationAndTheNextInsertWritesIt) {
  OpenMovie("run.smv");
  Type("txtStart", "10");
  runner.Then([](QDialog& dialog) {
    auto& scroll = dynamic_cast<ScrollTextDialog&>(dialog);
    EXPECT_FALSE(scroll.ok().isEnabled()) << "no message yet";
    QTest::keyClicks(&scroll.text(), "Hi");
    scroll.step().setValue(2);
    EXPECT_TRUE(scroll.ok().isEnabled());
    // (4 x 2 + 14) = 22 steps of 2 frames make the 44 frames of one pass, shown before OK is
    // pressed.
    EXPECT_TRUE(scroll.pass().text().startsWith("44 frames")) << scroll.pass().text().toStdString();
    QTest::mouseClick(&scroll.ok(), Qt::LeftButton);
  });
  Find<QAction>("mnuScrollText")->trigger();
  ASSERT_TRUE(choices().scroll().has_value());
  EXPECT_EQ(Find<QLineEdit>("txtDuration")->text(), "44") << "(4 x 2 + 14) steps of 2 frames";
  // The end is inclusive: 10 + 44 - 1 = 53.
  EXPECT_EQ(Find<QLineEdit>("txtEnd")->text(), "53");
  EXPECT_EQ(window.windowTitle(),
            "SNES9x Padloom - Insert: Replace, scrolling \"Hi\" every 2 frames");

  // No glyph files here or installed: the message draws nothing, so Replace writes 0 in every
  // frame of the pass and nothing else.
  Click("cmdInsert");
  // Starts from the whole original file, so that the comparison also catches a change to the
  // header or to a frame outside the pass.
  Bytes expected = original;
  for (std::int64_t frame = 10; frame <= 53; ++frame) {
    testing::SmvBuilder::PutWord(expected, frame, 0, 0);
  }
  EXPECT_EQ(File(), expected);
  // The start moves to the frame after the range, 53 + 1, ready for the next insert.
  EXPECT_EQ(Find<QLineEdit>("txtStart")->text(), "54");

  runner.Then([](QDialog& dialog) {
    auto& scroll = dynamic_cast<ScrollTextDialog&>(dialog);
    EXPECT_EQ(scroll.text().text(), "Hi") << "the message as typed";
    // Turn Off both drops the scrolling and closes the dialog, so the checks after the trigger see
    // the starting title again.
    QTest::mouseClick(&scroll.turn_off(), Qt::LeftButton);
  });
  Find<QAction>("mnuScrollText")->trigger();
  EXPECT_FALSE(choices().scroll().has_value());
  EXPECT_EQ(window.windowTitle(), "SNES9x Padloom");
}

}  // namespace
}  // namespace padloom
