#pragma once

#include <QMainWindow>
#include <QString>
#include <array>
#include <memory>
#include <string>

#include "app/GridView.h"
#include "app/RenderFirstPrompts.h"
#include "common/Prompts.h"
#include "editor/Editor.h"
#include "io/FileSystem.h"
#include "movie/RecentMovies.h"
#include "widgets/ModalRunner.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace padloom {

class CentredOnScreen;
class QtCompareRunner;
class QtControllersRunner;
class QtFileChooser;
class QtPropertiesRunner;
class QtTextInput;
class MovieInputWindow;

// The main window frmInputEdit: owns the editor (the grid, the movie and the commands over them),
// turns the controls' events into core calls and renders the core's state back into the controls.
class MainWindow final : public QMainWindow {
  Q_OBJECT

 public:
  // The program's window: real message boxes, modal dialogs and files; Text falls back on the
  // installed glyph set.
  MainWindow();
  // A window over the given seams, for tests; each must outlive the window. Text falls back on
  // the glyph files of `installed_glyphs`; empty: on none.
  MainWindow(ModalRunner& runner, Prompts& prompts, io::FileSystem& files,
             std::string installed_glyphs = std::string());
  ~MainWindow() override;

  // Sizes the window to its designed outer size, centres it on the screen and shows it; places it
  // again once the window system tells it its frame.
  void Start();
  // Opens the movie at `path` (relative to the current folder, or full) by Open's road as if it
  // had been chosen in the chooser: a failure is reported and leaves the window with no movie.
  void OpenAtStart(const std::string& path);

  // The core state behind the controls, for tests to look at.
  const Editor& editor() const { return m_editor; }
  const PatternGrid& grid() const { return m_editor.grid; }
  io::FileChannels& channels() { return m_editor.channels; }
  const Movie& movie() const { return m_editor.movie; }
  GridView& grid_view() { return *m_grid_view; }
  // View > Movie Input, shown or not.
  MovieInputWindow& movie_input() { return *m_movie_input; }
  const MovieHistory& history() const { return *m_editor.history; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  // A movie file dropped on the window opens as Open opens it.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  struct Owned;
  explicit MainWindow(std::unique_ptr<Owned> owned);

  void BuildControls();
  void BuildMenu();
  // The Edit menu, right after the Movie menu: Undo and Redo of the writes into the movie.
  void BuildEditMenu();
  // The Insert menu, right after the Edit menu: how Insert writes its words, autofire and a
  // scrolling message.
  void BuildInsertMenu();
  void ChooseAutofire();
  void ChooseScrollText();
  // The Insert menu's checks, and what it has chosen beside Insert and in the title.
  void RenderInsertChoices();
  void ConnectGrid();
  void ConnectMovie();
  void ConnectPatterns();
  void ClickInsert();
  void ClickControllers();
  // Movie > Compare With...: the open movie beside another, in the Compare Movies dialog.
  void ClickCompare();
  // Shows `frames`, which a row of the Compare Movies dialog selected, in the input view.
  void ShowComparedFrames(const FrameRange& frames);
  void ClickProperties();
  void Render();
  void RenderGrid();
  // The movie's controls and the fields, with the input view following the fields.
  void RenderMovie();
  void RenderMovieControls();
  void RenderEdit();
  void BuildFrameItems(QMenu* edit);
  void RenderFrameItems();
  void ClickInsertBlank();
  void ClickSplice();
  void ShowAbout();
  void ConnectMovieInput();
  // The Tab order of the form, and Enter in a frame field.
  void ConnectKeyboard();
  // Movie > Open Recent, read from the settings; the list follows every movie opened.
  void BuildRecentMenu(QMenu* movie);
  void RenderRecent();
  void NoteRecent();
  // Opens `path` by Open's road, closing the open movie first: a recent entry or a dropped file.
  void OpenFromOutside(const std::string& path);

  std::unique_ptr<Owned> m_owned;
  ModalRunner& m_runner;
  RenderFirstPrompts m_prompts;  // the window shows its state before every box
  Editor m_editor;
  std::unique_ptr<QtFileChooser> m_chooser;
  std::unique_ptr<QtTextInput> m_text_input;
  std::unique_ptr<QtControllersRunner> m_controllers_runner;
  std::unique_ptr<QtCompareRunner> m_compare_runner;
  std::unique_ptr<QtPropertiesRunner> m_properties_runner;

  std::unique_ptr<CentredOnScreen> m_placement;
  std::unique_ptr<GridView> m_grid_view;
  QPushButton* m_cmd_open = nullptr;
  QLineEdit* m_txt_file = nullptr;
  std::array<QCheckBox*, PatternGrid::kPlayers> m_chk_player{};
  QCheckBox* m_chk_roll = nullptr;
  QPushButton* m_cmd_text = nullptr;
  QLabel* m_lbl_frame3 = nullptr;
  QLineEdit* m_txt_start = nullptr;
  QLineEdit* m_txt_duration = nullptr;
  QLineEdit* m_txt_end = nullptr;
  QPushButton* m_cmd_left = nullptr;
  QPushButton* m_cmd_right = nullptr;
  QPushButton* m_cmd_reset = nullptr;
  QPushButton* m_cmd_invert = nullptr;
  QPushButton* m_cmd_load = nullptr;
  QPushButton* m_cmd_save = nullptr;
  QPushButton* m_cmd_insert = nullptr;
  QPushButton* m_cmd_exit = nullptr;
  QMenu* m_mnu_recent = nullptr;
  RecentMovies m_recent;
  QAction* m_mnu_udlr = nullptr;
  QAction* m_mnu_controllers = nullptr;
  QAction* m_mnu_compare = nullptr;
  QAction* m_mnu_properties = nullptr;
  QAction* m_mnu_movie_input = nullptr;
  MovieInputWindow* m_movie_input = nullptr;
  QAction* m_mnu_undo = nullptr;
  QAction* m_mnu_redo = nullptr;
  QAction* m_mnu_copy = nullptr;
  QAction* m_mnu_paste = nullptr;
  QAction* m_mnu_paste_insert = nullptr;
  QAction* m_mnu_insert_blank = nullptr;
  QAction* m_mnu_delete_frames = nullptr;
  QAction* m_mnu_splice = nullptr;
  std::array<QAction*, 3> m_mnu_modes{};  // Replace, Add, Remove
  QAction* m_mnu_autofire = nullptr;
  QAction* m_mnu_scroll = nullptr;
  QString m_scroll_shown;  // the scrolling message as it was typed
};

}  // namespace padloom
