#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace padloom {

// The dialog frmTextInput that asks for the text to compose. After it hides, sInput holds the text
// of txtInput when OK was pressed with a non-empty box, and is empty after Cancel, Esc or the close
// box.
class TextInputDialog final : public QDialog {
  Q_OBJECT

 public:
  explicit TextInputDialog(QWidget* parent);

  // Shows `note` under the buttons, in a strip that the dialog grows by; empty: none.
  void SetNote(const QString& note);
  // The text box, whose maximum length the caller sets.
  QLineEdit& txt_input() { return *m_txt_input; }

  // The text entered; empty on a fresh dialog.
  QString sInput;

  // Cancel, Esc and the close box all come here.
  void reject() override;

 private:
  void ClickOK();

  QLineEdit* m_txt_input;
  QPushButton* m_cmd_ok;
  QPushButton* m_cmd_cancel;
  QLabel* m_lbl_note;
};

}  // namespace padloom
