/*
 * Asks for a short text in a modal dialog and converts the result to single bytes once the runner
 * returns.
 */
#include "app/QtTextInput.h"

#include <QLineEdit>

#include "dialogs/TextInputDialog.h"
#include "pattern/TextComposer.h"
#include "widgets/Placement.h"

namespace padloom {
namespace {

// Any character outside ASCII, which draws the "Space" glyph.
constexpr char kOutsideAscii = static_cast<char>(0x80);

}  // namespace

std::string CharacterCodes(const QString& text) {
  std::string codes;
  // UCS-4 is needed because a QString holds characters above U+FFFF as two units: "A" followed by
  // an emoji gives two bytes, 0x41 and 0x80, not three.
  for (const char32_t character : text.toUcs4()) {
    codes += character < 0x80 ? static_cast<char>(character) : kOutsideAscii;
  }
  return codes;
}

QtTextInput::QtTextInput(QWidget& main, ModalRunner& runner) : m_main(main), m_runner(runner) {}

std::string QtTextInput::AskText(const std::string& note) {
  TextInputDialog dialog(&m_main);
  dialog.SetNote(QString::fromStdString(note));
  CentreOver(dialog, m_main);
  dialog.txt_input().setMaxLength(TextComposer::kMaxLength);
  m_runner.Run(dialog);
  return CharacterCodes(dialog.sInput);
}

}  // namespace padloom
