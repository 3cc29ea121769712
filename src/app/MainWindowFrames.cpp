// The main window's edits of frames: Copy, Paste, Paste Insert, Insert Blank Frames... and Delete
// Frames in the Edit menu (and in the input view, whose keys reach them too), the input view's
// buttons, and Movie > Splice....
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeySequence>
#include <QMenu>
#include <QSpinBox>
#include <algorithm>
#include <limits>

#include "app/MainWindow.h"
#include "app/MovieInputWindow.h"
#include "app/QtFileChooser.h"
#include "dialogs/FrameEditDialogs.h"
#include "widgets/Placement.h"

namespace padloom {
namespace {

QAction* AddItem(QMenu* menu, const char* text, const char* name) {
  QAction* item = menu->addAction(QString::fromLatin1(text));
  item->setObjectName(QLatin1String(name));
  return item;
}

// Brings a 64-bit frame number into the range of the dialogs' int values: -5 becomes 0, and
// 3000000000 becomes 2147483647. A plain cast could turn the large number negative.
int ToInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}

}  // namespace

// Needs m_movie_input to exist already. Both windows share the same QAction objects, so one
// connection and one enabled state serve both.
void MainWindow::BuildFrameItems(QMenu* edit) {
  edit->addSeparator();
  m_mnu_copy = AddItem(edit, "&Copy", "mnuCopy");
  m_mnu_copy->setShortcut(QKeySequence::Copy);
  m_mnu_paste = AddItem(edit, "&Paste", "mnuPaste");
  m_mnu_paste->setShortcut(QKeySequence::Paste);
  m_mnu_paste_insert = AddItem(edit, "Paste &Insert", "mnuPasteInsert");
  m_mnu_paste_insert->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
  edit->addSeparator();
  m_mnu_insert_blank = AddItem(edit, "Insert &Blank Frames...", "mnuInsertBlankFrames");
  m_mnu_delete_frames = AddItem(edit, "&Delete Frames", "mnuDeleteFrames");
  m_mnu_delete_frames->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  // The input view's keys reach the same items: its window has no menu bar of its own.
  m_movie_input->addActions(
      {m_mnu_copy, m_mnu_paste, m_mnu_paste_insert, m_mnu_insert_blank, m_mnu_delete_frames});

  connect(m_mnu_copy, &QAction::triggered, this, [this] {
    // Without a result the clipboard keeps what it held.
    if (const std::optional<std::string> text = m_editor.frame_edits.CopyFrames()) {
      QApplication::clipboard()->setText(QString::fromStdString(*text));
    }
    Render();
  });
  // Paste and Paste Insert differ just in the flag. The clipboard's text goes on unchecked and is
  // empty when the clipboard holds no text, so ClickPaste has to cope with any string. The
  // connections below copy this lambda, as it ends with the method.
  const auto paste = [this](bool insert) {
    m_editor.frame_edits.ClickPaste(QApplication::clipboard()->text().toStdString(), insert);
    Render();
  };
  connect(m_mnu_paste, &QAction::triggered, this, [paste] { paste(false); });
  connect(m_mnu_paste_insert, &QAction::triggered, this, [paste] { paste(true); });
  connect(m_mnu_insert_blank, &QAction::triggered, this, &MainWindow::ClickInsertBlank);
  connect(m_mnu_delete_frames, &QAction::triggered, this, [this] {
    m_editor.frame_edits.ClickDelete();
    Render();
  });
  // The input view only asks for a change of buttons; the editor makes it, and Render then
  // refreshes the view with the outcome.
  connect(m_movie_input, &MovieInputWindow::ButtonsAsked, this, [this](const ButtonChange& edit) {
    m_editor.frame_edits.ClickButtons(edit);
    Render();
  });
}

void MainWindow::ClickInsertBlank() {
  // Fixed before the dialog opens and used again after it, so the frame the dialog was given is
  // the one the blank frames go to.
  const std::optional<std::int64_t> at = m_editor.frame_edits.BlankFramesAt();
  // Runs before the early return as well, so the window is up to date even when there is no frame
  // to insert at.
  Render();
  if (!at) {
    return;
  }
  // The command can come from this window or from the input view, so the active one becomes the
  // dialog's parent. The dialog is still centred over the main window.
  InsertBlankFramesDialog dialog(QApplication::activeWindow(), *at,
                                 ToInt(m_editor.frame_edits.MostBlankFrames()));
  CentreOver(dialog, *this);
  m_runner.Run(dialog);
  if (dialog.accepted()) {
    m_editor.frame_edits.ClickInsertBlank(*at, dialog.count().value());
  }
  Render();
}

void MainWindow::ClickSplice() {
  // ClickSplice calls the lambda with an offer, from which the dialog gets its starting values and
  // limits. An empty result means the user cancelled. The choice is read out as plain values,
  // since the dialog is destroyed when the lambda returns.
  m_editor.frame_edits.ClickSplice(
      *m_chooser, [this](const SpliceOffer& offer) -> std::optional<SpliceChoice> {
        SpliceDialog dialog(this, QString::fromStdString(offer.other_path), ToInt(offer.other_last),
                            ToInt(offer.at), ToInt(offer.last));
        CentreOver(dialog, *this);
        m_runner.Run(dialog);
        if (!dialog.accepted()) {
          return std::nullopt;
        }
        return SpliceChoice{{dialog.first().value(), dialog.last().value()},
                            dialog.at().value(),
                            dialog.insert().isChecked()};
      });
  Render();
}

void MainWindow::RenderFrameItems() {
  const bool open = m_editor.movie.open();
  // The test of `open` comes first, so Picked() is not asked without a movie. With a movie open
  // but no frames picked, Copy, both pastes and Delete are off, while Insert Blank Frames and
  // Splice stay on.
  const bool picked = open && m_editor.frame_edits.Picked().has_value();
  m_mnu_copy->setEnabled(picked);
  m_mnu_paste->setEnabled(picked);
  m_mnu_paste_insert->setEnabled(picked);
  m_mnu_insert_blank->setEnabled(open);
  m_mnu_delete_frames->setEnabled(picked);
  m_mnu_splice->setEnabled(open);
}

}  // namespace padloom
