#pragma once

#include <string>

#include "pattern/TextInput.h"
#include "widgets/ModalRunner.h"

class QString;
class QWidget;

namespace padloom {

// One byte per character, as the composer counts and names them: a character outside ASCII is
// one byte that draws the "Space" glyph.
std::string CharacterCodes(const QString& text);

// The text input that the Text command uses: a fresh frmTextInput, centred over the main window,
// limited to four characters and showing the note, shown through the runner and discarded before
// AskText returns.
class QtTextInput final : public TextInput {
 public:
  // Both must outlive the input.
  QtTextInput(QWidget& main, ModalRunner& runner);

  std::string AskText(const std::string& note) override;

 private:
  QWidget& m_main;
  ModalRunner& m_runner;
};

}  // namespace padloom
