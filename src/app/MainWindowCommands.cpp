// The main window's commands that reach files: the movie, insertion, patterns, text, conversion,
// and the input view that shows what they wrote.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <system_error>

#include "app/MainWindow.h"
#include "app/MovieInputWindow.h"
#include "app/QtCompareRunner.h"
#include "app/QtControllersRunner.h"
#include "app/QtFileChooser.h"
#include "app/QtPropertiesRunner.h"
#include "app/QtTextInput.h"
#include "movie/ControllersCommand.h"
#include "movie/PropertiesCommand.h"
#include "view/CompareCommand.h"

namespace padloom {

// The command handlers call the core and then Render, whether or not the command succeeded. Needs
// the menu items, so it runs after BuildMenu.
void MainWindow::ConnectMovie() {
  connect(m_cmd_open, &QPushButton::clicked, this, [this] {
    m_editor.commands.ClickOpen(*m_chooser);
    Render();
  });
  // Qt has already flipped the check mark when this arrives. Render sets it again from the movie's
  // header, so the mark shows what the header holds and not what was clicked.
  connect(m_mnu_udlr, &QAction::triggered, this, [this] {
    m_editor.commands.ToggleUDLR();
    Render();
  });
  connect(m_mnu_controllers, &QAction::triggered, this, &MainWindow::ClickControllers);
  connect(m_mnu_compare, &QAction::triggered, this, &MainWindow::ClickCompare);
  connect(m_mnu_properties, &QAction::triggered, this, &MainWindow::ClickProperties);
  connect(m_mnu_splice, &QAction::triggered, this, &MainWindow::ClickSplice);
  // textEdited is sent for typing but not for setText, so showing the core's text in the field
  // does not come back here.
  connect(m_txt_start, &QLineEdit::textEdited, this, [this](const QString& text) {
    m_editor.frames.SetStart(text.toStdString());
    RenderMovie();
  });
  connect(m_txt_duration, &QLineEdit::textEdited, this, [this](const QString& text) {
    m_editor.frames.SetDuration(text.toStdString());
    RenderMovie();
  });
  connect(m_cmd_insert, &QPushButton::clicked, this, &MainWindow::ClickInsert);
}

void MainWindow::OpenAtStart(const std::string& path) {
  // The chooser hands over full paths; a relative name would also change meaning if the current
  // folder did.
  std::error_code error;
  // With /work as the current folder, "a/b" becomes "/work/a/b". The file need not exist for this.
  // If the path cannot be made full, the name goes on as it was given.
  const std::filesystem::path full = std::filesystem::absolute(path, error);
  m_editor.commands.OpenPath(error ? path : full.string());
  Render();
}

void MainWindow::ClickInsert() {
  const FocusTarget focus = m_editor.insertion.ClickInsert();
  Render();
  // Comes after Render, which enables or disables the fields: a disabled field would not take the
  // focus. For any other target the focus stays where it is.
  if (focus == FocusTarget::kStart) {
    m_txt_start->setFocus();
  } else if (focus == FocusTarget::kDuration) {
    m_txt_duration->setFocus();
  }
}

void MainWindow::ClickControllers() {
  // The qualifier is needed: without it the name would find this member function and not the free
  // one.
  padloom::ClickControllers(m_editor.commands, m_prompts, *m_controllers_runner);
  Render();
}

void MainWindow::ClickCompare() {
  padloom::ClickCompare(m_editor.commands, m_prompts, *m_chooser, *m_compare_runner,
                        m_editor.frames);
  Render();
}

void MainWindow::ShowComparedFrames(const FrameRange& frames) {
  // The row set the fields; the window shows them, and the input view the frames, behind the
  // dialog.
  RenderMovieControls();
  // Runs while the dialog is still open, inside ClickCompare, whose full Render follows once it
  // returns. The view is sent to the given frames instead of following the fields.
  m_movie_input->GoTo(frames);
}

void MainWindow::ClickProperties() {
  padloom::ClickProperties(m_editor.commands, m_prompts, *m_properties_runner);
  Render();
}

void MainWindow::ConnectPatterns() {
  connect(m_cmd_save, &QPushButton::clicked, this, [this] {
    m_editor.patterns.ClickSave(*m_chooser);
    Render();
  });
  connect(m_cmd_load, &QPushButton::clicked, this, [this] {
    m_editor.patterns.ClickLoad(*m_chooser);
    Render();
  });
  connect(m_cmd_text, &QPushButton::clicked, this, [this] {
    m_editor.composer.ClickText(*m_text_input);
    Render();
  });
}

void MainWindow::ConnectMovieInput() {
  connect(m_mnu_movie_input, &QAction::triggered, m_movie_input, &MovieInputWindow::Open);
  // RenderMovie calls back into the input view through FollowFields, so that call must not answer
  // with FieldsChanged each time, or the two would go round without end. RenderGrid does not touch
  // the view.
  connect(m_movie_input, &MovieInputWindow::FieldsChanged, this, &MainWindow::RenderMovie);
  connect(m_movie_input, &MovieInputWindow::GridChanged, this, &MainWindow::RenderGrid);
}

}  // namespace padloom
