/*
 * Builds the dialog on the stack for one modal run, so it is gone afterwards while the tool keeps
 * its state.
 */
#include "dialogs/DialogControllersRunner.h"

#include "app/Placement.h"
#include "dialogs/ControllersDialog.h"

namespace padloom {

DialogControllersRunner::DialogControllersRunner(QWidget& main, ModalRunner& runner)
    : m_main(main), m_runner(runner) {}

void DialogControllersRunner::Run(ControllersTool& tool) {
  ControllersDialog dialog(tool, &m_main);
  CentreOver(dialog, m_main);
  m_runner.Run(dialog);
}

}  // namespace padloom
