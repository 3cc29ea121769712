/*
 * Builds the controllers dialog on the stack for each call and places it before handing it to the
 * modal runner.
 */
#include "app/QtControllersRunner.h"

#include "dialogs/ControllersDialog.h"
#include "widgets/Placement.h"

namespace padloom {

QtControllersRunner::QtControllersRunner(QWidget& main, ModalRunner& runner)
    : m_main(main), m_runner(runner) {}

void QtControllersRunner::Run(ControllersTool& tool) {
  ControllersDialog dialog(tool, &m_main);
  CentreOver(dialog, m_main);
  m_runner.Run(dialog);
}

}  // namespace padloom
