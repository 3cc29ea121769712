#pragma once

#include <QDialog>
#include <QString>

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
};

}  // namespace padloom
