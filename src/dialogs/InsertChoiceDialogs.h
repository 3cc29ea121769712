#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace padloom {

// How one of the Insert menu's dialogs was left.
enum class ChoiceAnswer { kCancel, kOk, kTurnOff };

// Insert > Autofire...: the frames pressed and the frames released. OK turns autofire on with
// them, Turn Off turns it off, Cancel and Esc change nothing.
class AutofireDialog final : public QDialog {
  Q_OBJECT

 public:
  // Shows `press` and `release` (the autofire now, or a default); `on` enables Turn Off.
  AutofireDialog(QWidget* parent, int press, int release, bool on);

  QSpinBox& press() { return *m_press; }
  QSpinBox& release() { return *m_release; }
  QPushButton& turn_off() { return *m_turn_off; }
  ChoiceAnswer answer() const { return m_answer; }

 private:
  QSpinBox* m_press;
  QSpinBox* m_release;
  QPushButton* m_turn_off;
  ChoiceAnswer m_answer = ChoiceAnswer::kCancel;
};

// Insert > Scrolling Text...: the message and the frames each column step lasts, with the
// frames of one pass shown as they are typed. OK is enabled while the message holds a character.
class ScrollTextDialog final : public QDialog {
  Q_OBJECT

 public:
  // Shows `text` and `step` (the message now, or blank and 1); `on` enables Turn Off.
  // `max_length` is the most characters a message may have.
  ScrollTextDialog(QWidget* parent, const QString& text, int step, bool on, int max_length);

  QLineEdit& text() { return *m_text; }
  QSpinBox& step() { return *m_step; }
  QPushButton& ok() { return *m_ok; }
  QPushButton& turn_off() { return *m_turn_off; }
  const QLabel& pass() const { return *m_pass; }
  ChoiceAnswer answer() const { return m_answer; }

 private:
  void Follow();

  QLineEdit* m_text;
  QSpinBox* m_step;
  QLabel* m_pass;
  QPushButton* m_ok;
  QPushButton* m_turn_off;
  ChoiceAnswer m_answer = ChoiceAnswer::kCancel;
};

}  // namespace padloom
