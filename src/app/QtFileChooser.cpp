/*
 * Answers each request with its own dialog, configured before it runs; the lister alone is kept
 * between requests.
 */
#include "app/QtFileChooser.h"

#include "dialogs/FileChooserDialog.h"
#include "widgets/Placement.h"

namespace padloom {

QtFileChooser::QtFileChooser(QWidget& main, ModalRunner& runner, io::FileChannels& channels,
                             Prompts& prompts)
    : m_main(main), m_runner(runner), m_channels(channels), m_prompts(prompts) {}

io::FileLease QtFileChooser::Choose(const ChooserRequest& request) {
  FileChooserDialog dialog(m_lister, m_channels, m_prompts, &m_main);
  CentreOver(dialog, m_main);
  dialog.Configure(request);
  m_runner.Run(dialog);
  // Taken while the dialog still exists, since a lease left behind is closed with the model.
  return dialog.model().TakeFile();
}

}  // namespace padloom
