#pragma once

#include "chooser/FileChooser.h"
#include "chooser/FsFolderLister.h"
#include "common/Prompts.h"
#include "io/FileChannels.h"
#include "widgets/ModalRunner.h"

class QWidget;

namespace padloom {

// The file chooser that commands use: a fresh frmFileOpen per request, centred over the main
// window, shown through the runner and discarded before Choose returns.
class QtFileChooser final : public FileChooser {
 public:
  // Every argument must outlive the chooser.
  QtFileChooser(QWidget& main, ModalRunner& runner, io::FileChannels& channels, Prompts& prompts);

  io::FileLease Choose(const ChooserRequest& request) override;

 private:
  QWidget& m_main;
  ModalRunner& m_runner;
  io::FileChannels& m_channels;
  Prompts& m_prompts;
  chooser::FsFolderLister m_lister;
};

}  // namespace padloom
