/*
 * Runs the main window on the real file system with a movie in a temporary folder, while the modal
 * dialogs and the questions are answered by scripts. The steps are queued before the click that
 * needs them, because the dialogs come up and end within that click. The first test goes from Open
 * to Close and compares the whole file with an expected image built from the same small movie. The
 * second swaps in prompts that record what the window shows at the moment a question is asked,
 * then checks that answering No left the file alone.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/MainWindow.h"
#include "common/Prompts.h"
#include "dialogs/FileChooserDialog.h"
#include "io/OsFileSystem.h"
#include "support/ScriptedModalRunner.h"
#include "support/ScriptedPrompts.h"
#include "support/SmvBuilder.h"
#include "support/TempDir.h"

namespace padloom {
namespace {

using testing::Bytes;

// A version 1 movie of 20 frames (0 to 20) for players 1 and 2, option bit 2 clear.
testing::SmvBuilder SmallMovie() {
  // Returns a builder and not bytes, so a test can build the original from it and, with a few more
  // calls, the expected result.
  return testing::SmvBuilder()
      .Fill(testing::SmvFill::kZeros)
      .FrameCount(20)
      .Mask(0x03)
      .Option(0x10)
      .DataOffset(32)
      .PlayerWords([](std::int64_t frame, int player) {
        // The words vary with the frame, so input written to a wrong frame shows up: at frame 5
        // they are 0x0505 and 0xA005. Arithmetic on 16-bit values is done in int, hence the cast
        // back.
        const auto f = static_cast<std::uint16_t>(frame);
        return static_cast<std::uint16_t>(player == 1 ? 0x0101 * f : 0xA000 + f);
      });
}

// Clicks the row of `name` in a list, as the user would.
void ClickItem(QListWidget* list, const QString& name) {
  const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
  // Guards front() below against an empty list. A failure leaves this helper only, and the caller
  // goes on.
  ASSERT_EQ(found.size(), 1) << name.toStdString() << " is listed once";
  // The rectangle is in the viewport's coordinates, which is why the click goes to the viewport
  // and not to the list.
  const QRect rect = list->visualItemRect(found.front());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

// The chooser's step that clicks `name` in the file list of `folder` and presses Enter.
testing::ScriptedModalRunner::Step ChooseInList(const testing::TempDir& folder, const char* name) {
  // The step runs later and holds `folder` by reference and `name` as a pointer, so both must live
  // until the dialog has been answered.
  return [&folder, name](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Open SMV file");
    // The cast is not checked at run time, so this step may be queued only where the next dialog
    // is the file chooser. The directory is changed first so that the list shows the movie.
    static_cast<FileChooserDialog&>(dialog).ChangeDirectory(folder.path().string());
    ClickItem(dialog.findChild<QListWidget*>("filDialog"), QString::fromLatin1(name));
    // The click alone must have put the name into the field; Enter then accepts what stands there.
    EXPECT_EQ(dialog.findChild<QLineEdit*>("txtFileOpen")->text(), name);
    QTest::keyClick(dialog.findChild<QLineEdit*>("txtFileOpen"), Qt::Key_Return);
  };
}

// Prompts that call `look` as each box comes up, while the box would cover the window, and
// answer every question with No.
class LookingPrompts final : public Prompts {
 public:
  explicit LookingPrompts(std::function<void(const std::string& title)> look)
      : m_look(std::move(look)) {}
  void Tell(const std::string& title, const std::string&) override { m_look(title); }
  // `look` runs before the answer is given, so it sees the window as it is while the question is
  // pending.
  bool Ask(const std::string& title, const std::string&) override {
    m_look(title);
    return false;
  }

 private:
  std::function<void(const std::string&)> m_look;
};

// The whole route of an edit: open with the question answered Yes, draw three buttons, type a
// range, insert, close, and compare the file byte for byte.
TEST(EndToEnd, OpenDrawInsertAndCloseWriteThePictureIntoTheFile) {
  testing::TempDir folder;
  const std::string path = folder.File("run.smv");
  const Bytes original = SmallMovie().Build();
  testing::WriteFileBytes(path, original);

  testing::ScriptedModalRunner runner;
  testing::ScriptedPrompts prompts;
  io::OsFileSystem files;
  MainWindow window(runner, prompts, files);
  window.Start();

  runner.Then(ChooseInList(folder, "run.smv"));
  prompts.ExpectAsk(
      "Allow Left+Right/Up+Down?",
      "Allow Left+Right/Up+Down is not currently enabled for this movie.\r\n"
      "It is recommended to enable this feature when adding input in this program.\r\n"
      "Would you like to enable it now?",
      true);
  // One button both opens and closes the movie; its text tells which the next click will do.
  auto* open = window.findChild<QPushButton*>("cmdOpen");
  QTest::mouseClick(open, Qt::LeftButton);
  ASSERT_EQ(open->text(), "Cl&ose");
  // Reads the field's own palette, since the colour under test is the one the program gave to that
  // field.
  const auto background = [&window](const char* name) {
    return window.findChild<QLineEdit*>(name)->palette().color(QPalette::Base);
  };
  const QPalette system = QGuiApplication::palette();
  EXPECT_EQ(background("txtStart"), system.color(QPalette::Base))
      << "colour 5 while a movie is open";
  EXPECT_EQ(background("txtDuration"), system.color(QPalette::Base));
  EXPECT_EQ(background("txtEnd"), system.color(QPalette::Button)) << "the ending frame stays grey";
  EXPECT_EQ(window.findChild<QLineEdit*>("txtFile")->text().toStdString(), path);
  EXPECT_TRUE(window.findChild<QAction*>("mnuUDLR")->isChecked());

  // Player 1: A and Start; player 2: Left.
  for (int cell : {6, 14, 16}) {
    // A press is enough to draw a button. Cells 6, 14 and 16 become the bits 0x0080, 0x1000 and
    // 0x0200 in the expected words below.
    QTest::mousePress(window.grid_view().Cell(cell), Qt::LeftButton);
  }
  auto* start = window.findChild<QLineEdit*>("txtStart");
  auto* duration = window.findChild<QLineEdit*>("txtDuration");
  auto* end = window.findChild<QLineEdit*>("txtEnd");
  QTest::keyClicks(start, "5");
  EXPECT_EQ(duration->text(), "1") << "a start with no usable duration makes the duration 1";
  // Without the selection the 3 would join the 1 that is already there. With it the duration is 3
  // and the range ends at 5 + 3 - 1 = 7.
  duration->selectAll();
  QTest::keyClicks(duration, "3");
  EXPECT_EQ(end->text(), "7");
  QTest::mouseClick(window.findChild<QPushButton*>("cmdInsert"), Qt::LeftButton);
  // The duration stays at 3, so the next range is 8 to 8 + 3 - 1 = 10, and a second Insert would
  // carry on from there.
  EXPECT_EQ(start->text(), "8") << "the start moves on to the frame after the range";
  EXPECT_EQ(end->text(), "10");
  QTest::mouseClick(open, Qt::LeftButton);
  EXPECT_EQ(open->text(), "&Open");
  EXPECT_FALSE(window.channels().IsOpen(1));
  EXPECT_EQ(background("txtStart"), system.color(QPalette::Button)) << "grey, colour 19, again";

  // Yes sets bit 2 on top of the movie's own option value: 0x10 | 0x04 = 0x14.
  testing::SmvBuilder expected = SmallMovie().Option(0x14);  // the option, switched on by Yes
  for (int frame = 5; frame <= 7; ++frame) {
    // Frames 5, 6 and 7 hold the drawn picture, 0x1080 for player 1. The frames around them keep
    // the small movie's words, so a range one frame too long or too short fails.
    expected.Word(frame, 0, 0x0080 | 0x1000);  // player 1: A and Start
    expected.Word(frame, 1, 0x0200);           // player 2: Left
  }
  EXPECT_EQ(testing::ReadFileBytes(path), expected.Build());
}

TEST(EndToEnd, TheWindowShowsTheOpenedMovieBeforeAskingForTheOption) {
  testing::TempDir folder;
  const std::string path = folder.File("run.smv");
  testing::WriteFileBytes(path, SmallMovie().Build());

  // What the window shows behind each box, read from its controls as the user would see them.
  struct Seen {
    std::string title;
    std::string file;
    std::string length;
    bool start_enabled;
    bool duration_enabled;
    bool insert_enabled;
  };
  std::vector<Seen> seen;
  // The window needs the prompts when it is built, so they must exist first. The lambda holds this
  // pointer by reference and sees the window once it is assigned below.
  MainWindow* shown = nullptr;
  LookingPrompts prompts([&](const std::string& title) {
    // Leaves only the lambda when it fails, which would leave `seen` empty and fail the size check
    // further down.
    ASSERT_NE(shown, nullptr);
    // The values are copied out at once, because the window may change as soon as the question is
    // answered.
    seen.push_back({title, shown->findChild<QLineEdit*>("txtFile")->text().toStdString(),
                    shown->findChild<QLabel*>("lblFrame3")->text().toStdString(),
                    shown->findChild<QLineEdit*>("txtStart")->isEnabled(),
                    shown->findChild<QLineEdit*>("txtDuration")->isEnabled(),
                    shown->findChild<QPushButton*>("cmdInsert")->isEnabled()});
  });
  testing::ScriptedModalRunner runner;
  io::OsFileSystem files;
  MainWindow window(runner, prompts, files);
  shown = &window;
  window.Start();

  runner.Then(ChooseInList(folder, "run.smv"));
  QTest::mouseClick(window.findChild<QPushButton*>("cmdOpen"), Qt::LeftButton);
  // Fatal because front() needs an element. The exact count also catches a second box of any kind,
  // as Tell records too.
  ASSERT_EQ(seen.size(), 1u) << "the option bit is clear: one question, nothing else";
  const Seen& asked = seen.front();
  EXPECT_EQ(asked.title, "Allow Left+Right/Up+Down?");
  EXPECT_EQ(asked.file, path) << "the file box names the movie asked about";
  // The label shows the stored count, 20, although the frames run from 0 to 20.
  EXPECT_EQ(asked.length, "Movie Length:  20 frames");
  EXPECT_TRUE(asked.start_enabled && asked.duration_enabled && asked.insert_enabled)
      << "the movie's fields are open for work behind the question";
  // LookingPrompts answers No, so opening the movie must not have written a single byte.
  EXPECT_EQ(testing::ReadFileBytes(path), SmallMovie().Build()) << "No leaves the option as it was";
}

}  // namespace
}  // namespace padloom
