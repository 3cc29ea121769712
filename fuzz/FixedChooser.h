#pragma once

#include <string>

#include "chooser/FileChooser.h"
#include "io/FileChannels.h"

namespace padloom::fuzz {

// A chooser whose user always picks the same path: it opens it on the requested channel, as the
// real chooser does, or hands back nothing when that fails.
class FixedChooser final : public FileChooser {
 public:
  FixedChooser(io::FileChannels& channels, std::string path)
      : m_channels(channels), m_path(std::move(path)) {}
  std::string Choose(const ChooserRequest& request) override {
    return m_channels.Open(request.file_number, m_path) == 0 ? m_path : std::string();
  }

 private:
  io::FileChannels& m_channels;
  std::string m_path;
};

}  // namespace padloom::fuzz
