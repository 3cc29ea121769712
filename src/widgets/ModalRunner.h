#pragma once

class QDialog;

namespace padloom {

// The one way dialogs are shown modally, so that a test can act inside a real dialog.
class ModalRunner {
 public:
  virtual ~ModalRunner() = default;
  // Shows `dialog` modally; returns when the dialog has hidden itself or was closed.
  virtual void Run(QDialog& dialog) = 0;
};

// The program's runner: the dialog's own modal loop.
class ExecModalRunner final : public ModalRunner {
 public:
  void Run(QDialog& dialog) override;
};

}  // namespace padloom
