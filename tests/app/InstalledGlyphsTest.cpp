#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <set>
#include <string>

#include "app/MainWindow.h"
#include "io/OsFileSystem.h"
#include "support/ScriptedModalRunner.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

namespace padloom {
namespace {

namespace fs = std::filesystem;

// The shipped glyph set stands for the installed one: Text only reads it.
const fs::path kShippedGlyphs = fs::path(PADLOOM_SOURCE_DIR) / "data/glyphs";

// The file names in `folder`.

// Columns 1 to 3 of the grid, player 5 (the top row) first, '#' for a cell that is on.
std::string FirstGlyph(const PatternGrid& grid) {
  std::string rows;
  for (int player = PatternGrid::kPlayers; player >= 1; --player) {
    for (int column = 1; column <= 3; ++column) {
      rows += grid.IsOn(player, column) ? '#' : '.';
    }
    rows += player > 1 ? "/" : "";
  }
  return rows;
}

// T and A as data/glyphs/font.txt draws them.
constexpr const char* kT = "###/.#./.#./.#./.#.";
constexpr const char* kA = ".#./#.#/###/#.#/#.#";

// The program started in a folder of the user's: Text through the window, with the window's
// installed glyph set.
class InstalledGlyphsTest : public ::testing::Test {
 protected:
  InstalledGlyphsTest() : m_previous(fs::current_path()) {
    fs::current_path(m_folder.path());
    m_window.Start();
  }
  ~InstalledGlyphsTest() override { fs::current_path(m_previous); }

  void Text(const char* text) {
    m_runner.Then([text](QDialog& dialog) {
      QTest::keyClicks(dialog.findChild<QLineEdit*>("txtInput"), text);
      QTest::keyClick(dialog.findChild<QLineEdit*>("txtInput"), Qt::Key_Return);
    });
    QTest::mouseClick(m_window.findChild<QPushButton*>("cmdText"), Qt::LeftButton);
  }

  testing::TempDir m_folder;
  fs::path m_previous;
  testing::ScriptedModalRunner m_runner;
  testing::ScriptedPrompts m_prompts;
  io::OsFileSystem m_files;
  MainWindow m_window{m_runner, m_prompts, m_files, kShippedGlyphs.string()};
};

TEST_F(InstalledGlyphsTest, TextFromAFolderWithoutGlyphsDrawsTheInstalledSetAndCreatesNothing) {
  Text("T");
  EXPECT_EQ(FirstGlyph(m_window.grid()), kT);
  EXPECT_TRUE(testing::NamesIn(m_folder.path()).empty())
      << "no empty glyph file is left in the folder";
}

TEST_F(InstalledGlyphsTest, AFoldersOwnGlyphFileWinsOverTheInstalledOne) {
  fs::copy_file(kShippedGlyphs / "A.pat", m_folder.path() / "T.pat");
  Text("T");
  EXPECT_EQ(FirstGlyph(m_window.grid()), kA) << "the folder's T.pat holds an A";
  EXPECT_EQ(testing::NamesIn(m_folder.path()), std::set<std::string>{"T.pat"});
}

}  // namespace
}  // namespace padloom
