/*
 * Works the controllers dialog with simulated clicks and keys over a small movie on disk, and
 * checks that the boxes, the tool behind them and the written copy agree. Place sets up the
 * folder, the movie, its open channel and a loaded tool. The layout tests build the dialog
 * directly. The others go through QtControllersRunner with a scripted modal runner, whose callback
 * plays the user while the dialog is up; the results are checked on the tool and the disk after
 * Run returns.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <filesystem>
#include <functional>

#include "app/QtControllersRunner.h"
#include "dialogs/ControllersDialog.h"
#include "io/FileChannels.h"
#include "io/OsFileSystem.h"
#include "movie/ControllersTool.h"
#include "movie/ConversionTexts.h"
#include "support/FaultyFileSystem.h"
#include "support/ScriptedModalRunner.h"
#include "support/ScriptedPrompts.h"
#include "support/SmvBuilder.h"
#include "support/TempDir.h"
#include "support/WindowChecks.h"
#include "widgets/Fonts.h"
#include "widgets/SystemColours.h"

namespace padloom {
namespace {

using testing::Bytes;
using testing::Designed;
using testing::Find;
using testing::MainStandIn;
using testing::ScriptedModalRunner;

QCheckBox* Box(QWidget& dialog, int player) {
  return Find<QCheckBox>(dialog, QStringLiteral("chkPlayer%1").arg(player));
}
// Clicks 8 pixels in from the left edge at mid-height, not at the centre. The assertion returns
// from this helper alone: a null widget is recorded as a failure, but the calling test goes on.
void Click(QWidget* widget) {
  ASSERT_NE(widget, nullptr);
  QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
}

// A movie of 10 frames with players 1 and 2 (mask 0x03), data at offset 64.
Bytes TwoPlayerMovie() {
  return testing::SmvBuilder()
      .Fill(testing::SmvFill::kZeros)
      .FrameCount(9)  // frames 0 to 9
      .Mask(0x03)
      .DataOffset(64)
      // The words 1 to 20 in file order.
      .PlayerWords([](std::int64_t frame, int player) {
        // Frame 0 gives 1 and 2, and frame 9 gives 19 and 20, so each word in the file is
        // different.
        return static_cast<std::uint16_t>(2 * frame + player);
      })
      .Build();
}

// The movie open on channel 1 of a temporary folder, and a loaded tool over it.
struct Place {
  // The order of the members matters, for each is built from earlier ones: `files` wraps `posix`,
  // `channels` uses `files`, `tool` uses `channels` and `prompts`, and `path` needs `dir`. They
  // are destroyed in reverse, so the folder outlives the open channel.
  testing::TempDir dir;
  io::OsFileSystem posix;
  testing::FaultyFileSystem files{posix};
  io::FileChannels channels{files};
  testing::ScriptedPrompts prompts;
  ControllersTool tool{channels, prompts};
  std::string path = dir.File("level1.smv");

  // The file written is the two-player movie whatever `present` says; the argument changes just
  // what the tool is told. The default matches the file's mask.
  explicit Place(const PlayerSet& present = {true, true, false, false, false}) {
    testing::WriteFileBytes(path, TwoPlayerMovie());
    // EXPECT and not ASSERT, because a fatal assertion returns from its function and GoogleTest
    // does not allow that in a constructor.
    EXPECT_EQ(channels.Open(1, path), 0);
    // 9 is the frame count given to the builder, for ten frames, and 65 is one past the data
    // offset of 64.
    tool.Load(present, path, 9, 65);
  }
};

TEST(ControllersDialog, WindowAndControlsAreAsDesigned) {
  Place place;
  ControllersDialog dialog(place.tool, nullptr);
  EXPECT_EQ(dialog.objectName(), "frmControllers");
  EXPECT_EQ(dialog.windowTitle(), "Controllers");
  // The design is in twips, 15 to the pixel: 7140 by 3075 becomes 476 by 205 pixels.
  EXPECT_EQ(dialog.size(), QSize(7140 / 15, 3075 / 15));
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "the window cannot be resized";
  const Qt::WindowFlags flags = dialog.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  // The window type is compared whole under its mask. Qt::Tool contains the bits of Qt::Dialog, so
  // testing for the Dialog flag would accept a tool window too.
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog) << "a single fixed border, not a tool window";
  EXPECT_EQ(dialog.font(), WindowFont());

  const Designed designed[] = {
      {"lblExplain", 0, 0, 7080, 510},       {"chkPlayer5", 225, 720, 2040, 465},
      {"chkPlayer4", 225, 1170, 2040, 465},  {"chkPlayer3", 225, 1620, 2040, 465},
      {"chkPlayer2", 225, 2070, 2040, 465},  {"chkPlayer1", 225, 2520, 2040, 465},
      {"lblFile", 2835, 765, 1230, 330},     {"txtFile", 4140, 720, 2895, 360},
      {"lblCurrent", 2835, 1215, 1950, 330}, {"txtCurrent", 4860, 1170, 2175, 360},
      {"cmdConvert", 3870, 2520, 1545, 510}, {"cmdCancel", 5490, 2520, 1545, 510},
  };
  // A fatal failure in the helper ends the test here, before the lines below use the controls they
  // look up without a null check.
  ASSERT_NO_FATAL_FAILURE(testing::ExpectDesignedPlaces(dialog, designed));

  auto* explain = Find<QLabel>(dialog, QStringLiteral("lblExplain"));
  EXPECT_EQ(explain->text(),
            "This option is used to enable or disable controllers to the movie file itself.  "
            "Contents will be copied to another file with desired controller settings.");
  EXPECT_TRUE(explain->alignment().testFlag(Qt::AlignHCenter));
  EXPECT_TRUE(explain->wordWrap());
  for (int player = 1; player <= 5; ++player) {
    EXPECT_EQ(Box(dialog, player)->text(), QStringLiteral("Player %1 Enabled").arg(player));
  }
  EXPECT_EQ(Find<QLabel>(dialog, QStringLiteral("lblFile"))->text(), "Current File:");
  EXPECT_EQ(Find<QLabel>(dialog, QStringLiteral("lblCurrent"))->text(), "Current Controllers:");
  for (const char* name : {"txtFile", "txtCurrent"}) {
    auto* box = Find<QLineEdit>(dialog, QString::fromLatin1(name));
    EXPECT_TRUE(box->isReadOnly()) << name;
    EXPECT_EQ(box->palette().color(QPalette::Base), ColourOf(SystemColour::kInactiveCaptionText))
        << name;
  }
  EXPECT_EQ(Find<QPushButton>(dialog, QStringLiteral("cmdConvert"))->text(), "&Convert");
  EXPECT_EQ(Find<QPushButton>(dialog, QStringLiteral("cmdCancel"))->text(), "Cancel");
}

TEST(ControllersDialog, ABoxTakesAClickAnywhereInItsDesignedRectangle) {
  Place place;
  ControllersDialog dialog(place.tool, nullptr);
  dialog.show();
  for (int player = 1; player <= 5; ++player) {
    QCheckBox* box = Box(dialog, player);
    ASSERT_NE(box, nullptr);
    // Players 1 and 2 start checked and 3 to 5 do not, so the test compares with the state before
    // the click and covers both directions. The tool is asked as well as the box, since a box that
    // toggled without telling the tool would convert the wrong players.
    const bool before = place.tool.IsChecked(player);
    testing::ClickFarFromText(*box);
    EXPECT_NE(place.tool.IsChecked(player), before) << "player " << player;
    EXPECT_EQ(box->isChecked(), place.tool.IsChecked(player)) << "player " << player;
  }
}

TEST(QtControllersRunner, BoxClicksDriveConvertWhichWritesTheCopyAndHides) {
  Place place;
  MainStandIn main;
  ScriptedModalRunner runner;
  // The callback is stored here and runs later, inside controllers.Run, while the dialog is up. It
  // captures by reference, so what it uses must live until Run has returned.
  runner.Then([&](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), "frmControllers");
    // One pixel of difference is allowed, because halving an odd size rounds.
    EXPECT_LE(
        (dialog.frameGeometry().center() - main.window.frameGeometry().center()).manhattanLength(),
        1)
        << "the dialog's frame is centred on the main window's";
    EXPECT_EQ(Find<QLineEdit>(dialog, QStringLiteral("txtFile"))->text(),
              QString::fromStdString(place.path));
    EXPECT_EQ(Find<QLineEdit>(dialog, QStringLiteral("txtCurrent"))->text(), "1, 2");
    for (int player = 1; player <= 5; ++player) {
      EXPECT_EQ(Box(dialog, player)->isChecked(), player <= 2) << "player " << player;
    }
    auto* convert = Find<QPushButton>(dialog, QStringLiteral("cmdConvert"));
    // The boxes still equal the movie's players at this point, yet Convert is enabled. The
    // comparison shows its effect from the first click on: adding player 3 leaves it enabled, and
    // removing 3 again disables it.
    EXPECT_TRUE(convert->isEnabled()) << "Convert starts enabled";
    Click(Box(dialog, 3));
    EXPECT_TRUE(place.tool.IsChecked(3));
    EXPECT_TRUE(convert->isEnabled());
    Click(Box(dialog, 3));
    EXPECT_FALSE(convert->isEnabled()) << "back to the current players";
    Click(Box(dialog, 3));
    EXPECT_TRUE(convert->isEnabled());

    QDir().mkpath(QStringLiteral(PADLOOM_SHOTS_DIR));
    EXPECT_TRUE(dialog.grab().save(QStringLiteral(PADLOOM_SHOTS_DIR "/controllers.png")));
    Click(convert);
  });
  QtControllersRunner controllers(main.window, runner);
  controllers.Run(place.tool);
  EXPECT_EQ(runner.runs(), 1);
  EXPECT_TRUE(place.tool.Success());
  const std::string copy = place.dir.File("level1(1, 2, 3).smv");
  EXPECT_EQ(place.tool.NewFileName(), copy);
  // 64 bytes before the data, then 10 frames of 3 players at 2 bytes each: 124 bytes in all.
  EXPECT_EQ(std::filesystem::file_size(copy), 64u + 10 * 3 * 2);
  EXPECT_TRUE(main.window.findChildren<ControllersDialog*>().isEmpty())
      << "the dialog is discarded when Run returns";
}

TEST(QtControllersRunner, AFailedConvertKeepsTheDialogOpen) {
  Place place;
  MainStandIn main;
  const std::string copy = place.dir.File("level1(1).smv");
  // The message must be expected before Run, for it comes up in the middle of the callback. It
  // names the copy, not the movie that is already open.
  place.prompts.ExpectTell("", std::string(conversion_texts::kErrorOpeningFile) + copy);
  ScriptedModalRunner runner;
  runner.Then([&](QDialog& dialog) {
    Click(Box(dialog, 2));
    // The failure is armed inside the callback, after Place has opened the movie, so the open that
    // fails is the one for the copy.
    place.files.FailNth(testing::FsOp::kOpen, 1, EACCES);
    Click(Find<QPushButton>(dialog, QStringLiteral("cmdConvert")));
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays after a failed Convert";
    Click(Find<QPushButton>(dialog, QStringLiteral("cmdCancel")));
  });
  QtControllersRunner controllers(main.window, runner);
  controllers.Run(place.tool);
  EXPECT_FALSE(place.tool.Success());
}

// Three ways of leaving the dialog share one body; each row holds the gesture and a label for the
// failure messages.
TEST(QtControllersRunner, CancelEscAndTheCloseBoxWriteNothing) {
  using Act = std::function<void(QDialog&)>;
  const struct {
    const char* what;
    Act act;
  } rows[] = {
      {"Cancel", [](QDialog& d) { Click(Find<QPushButton>(d, QStringLiteral("cmdCancel"))); }},
      {"Esc", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
      {"the close box", [](QDialog& d) { d.close(); }},
  };
  for (const auto& row : rows) {
    Place place;
    MainStandIn main;
    ScriptedModalRunner runner;
    runner.Then([&](QDialog& dialog) {
      // Unchecking player 1 first gives Convert something to write. The copy would be named for
      // the remaining player, level1(2).smv, which is the file looked for afterwards.
      Click(Box(dialog, 1));
      row.act(dialog);
    });
    QtControllersRunner controllers(main.window, runner);
    controllers.Run(place.tool);
    EXPECT_FALSE(place.tool.Success()) << row.what;
    EXPECT_FALSE(std::filesystem::exists(place.dir.File("level1(2).smv"))) << row.what;
  }
}

TEST(QtControllersRunner, EnterConvertsNothingForTheDialogHasNoDefaultButton) {
  Place place;
  MainStandIn main;
  ScriptedModalRunner runner;
  runner.Then([&](QDialog& dialog) {
    QCheckBox* box = Box(dialog, 3);
    Click(box);
    // Without this check the test could pass for the wrong reason, since a disabled button would
    // ignore Enter anyway.
    ASSERT_TRUE(Find<QPushButton>(dialog, QStringLiteral("cmdConvert"))->isEnabled());
    // Qt::Key_Return is the main key and Qt::Key_Enter the one on the keypad. QDialog answers both
    // by clicking its default button, and push buttons in a dialog are auto-default unless that is
    // turned off, so a newly added button can break this.
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Enter);
    EXPECT_TRUE(dialog.isVisible()) << "only a click on Convert converts";
    Click(Find<QPushButton>(dialog, QStringLiteral("cmdCancel")));
  });
  QtControllersRunner controllers(main.window, runner);
  controllers.Run(place.tool);
  EXPECT_FALSE(place.tool.Success());
  EXPECT_FALSE(std::filesystem::exists(place.dir.File("level1(1, 2, 3).smv")));
}

TEST(QtControllersRunner, AMovieWithoutControllersOpensWithConvertDisabled) {
  // An empty player set makes the movie's players equal to no boxes checked. Unlike in the
  // two-player case, Convert then starts disabled, and one checked box enables it.
  Place place(PlayerSet{});
  MainStandIn main;
  ScriptedModalRunner runner;
  runner.Then([&](QDialog& dialog) {
    for (int player = 1; player <= 5; ++player) {
      EXPECT_FALSE(Box(dialog, player)->isChecked()) << "player " << player;
    }
    EXPECT_EQ(Find<QLineEdit>(dialog, QStringLiteral("txtCurrent"))->text(), "");
    auto* convert = Find<QPushButton>(dialog, QStringLiteral("cmdConvert"));
    EXPECT_FALSE(convert->isEnabled());
    Click(Box(dialog, 4));
    EXPECT_TRUE(convert->isEnabled());
    Click(convert);
  });
  QtControllersRunner controllers(main.window, runner);
  controllers.Run(place.tool);
  EXPECT_TRUE(place.tool.Success());
  // One player at 2 bytes for each of 10 frames, after the 64 bytes before the data: 84 bytes.
  EXPECT_EQ(std::filesystem::file_size(place.dir.File("level1(4).smv")), 64u + 10 * 2);
}

}  // namespace
}  // namespace padloom
