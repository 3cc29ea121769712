#pragma once

#include "movie/ControllersDialogRunner.h"
#include "widgets/ModalRunner.h"

class QWidget;

namespace padloom {

// Runs a fresh frmControllers over the tool, centred over the main window, through the modal
// runner; the dialog is discarded before Run returns.
class QtControllersRunner final : public ControllersDialogRunner {
 public:
  // Both must outlive the runner.
  QtControllersRunner(QWidget& main, ModalRunner& runner);

  void Run(ControllersTool& tool) override;

 private:
  QWidget& m_main;
  ModalRunner& m_runner;
};

}  // namespace padloom
