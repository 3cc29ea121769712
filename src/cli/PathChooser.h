#pragma once

#include <string>

#include "chooser/FileChooser.h"
#include "common/Prompts.h"
#include "io/FileChannels.h"

namespace padloom::cli {

// The file chooser of a command line: the file was chosen by naming it, so every request opens
// that one path, which must exist, as the chooser's open mode does.
class PathChooser final : public FileChooser {
 public:
  // The references must outlive the chooser.
  PathChooser(io::FileChannels& channels, Prompts& prompts, std::string path);

  // Opens the path on the requested channel with the requested access and hands it over; when
  // that fails, tells the chooser's message for the file error and returns an empty lease, as a
  // cancelled chooser does.
  io::FileLease Choose(const ChooserRequest& request) override;

 private:
  io::FileChannels& m_channels;
  Prompts& m_prompts;
  std::string m_path;
};

}  // namespace padloom::cli
