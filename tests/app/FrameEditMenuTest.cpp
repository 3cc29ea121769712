// The window's edits of frames, as a user makes them: the input view's button cells clicked,
// dragged and toggled with Space, Edit > Copy, Paste, Paste Insert, Insert Blank Frames... and
// Delete Frames, and Movie > Splice.... Each writes the file exactly as an image built here says,
// and Undo gives back the file as it was.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTest>
#include <string>

#include "app/InputTableView.h"
#include "app/MovieInputModel.h"
#include "app/MovieInputWindow.h"
#include "grid/ControllerWord.h"
#include "movie/FrameEditTexts.h"
#include "support/SmvBuilder.h"
#include "support/ui/MainWindowFixture.h"

namespace padloom {
namespace {

using testing::Bytes;
using testing::SmvBuilder;

constexpr int kB = 5;  // the button B: the sixth letter of a word's text
// The fifth letter: in a line such as "<   A" four places stand before it.
constexpr int kA = 4;

// A two-pad movie of 400 frames: some input, and a console reset at frame 6.
Bytes TwoPads() {
  // The stored count is the number of the last frame, so 399 gives frames 0 to 399. The few words
  // set here are those the tests toggle, copy and drag over.
  return SmvBuilder()
      .Mask(0x03)
      .FrameCount(399)
      .Word(3, 0, 0x0280)  // Left + A
      .Word(3, 1, 0x8000)  // B
      .Word(4, 0, 0x0010)  // R
      .Word(5, 1, 0x0040)  // X
      .Reset(6)
      .Build();
}

// The bytes of `movie` with `count` frames of `words` (two per frame) put in before `at`.
Bytes WithFramesAt(Bytes movie, std::int64_t at, const std::vector<std::uint16_t>& words) {
  // `movie` is taken by value, so the caller's bytes stay as they were. The place is the first
  // byte of frame `at`, so the new words come before that frame and the later ones move down.
  const std::size_t place = SmvBuilder::WordOffsetIn(movie, at, 0);
  Bytes inserted;
  for (const std::uint16_t word : words) {
    // Words are stored low byte first: 0x8000 goes in as 00 80.
    inserted.push_back(static_cast<std::uint8_t>(word));
    inserted.push_back(static_cast<std::uint8_t>(word >> 8));
  }
  movie.insert(movie.begin() + static_cast<std::ptrdiff_t>(place), inserted.begin(),
               inserted.end());
  // Two words make one frame, so {0, 0, 0, 0} adds two frames. The stored count must grow by as
  // many, or the image would not match a file with longer data.
  const auto frames = static_cast<std::uint32_t>(words.size() / 2);
  testing::PutLe(movie, testing::smv_at::kFrameCount,
                 testing::GetLe(movie, testing::smv_at::kFrameCount, 4) + frames, 4);
  return movie;
}

// Where two files first differ, as a frame and a slot where it is in the controller data.
std::string FirstDifference(const Bytes& file, const Bytes& expected) {
  // Equal files give "none", the word that ExpectFile compares with.
  if (file == expected) {
    return "none";
  }
  std::size_t at = 0;
  // Stops at the end of the shorter file, so when one file is the start of the other, `at` is the
  // shorter one's size.
  while (at < file.size() && at < expected.size() && file[at] == expected[at]) {
    ++at;
  }
  // The offset comes from the expected image, since the file under test may be wrong in its header
  // too.
  const std::size_t data = testing::GetLe(expected, testing::smv_at::kDataOffset, 4);
  std::string where = "byte " + std::to_string(at) + " of " + std::to_string(file.size()) +
                      " (expected " + std::to_string(expected.size()) + ")";
  if (at >= data) {
    // Rounds down to the start of the word. A difference 27 bytes into the data lies in the word
    // at 26, which is frame 27 / 4 = 6 and slot 27 % 4 / 2 = 1. The 4 bytes per frame hold for
    // two-pad movies.
    const std::size_t word = data + (at - data) / 2 * 2;
    const auto value = [word](const Bytes& bytes) {
      // A file that ends before this word has no value to show, so the text says "none" instead of
      // reading past its end.
      return word + 1 < bytes.size() ? std::to_string(testing::GetLe(bytes, word, 2)) : "none";
    };
    where += ", frame " + std::to_string((at - data) / 4) + " slot " +
             std::to_string((at - data) % 4 / 2) + ": " + value(file) + " for " + value(expected);
  }
  return where;
}

class FrameEditMenuTest : public testing::MainWindowFixture {
 protected:
  void SetUp() override {
    path = folder.File("movie.smv");
    testing::WriteFileBytes(path, TwoPads());
    OpenMovie("movie.smv");
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_I, Qt::ControlModifier);
    ASSERT_TRUE(View().isVisible());
    ASSERT_TRUE(QTest::qWaitFor([this] { return View().isActiveWindow(); }));
  }

  MovieInputWindow& View() { return window.movie_input(); }
  QAction* Action(const char* name) { return window.findChild<QAction*>(QLatin1String(name)); }
  Bytes File() const { return testing::ReadFileBytes(path); }
  // The file holds `expected`, byte for byte.
  void ExpectFile(const Bytes& expected, const char* why) {
    // Comparing the description and not the bytes makes a failure name the frame and slot instead
    // of dumping two files.
    EXPECT_EQ(FirstDifference(File(), expected), "none") << why;
  }
  // Sends a mouse event at the middle of `button`'s cell of `slot` in table row `row`.
  void MouseAt(QEvent::Type type, int row, int slot, int button, Qt::MouseButtons held) {
    // An item view takes its mouse events through its viewport, so both the point and the receiver
    // belong to that.
    QWidget* viewport = View().table().viewport();
    const QPoint at = View().table().ButtonPoint(row, slot, button);
    // A move is caused by no button; the one being dragged with is given in `held`.
    const Qt::MouseButton which = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, viewport->mapToGlobal(at), which, held, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
  }
  void ClickCell(int row, int slot, int button) {
    MouseAt(QEvent::MouseButtonPress, row, slot, button, Qt::LeftButton);
    // By the time of the release the left button is up, so none is held.
    MouseAt(QEvent::MouseButtonRelease, row, slot, button, Qt::NoButton);
  }
  // Picks frames `first` to `last` as the fields hold them.
  void Pick(std::int64_t first, std::int64_t last) {
    // The start is typed first, then the length, which counts both ends: 3 to 5 is 5 - 3 + 1 = 3
    // frames.
    Type("txtStart", std::to_string(first).c_str());
    Type("txtDuration", std::to_string(last - first + 1).c_str());
  }
  void Undo() { Action("mnuUndo")->trigger(); }

  std::string path;
};

TEST_F(FrameEditMenuTest, AClickOnAButtonsCellTogglesThatButtonInThatFrameAsOneStep) {
  const Bytes before = File();
  // Player 2 holds B in frame 3 from the start, so the first click lets it go: 0x8000 becomes
  // 0x0000. The view is at its top, where row 3 is frame 3.
  ClickCell(3, 1, kB);
  Bytes expected = before;
  SmvBuilder::PutWord(expected, 3, 1, 0x0000);
  ExpectFile(expected, "player 2's B let go at frame 3, no other byte");
  ClickCell(3, 1, kB);
  SmvBuilder::PutWord(expected, 3, 1, 0x8000);
  ExpectFile(expected, "a second click presses it again");
  EXPECT_EQ(Find<QLineEdit>("txtStart")->text(), "3") << "the click picks the frame";
  // Two clicks are two steps, so it takes two undos to get back.
  Undo();
  Undo();
  ExpectFile(before, "");
}

TEST_F(FrameEditMenuTest, ADragDownOneButtonSetsEveryFramePassedToTheFirstsNewStateInOneStep) {
  const Bytes before = File();
  // A is up in frame 2, so the press decides that this drag sets A. Frame 3 already holds A and
  // must keep it, where a plain toggle would let it go.
  MouseAt(QEvent::MouseButtonPress, 2, 0, kA, Qt::LeftButton);
  MouseAt(QEvent::MouseMove, 3, 0, kA, Qt::LeftButton);
  // Jumps from row 3 to row 5, as a fast mouse does. Row 4 gets no event of its own and still has
  // to be part of the drag.
  MouseAt(QEvent::MouseMove, 5, 0, kA, Qt::LeftButton);
  ExpectFile(before, "nothing is written while the button is held");
  // Frame 4 holds only R in the file, so the A seen here is the pending state. Four blanks, A,
  // four blanks, R and two blanks make the twelve letters.
  EXPECT_EQ(View().model().index(4, 1).data().toString().toStdString().substr(0, 12),
            std::string(4, ' ') + "A" + std::string(4, ' ') + "R  ")
      << "the cells passed show the state they will take";
  MouseAt(QEvent::MouseButtonRelease, 5, 0, kA, Qt::NoButton);
  Bytes expected = before;
  for (std::int64_t frame = 2; frame <= 5; ++frame) {
    // The bit is added with OR, so other buttons stay: frame 4 goes from 0x0010 to 0x0090, and
    // frame 3 keeps its 0x0280.
    SmvBuilder::PutWord(expected, frame, 0, SmvBuilder::WordAt(before, frame, 0) | ButtonBit(kA));
  }
  ExpectFile(expected, "A pressed in frames 2 to 5 of player 1, nothing else");
  Undo();
  ExpectFile(before, "the drag was one step");
}

TEST_F(FrameEditMenuTest, SpaceTogglesTheButtonTheArrowsMovedToAndAResetSaysWhyNot) {
  const Bytes before = File();
  Pick(4, 4);
  // 5 + 12 = 17 steps from player 1's first button: twelve lead to player 2's first, five more to
  // B.
  for (int step = 0; step < kB + 12; ++step) {
    QTest::keyClick(&View().table(), Qt::Key_Right);
  }
  QTest::keyClick(&View().table(), Qt::Key_Space);
  Bytes expected = before;
  // XOR mirrors the toggle: player 2 has nothing in frame 4, so the word becomes 0x8000.
  SmvBuilder::PutWord(expected, 4, 1, SmvBuilder::WordAt(before, 4, 1) ^ ButtonBit(kB));
  ExpectFile(expected, "Right past player 1's twelve buttons reaches player 2's B");
  EXPECT_EQ(View().model().cursor(), (ButtonCell{4, 1, kB}));

  // Frame 6 is the console reset. The click must leave the file alone and put the reason into the
  // status label.
  ClickCell(6, 0, kA);
  ExpectFile(expected, "a reset is not edited");
  EXPECT_EQ(View().findChild<QLabel*>("lblStatus")->text().toStdString(),
            frame_edit_texts::ResetButtonText(6));
}

TEST_F(FrameEditMenuTest, CopiedFramesPasteOverAndInsertBeforeThePickedFrame) {
  const Bytes before = File();
  Pick(3, 5);
  QTest::keyClick(&View().table(), Qt::Key_C, Qt::ControlModifier);
  const std::string copied = QApplication::clipboard()->text().toStdString();
  // Only the first copied line is compared as text; the bytes pasted below vouch for all three
  // frames.
  EXPECT_EQ(copied.substr(0, copied.find('\n')),
            "         3  <   A" + std::string(14 + 2 + 5, ' ') + "B")
      << "the lines dump prints";

  Pick(100, 100);
  QTest::keyClick(&View().table(), Qt::Key_V, Qt::ControlModifier);
  Bytes expected = before;
  // Kept frame by frame and slot by slot, the order in which WithFramesAt lays words into the
  // data.
  std::vector<std::uint16_t> copied_words;
  for (std::int64_t frame = 3; frame <= 5; ++frame) {
    for (int slot = 0; slot < 2; ++slot) {
      copied_words.push_back(SmvBuilder::WordAt(before, frame, slot));
      // 97 + frame maps the copied frames 3, 4 and 5 to 100, 101 and 102.
      SmvBuilder::PutWord(expected, 97 + frame, slot, copied_words.back());
    }
  }
  ExpectFile(expected, "Paste writes the three frames from frame 100 on");

  Pick(200, 200);
  QTest::keyClick(&View().table(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  // Keeps the state between the two pastes, which the first undo has to bring back.
  const Bytes pasted = expected;
  // Builds on the image that already holds the first paste, since the insert comes on top of it.
  expected = WithFramesAt(expected, 200, copied_words);
  ExpectFile(expected, "Paste Insert puts them before frame 200");
  // The open movie's count must follow the file: 399 + 3 = 402.
  EXPECT_EQ(window.movie().layout().FrameCount, 402);

  Undo();
  ExpectFile(pasted, "");
  Undo();
  ExpectFile(before, "");
}

TEST_F(FrameEditMenuTest, BlankFramesGoInBeforeThePickedFrameAndDeleteFramesTakesThemOut) {
  const Bytes before = File();
  Pick(5, 5);
  // The dialog is modal and ends within trigger(), so the step that fills it in is queued first.
  runner.Then([](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), "frmInsertBlankFrames");
    auto* count = dialog.findChild<QSpinBox*>(QStringLiteral("txtCount"));
    ASSERT_NE(count, nullptr);
    count->setValue(2);
    dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
  });
  Action("mnuInsertBlankFrames")->trigger();
  // Two blank frames before frame 5 also push the reset from frame 6 to frame 8, so this checks
  // that later frames move unharmed.
  const Bytes inserted = WithFramesAt(before, 5, {0, 0, 0, 0});
  ExpectFile(inserted, "");
  EXPECT_EQ(Find<QLineEdit>("txtStart")->text(), "5");
  EXPECT_EQ(Find<QLineEdit>("txtDuration")->text(), "2") << "the new frames are picked";

  // The window manager gives the keyboard back to the view once the dialog has gone.
  View().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&View()));
  // The two new frames are still picked, so Delete Frames takes out exactly those.
  QTest::keyClick(&View().table(), Qt::Key_Delete, Qt::ControlModifier);
  ExpectFile(before, "deleting the picked frames gives the movie back");
  // The deletion is a step of its own: the first undo brings the blank frames back, the second
  // removes the insertion.
  Undo();
  ExpectFile(inserted, "");
  Undo();
  ExpectFile(before, "");
}

TEST_F(FrameEditMenuTest, SpliceWritesTheOtherMoviesFramesOverThePickedOnes) {
  const Bytes before = File();
  // The other movie has one pad and frames 0 to 9, with input in frame 2 alone, so a splice that
  // is off by one frame shows.
  const Bytes other = SmvBuilder().Mask(0x01).FrameCount(9).Word(2, 0, 0x1000).Build();
  testing::WriteFileBytes(folder.File("other.smv"), other);
  Pick(50, 50);
  // Two modal dialogs follow each other, and their steps are queued in that order: the file
  // chooser, then the splice dialog.
  runner.Then(testing::TypeInChooser(folder, "other.smv"));
  runner.Then([](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), "frmSplice");
    dialog.findChild<QSpinBox*>(QStringLiteral("txtFrom"))->setValue(1);
    dialog.findChild<QSpinBox*>(QStringLiteral("txtTo"))->setValue(3);
    EXPECT_EQ(dialog.findChild<QSpinBox*>(QStringLiteral("txtAt"))->value(), 50)
        << "the frames go to the picked frame unless told otherwise";
    dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
  });
  Action("mnuSplice")->trigger();
  Bytes expected = before;
  for (std::int64_t frame = 1; frame <= 3; ++frame) {
    // 49 + frame maps frames 1 to 3 to 50 to 52, so frame 51 gets 0x1000. Only slot 0 is written,
    // as the other movie has no second pad to give.
    SmvBuilder::PutWord(expected, 49 + frame, 0, SmvBuilder::WordAt(other, frame, 0));
  }
  ExpectFile(expected, "player 1 of frames 50-52 from the other's 1-3; player 2 stays");
  EXPECT_EQ(testing::ReadFileBytes(folder.File("other.smv")), other) << "the other is read only";
  EXPECT_EQ(Find<QLineEdit>("txtStart")->text(), "50");
  EXPECT_EQ(Find<QLineEdit>("txtDuration")->text(), "3");
  Undo();
  ExpectFile(before, "");
}

}  // namespace
}  // namespace padloom
