// The main window's Edit menu: Undo and Redo of the writes into the movie, then the edits of
// frames (MainWindowFrames.cpp).
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "app/MainWindow.h"

namespace padloom {

void MainWindow::BuildEditMenu() {
  auto* edit = new QMenu(QStringLiteral("&Edit"), this);
  edit->setObjectName(QStringLiteral("mnuEdit"));
  m_mnu_undo = edit->addAction(QString());
  m_mnu_undo->setObjectName(QStringLiteral("mnuUndo"));
  m_mnu_undo->setShortcut(QKeySequence::Undo);
  m_mnu_redo = edit->addAction(QString());
  m_mnu_redo->setObjectName(QStringLiteral("mnuRedo"));
  m_mnu_redo->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  BuildFrameItems(edit);

  // Right after the Movie menu, whatever else the bar holds.
  QMenuBar* bar = menuBar();
  const QList<QAction*> items = bar->actions();
  const auto* movie = findChild<QMenu*>(QStringLiteral("mnuMovie"));
  const qsizetype after = movie == nullptr ? -1 : items.indexOf(movie->menuAction()) + 1;
  if (after > 0 && after < items.size()) {
    bar->insertMenu(items[after], edit);
  } else {
    bar->addMenu(edit);
  }

  connect(m_mnu_undo, &QAction::triggered, this, [this] {
    m_editor.history->Undo();
    Render();
  });
  connect(m_mnu_redo, &QAction::triggered, this, [this] {
    m_editor.history->Redo();
    Render();
  });
}

void MainWindow::RenderEdit() {
  m_mnu_undo->setText(QString::fromStdString(m_editor.history->UndoText()));
  m_mnu_undo->setEnabled(m_editor.movie.open() && m_editor.history->CanUndo());
  m_mnu_redo->setText(QString::fromStdString(m_editor.history->RedoText()));
  m_mnu_redo->setEnabled(m_editor.movie.open() && m_editor.history->CanRedo());
}

}  // namespace padloom
