#include "cli/PathChooser.h"

#include <utility>

#include "chooser/ChooserTexts.h"

namespace padloom::cli {

PathChooser::PathChooser(io::FileChannels& channels, Prompts& prompts, std::string path)
    : m_channels(channels), m_prompts(prompts), m_path(std::move(path)) {}

std::string PathChooser::Choose(const ChooserRequest& request) {
  if (const int error = m_channels.OpenForReading(request.file_number, m_path); error != 0) {
    m_prompts.Tell(chooser::kFileIoErrorTitle, chooser::OpenErrorText(error));
    return {};
  }
  return m_path;
}

}  // namespace padloom::cli
