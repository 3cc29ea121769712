/*
 * Answers a request for a file by opening the one path given at construction, and passes a failure
 * on through the prompts.
 */
#include "cli/PathChooser.h"

#include <utility>

#include "chooser/ChooserTexts.h"

namespace padloom::cli {

PathChooser::PathChooser(io::FileChannels& channels, Prompts& prompts, std::string path)
    : m_channels(channels), m_prompts(prompts), m_path(std::move(path)) {}

io::FileLease PathChooser::Choose(const ChooserRequest& request) {
  const int channel = request.file_number;
  // Opening for reading first keeps a missing file from being created.
  int error = m_channels.OpenForReading(channel, m_path);
  // The channel must be released before it can take the second, writable open. An error in any
  // step skips the rest and is told below.
  if (error == 0 && request.access == ChooserAccess::kReadWrite) {
    error = m_channels.Close(channel);
    if (error == 0) {
      error = m_channels.Open(channel, m_path);
    }
  }
  if (error != 0) {
    m_prompts.Tell(chooser::kFileIoErrorTitle, chooser::OpenErrorText(error));
    return {};
  }
  return io::FileLease(m_channels, channel, m_path);
}

}  // namespace padloom::cli
