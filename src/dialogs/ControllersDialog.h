#pragma once

#include <QDialog>
#include <array>

#include "grid/PatternGrid.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace padloom {

class ControllersTool;

// The dialog frmControllers over a ControllersTool: the boxes and Convert act on the tool and the
// dialog renders it. It hides itself after a Convert that wrote the copy; Cancel, Esc and the close
// box hide it with Success left false.
class ControllersDialog final : public QDialog {
  Q_OBJECT

 public:
  // `tool` must outlive the dialog and have been loaded already.
  ControllersDialog(ControllersTool& tool, QWidget* parent);

 private:
  void ClickPlayer(int player, bool checked);
  void ClickConvert();
  void Render();

  ControllersTool& m_tool;
  QLabel* m_lbl_explain;
  std::array<QCheckBox*, PatternGrid::kPlayers> m_chk_player;  // index 0 is player 1
  QLabel* m_lbl_file;
  QLineEdit* m_txt_file;
  QLabel* m_lbl_current;
  QLineEdit* m_txt_current;
  QPushButton* m_cmd_convert;
  QPushButton* m_cmd_cancel;
};

}  // namespace padloom
