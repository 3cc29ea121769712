#include "app/QtFileChooser.h"

#include "chooser/ChooserTexts.h"
#include "dialogs/FileChooserDialog.h"
#include "widgets/Placement.h"

namespace padloom {

QtFileChooser::QtFileChooser(QWidget& main, ModalRunner& runner, io::FileChannels& channels,
                             Prompts& prompts)
    : m_main(main), m_runner(runner), m_channels(channels), m_prompts(prompts) {}

std::string QtFileChooser::Choose(const ChooserRequest& request) {
  FileChooserDialog dialog(m_lister, m_channels, m_prompts, &m_main);
  CentreOver(dialog, m_main);
  // A number no channel can have becomes 0, which the channels refuse, rather than wrapping round
  // onto a real channel.
  const bool numbered =
      request.file_number >= 0 && request.file_number <= io::FileChannels::kMaxChannel;
  dialog.model().FileNumber = static_cast<std::uint8_t>(numbered ? request.file_number : 0);
  if (!request.caption.empty()) {
    dialog.setWindowTitle(QString::fromStdString(request.caption));
  }
  if (!request.pattern.empty()) {
    dialog.SetPattern(QString::fromStdString(request.pattern));
  }
  if (request.save_mode) {
    dialog.SetOpenCaption(QString::fromStdString(chooser::kSaveCaption));
  }
  m_runner.Run(dialog);
  return dialog.model().strFileName;
}

}  // namespace padloom
