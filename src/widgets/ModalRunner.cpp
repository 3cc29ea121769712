/*
 * Runs a dialog in its own blocking loop and ignores its result code.
 */
#include "widgets/ModalRunner.h"

#include <QDialog>

namespace padloom {

void ExecModalRunner::Run(QDialog& dialog) {
  dialog.exec();
}

}  // namespace padloom
