#pragma once

#include <QDialog>

namespace padloom {

// The About box frmAbout: the program's name, our credit line, a picture and "Holla" to close it.
class AboutDialog final : public QDialog {
  Q_OBJECT

 public:
  explicit AboutDialog(QWidget* parent);

 protected:
  // Esc does nothing: the box has a default button but no cancel button.
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace padloom
