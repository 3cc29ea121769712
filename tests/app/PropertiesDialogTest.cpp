// Movie > Properties through the real main window: the menu item, the fields and what they mean,
// Apply, and Esc.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "dialogs/PropertiesDialog.h"
#include "support/RealMovies.h"
#include "support/SmvBuilder.h"
#include "support/ui/MainWindowFixture.h"

namespace padloom {
namespace {

using testing::Bytes;

// A recorded movie with the option on, so that it opens without a question.
constexpr const char* kRecorded = "zachzoeller_smw-tas_tsrpr-100p-bahamete.smv";

// Runs the dialog over a copy of the recorded movie, so no edit reaches the recording itself. The
// dialog is modal: its checks stand in the callback handed to runner.Then, which runs inside
// Properties()->trigger(), and the checks of the file follow once trigger has returned.
class PropertiesDialogTest : public testing::MainWindowFixture {
 protected:
  // The members below are initialised before this body runs, so both the path and the bytes are
  // ready to be written out.
  PropertiesDialogTest() { testing::WriteFileBytes(path, original); }

  QAction* Properties() { return Find<QAction>("mnuProperties"); }
  // Reads the disk anew on each call, so a test sees what was written and not what the window
  // holds in memory.
  Bytes File() const { return testing::ReadFileBytes(path); }
  // The field `name` of `dialog`, and the text of its label's tooltip.
  static QLineEdit* Field(QDialog& dialog, const char* name) {
    // A name that is not found records a failure and gives null, so the loop over the read-only
    // fields asserts the pointer before using it.
    auto* field = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
    EXPECT_NE(field, nullptr) << "no field " << name;
    return field;
  }
  // The label is found through QLabel's buddy link to the field. When no label has that buddy the
  // result is an empty string, which the callers' checks treat like a missing explanation.
  static QString LabelTip(QDialog& dialog, QLineEdit* field) {
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
      if (label->buddy() == field) {
        return label->toolTip();
      }
    }
    return {};
  }

  // The base class is constructed first, so its folder already exists when this initialiser asks
  // for a path in it.
  const std::string path = folder.File("run.smv");
  const Bytes original =
      testing::ReadFileBytes((std::filesystem::path(PADLOOM_REAL_MOVIES_DIR) / kRecorded).string());
};

TEST_F(PropertiesDialogTest, TheItemIsInTheMovieMenuWhileAMovieIsOpen) {
  auto* movie = Find<QMenu>("mnuMovie");
  ASSERT_TRUE(movie->actions().contains(Properties()));
  EXPECT_EQ(Properties()->text(), "&Properties...");
  EXPECT_FALSE(Properties()->isEnabled()) << "no movie is open";
  OpenMovie("run.smv");
  EXPECT_TRUE(Properties()->isEnabled());
  // With a movie open this click closes it.
  Click("cmdOpen");
  EXPECT_FALSE(Properties()->isEnabled()) << "closed again";
}

TEST_F(PropertiesDialogTest, ShowsEveryFieldAndApplyWritesTheTwoThatCanBeEdited) {
  OpenMovie("run.smv");
  // 45 characters. The file takes two bytes for each, so the author needs 90 bytes where it had
  // 64.
  const std::string longer = "bahamete, with thanks to everybody who helped";  // past 32
  runner.Then([&](QDialog& shown) {
    auto& dialog = dynamic_cast<PropertiesDialog&>(shown);
    EXPECT_EQ(dialog.windowTitle(), "Movie Properties");
    EXPECT_NE(dialog.layout(), nullptr) << "laid out, not placed";
    // Read-only fields with their meanings, as the file holds them.
    QLineEdit* recorded = Field(dialog, "txtRecorded");
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->text(), "2011-03-27T15:40:05Z");
    EXPECT_TRUE(recorded->isReadOnly());
    EXPECT_EQ(LabelTip(dialog, recorded), "when the movie was started (its identifier)");
    EXPECT_EQ(recorded->toolTip(), "when the movie was started (its identifier)");
    // These are the values of this one recording, so another movie would need another table. They
    // are compared as text, which makes prefix and padding count: 0x01 has both, while the CRC is
    // shown without a prefix.
    for (const auto& [name, value] : std::initializer_list<std::pair<const char*, const char*>>{
             {"txtVersion", "1"},
             {"txtFrameCount", "85809"},
             {"txtControllers", "1"},
             {"txtControllerDataOffset", "736"},
             {"txtAuthorSpace", "64"},
             {"txtStart", "power-on"},
             {"txtRegion", "NTSC"},
             {"txtSyncFlags", "0x57"},
             {"txtSavestateOffset", "126"},
             {"txtRomCrc32", "7b702829"},
             {"txtRomName", "SMW:TSRPR v1.1"},
             {"txtSignature", "53 4d 56 1a"},
             {"txtReservedFlags", "0x01"}}) {
      QLineEdit* field = Field(dialog, name);
      ASSERT_NE(field, nullptr);
      EXPECT_EQ(field->text().toStdString(), value) << name;
      EXPECT_TRUE(field->isReadOnly()) << name;
      EXPECT_FALSE(LabelTip(dialog, field).isEmpty()) << name << " says what it means";
    }
    // A read-only field can be selected and copied.
    recorded->selectAll();
    recorded->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), "2011-03-27T15:40:05Z");

    EXPECT_FALSE(dialog.author().isReadOnly());
    EXPECT_EQ(dialog.author().text(), "bahamete");
    EXPECT_EQ(dialog.rerecords().text(), "99426");
    EXPECT_FALSE(dialog.apply_button().isEnabled()) << "nothing to write yet";

    // Selecting first makes the typed text replace the old one; without it the keys would be added
    // to "bahamete" and to "99426".
    dialog.author().selectAll();
    QTest::keyClicks(&dialog.author(), QString::fromStdString(longer));
    dialog.rerecords().selectAll();
    QTest::keyClicks(&dialog.rerecords(), "100000");
    ASSERT_TRUE(dialog.apply_button().isEnabled());
    QTest::mouseClick(&dialog.apply_button(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible()) << "Apply stays in the dialog";
    // The fields show the file again: the longer line moved the savestate and the input.
    EXPECT_EQ(dialog.author().text().toStdString(), longer);
    EXPECT_EQ(dialog.rerecords().text(), "100000");
    // The author grew from 64 to 90 bytes, and what lies behind it moves by the same 26: the
    // savestate from 126 to 152, the controller data from 736 to 762. The file's size grows by 26
    // as well.
    EXPECT_EQ(Field(dialog, "txtAuthorSpace")->text(), "90");
    EXPECT_EQ(Field(dialog, "txtSavestateOffset")->text(), "152");
    EXPECT_EQ(Field(dialog, "txtControllerDataOffset")->text(), "762");
    EXPECT_FALSE(dialog.apply_button().isEnabled()) << "everything typed is in the file";
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible()) << "Esc closes";
  });
  // Other dialogs may have run before this point, so the count is compared with its value just
  // before the trigger and not with a fixed number.
  const int runs = runner.runs();
  Properties()->trigger();
  EXPECT_EQ(runner.runs(), runs + 1) << "the dialog was shown";

  const Bytes edited = File();
  EXPECT_EQ(edited.size(), original.size() + 26);
  EXPECT_EQ(testing::GetLe(edited, testing::smv_at::kRerecords, 4), 100000u);
  // The layout counts file positions from 1, the dialog from 0: position 763 is the byte the
  // dialog shows at offset 762.
  EXPECT_EQ(window.movie().layout().ControllerOffset, 763) << "the window holds the new file";
  // One Apply makes two undo steps, the author first and the count second. Undo takes the newest
  // first, so the count is offered before the author.
  EXPECT_EQ(Find<QAction>("mnuUndo")->text(), "Undo Edit Rerecord Count");
  Find<QAction>("mnuUndo")->trigger();
  EXPECT_EQ(Find<QAction>("mnuUndo")->text(), "Undo Edit Author");
  Find<QAction>("mnuUndo")->trigger();
  // The comparison covers every byte and the length, so undoing the author also has to take out
  // the 26 bytes and move the rest back.
  EXPECT_EQ(File(), original) << "both steps taken back";
}

TEST_F(PropertiesDialogTest, ARefusedEntryIsToldAndKeptUntilClose) {
  OpenMovie("run.smv");
  runner.Then([&](QDialog& shown) {
    auto& dialog = dynamic_cast<PropertiesDialog&>(shown);
    dialog.rerecords().selectAll();
    // One more than 4294967295, the largest value that the count's four bytes can hold.
    QTest::keyClicks(&dialog.rerecords(), "4294967296");
    // Expected before the key press, because the message comes up while Return is being handled.
    prompts.ExpectTell("Invalid entry",
                       "Please enter a rerecord count: a whole number from 0 to 4294967295.");
    QTest::keyClick(&dialog.rerecords(), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible()) << "Enter applies, and the dialog stays";
    EXPECT_EQ(dialog.rerecords().text(), "4294967296") << "the text as typed, to be put right";
    // Closing drops the refused text: the checks after the trigger find the file unchanged and no
    // step to undo.
    QTest::mouseClick(&dialog.close_button(), Qt::LeftButton);
  });
  Properties()->trigger();
  EXPECT_EQ(File(), original) << "nothing was written";
  EXPECT_FALSE(Find<QAction>("mnuUndo")->isEnabled());
}

}  // namespace
}  // namespace padloom
