#pragma once

#include <functional>

#include "movie/FrameRange.h"
#include "view/CompareDialogRunner.h"
#include "widgets/ModalRunner.h"

class QWidget;

namespace padloom {

// Runs a fresh frmCompare over the tool, centred over the main window, through the modal runner;
// each row the user activates is handed to `show_frames`. The dialog is discarded before Run
// returns.
class QtCompareRunner final : public CompareDialogRunner {
 public:
  // `main` and `runner` must outlive the runner.
  QtCompareRunner(QWidget& main, ModalRunner& runner,
                  std::function<void(const FrameRange&)> show_frames);

  void Run(CompareTool& tool) override;

 private:
  QWidget& m_main;
  ModalRunner& m_runner;
  std::function<void(const FrameRange&)> m_show_frames;
};

}  // namespace padloom
