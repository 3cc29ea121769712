#pragma once

#include "app/ModalRunner.h"
#include "pattern/TextInput.h"

class QWidget;

namespace padloom {

// The text input that the Text command uses: a fresh frmTextInput, centred over the main window,
// limited to four characters, shown through the runner and discarded before AskText returns.
class DialogTextInput final : public TextInput {
 public:
  // Both must outlive the input.
  DialogTextInput(QWidget& main, ModalRunner& runner);

  std::string AskText() override;

 private:
  QWidget& m_main;
  ModalRunner& m_runner;
};

}  // namespace padloom
