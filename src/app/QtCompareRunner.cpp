#include "app/QtCompareRunner.h"

#include <utility>

#include "dialogs/CompareDialog.h"
#include "widgets/Placement.h"

namespace padloom {

QtCompareRunner::QtCompareRunner(QWidget& main, ModalRunner& runner,
                                 std::function<void(const FrameRange&)> show_frames)
    : m_main(main), m_runner(runner), m_show_frames(std::move(show_frames)) {}

void QtCompareRunner::Run(CompareTool& tool) {
  CompareDialog dialog(tool, &m_main);
  QObject::connect(&dialog, &CompareDialog::StretchActivated, &dialog,
                   [this, &dialog](qint64 first, qint64 last) {
                     m_show_frames(FrameRange{first, last});
                     // The input view may have opened over it: the user goes on in the dialog.
                     dialog.raise();
                     dialog.activateWindow();
                   });
  dialog.adjustSize();
  CentreOver(dialog, m_main);
  m_runner.Run(dialog);
}

}  // namespace padloom
