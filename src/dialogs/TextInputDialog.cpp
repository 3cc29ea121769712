/*
 * Asks for a line of text in a small window laid out from a fixed design, whose measures Px turns
 * into pixels. OK copies a non-empty box into sInput and accepts, while every way of cancelling
 * passes through reject(), which empties sInput. SetNote stretches the window downwards to fit a
 * message under the buttons.
 */
#include "dialogs/TextInputDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "widgets/FormDesign.h"

namespace padloom {
namespace {

constexpr std::array<ControlPlace, 3> kControls{{
    {"txtInput", {90, 180, 3165, 375}},
    {"cmdOK", {90, 675, 1545, 510}},
    {"cmdCancel", {1710, 675, 1545, 510}},
}};
constexpr FormDesign<3> kDesign{"frmTextInput", 3360, 1275, kControls};
// The note's strip below the buttons: the text box's left edge and width, and a margin below.
constexpr int kNoteLeft = 90;
constexpr int kNoteWidth = 3165;
constexpr int kNoteMargin = 90;

}  // namespace

TextInputDialog::TextInputDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_txt_input(Place(new QLineEdit(this), kDesign, "txtInput")),
      m_cmd_ok(Place(new QPushButton(this), kDesign, "cmdOK")),
      m_cmd_cancel(Place(new QPushButton(this), kDesign, "cmdCancel")),
      m_lbl_note(new QLabel(this)) {
  SetUpForm(*this, kDesign, QStringLiteral("Text Input"));

  m_cmd_ok->setText(QStringLiteral("&OK"));
  m_cmd_ok->setDefault(true);
  m_cmd_cancel->setText(QStringLiteral("&Cancel"));
  connect(m_cmd_ok, &QPushButton::clicked, this, &TextInputDialog::ClickOK);
  connect(m_cmd_cancel, &QPushButton::clicked, this, &TextInputDialog::reject);
  m_lbl_note->setObjectName(QStringLiteral("lblNote"));
  m_lbl_note->setWordWrap(true);
  m_lbl_note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_lbl_note->hide();
  m_txt_input->setFocus();
}

void TextInputDialog::SetNote(const QString& note) {
  m_lbl_note->setText(note);
  m_lbl_note->setVisible(!note.isEmpty());
  // The note wraps, so its height depends on its width; this must be the same pixel width that
  // setGeometry gives the label.
  const int height = note.isEmpty() ? 0 : m_lbl_note->heightForWidth(Px(kNoteWidth));
  m_lbl_note->setGeometry(Px(kNoteLeft), Px(kDesign.client_height), Px(kNoteWidth), height);
  // The size is worked out from the design each time, not from the current window, so repeated
  // notes do not add up and an empty one restores the original height.
  setFixedSize(Px(kDesign.client_width),
               Px(kDesign.client_height) + (note.isEmpty() ? 0 : height + Px(kNoteMargin)));
}

void TextInputDialog::ClickOK() {
  // With an empty box sInput keeps the value it had, and the dialog is still accepted.
  if (!m_txt_input->text().isEmpty()) {
    sInput = m_txt_input->text();
  }
  accept();
}

void TextInputDialog::reject() {
  // Cleared before the base call hides the dialog and emits its signals, so their slots already
  // find sInput empty.
  sInput.clear();
  QDialog::reject();
}

}  // namespace padloom
