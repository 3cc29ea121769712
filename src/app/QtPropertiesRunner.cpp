/*
 * Builds the properties dialog on the stack for each call and places it before handing it to the
 * modal runner.
 */
#include "app/QtPropertiesRunner.h"

#include "dialogs/PropertiesDialog.h"
#include "widgets/Placement.h"

namespace padloom {

QtPropertiesRunner::QtPropertiesRunner(QWidget& main, ModalRunner& runner)
    : m_main(main), m_runner(runner) {}

void QtPropertiesRunner::Run(PropertiesTool& tool) {
  PropertiesDialog dialog(tool, &m_main);
  CentreOver(dialog, m_main);
  m_runner.Run(dialog);
}

}  // namespace padloom
