#pragma once

#include "movie/PropertiesDialogRunner.h"
#include "widgets/ModalRunner.h"

class QWidget;

namespace padloom {

// Runs a fresh frmProperties over the tool, centred over the main window, through the modal
// runner; the dialog is discarded before Run returns.
class QtPropertiesRunner final : public PropertiesDialogRunner {
 public:
  // Both must outlive the runner.
  QtPropertiesRunner(QWidget& main, ModalRunner& runner);

  void Run(PropertiesTool& tool) override;

 private:
  QWidget& m_main;
  ModalRunner& m_runner;
};

}  // namespace padloom
