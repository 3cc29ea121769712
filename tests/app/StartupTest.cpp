/*
 * Checks what an installed program depends on: its identity, its icon and its glyph folder. No
 * main window is built; each test calls the function concerned and compares the result with fixed
 * names, a fresh drawing or folders made for the purpose.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include "app/InstalledGlyphFolder.h"
#include "support/TempDir.h"
#include "widgets/PadPicture.h"
#include "widgets/ProgramIdentity.h"

namespace padloom {
namespace {

TEST(Startup, TheApplicationIsNamedAfterTheInstalledDesktopEntry) {
  // The names belong to the whole process, so they stay set for tests that run later in it.
  SetApplicationIdentity();
  EXPECT_EQ(QCoreApplication::applicationName(), "padloom");
  EXPECT_EQ(QCoreApplication::applicationVersion(), "1.0");
  // The window system finds the icon through the desktop entry's file name, without ".desktop".
  EXPECT_EQ(QGuiApplication::desktopFileName(), "io.github.padloom.Padloom");
}

TEST(Startup, TheInstalledIconIsThePictureTheProgramDraws) {
  const QImage icon(QStringLiteral(PADLOOM_ICON_PNG));
  ASSERT_FALSE(icon.isNull()) << "the build draws " PADLOOM_ICON_PNG;
  ASSERT_EQ(icon.size(), QSize(256, 256));
  const QImage drawn = PadPicture(QSize(256, 256)).toImage();
  // QImage's comparison looks at the pixel format too, so both pictures are brought to one format
  // and only their pixels can differ.
  EXPECT_EQ(icon.convertToFormat(QImage::Format_ARGB32),
            drawn.convertToFormat(QImage::Format_ARGB32))
      << "the icon and the About box's picture come from one drawing";
}

TEST(Startup, TheInstalledGlyphFolderIsTheFirstFolderThatExists) {
  const testing::TempDir temp;
  const QString base = QString::fromStdString(temp.path().string());
  QDir(base).mkpath(QStringLiteral("configured/glyphs"));
  QDir(base).mkpath(QStringLiteral("share/padloom/glyphs"));
  // The path beside the program goes through bin and back by "..", which the file system resolves
  // only if bin exists.
  QDir(base).mkpath(QStringLiteral("bin"));
  QFile file(base + QStringLiteral("/not-a-folder"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const QString missing = base + QStringLiteral("/missing/glyphs");
  const QString configured = base + QStringLiteral("/configured/glyphs");
  const QString beside = base + QStringLiteral("/bin/../share/padloom/glyphs");

  EXPECT_EQ(FirstExistingFolder({configured, beside}), configured.toStdString())
      << "the folder the build installs into comes first";
  EXPECT_EQ(FirstExistingFolder({missing, beside}), temp.File("share/padloom/glyphs"))
      << "then the one beside a moved program, cleaned of its '..'";
  EXPECT_EQ(FirstExistingFolder({base + QStringLiteral("/not-a-folder"), missing}), "")
      << "a file of that name is no folder; none: empty";
}

}  // namespace
}  // namespace padloom
