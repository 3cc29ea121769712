#pragma once

#include "app/ModalRunner.h"
#include "movie/ControllersDialogRunner.h"

class QWidget;

namespace padloom {

// Runs a fresh frmControllers over the tool, centred over the main window, through the modal
// runner; the dialog is discarded before Run returns.
class DialogControllersRunner final : public ControllersDialogRunner {
 public:
  // Both must outlive the runner.
  DialogControllersRunner(QWidget& main, ModalRunner& runner);

  void Run(ControllersTool& tool) override;

 private:
  QWidget& m_main;
  ModalRunner& m_runner;
};

}  // namespace padloom
