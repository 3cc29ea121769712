#pragma once

#include <string>

#include "chooser/FileChooser.h"
#include "io/FileChannels.h"
#include "io/FileLease.h"

namespace padloom::fuzz {

// A chooser whose user always picks the same path: it opens it on the requested channel as the
// request says (for reading only where open mode asks for it), or hands back nothing when that
// fails.
class FixedChooser final : public FileChooser {
 public:
  FixedChooser(io::FileChannels& channels, std::string path)
      : m_channels(channels), m_path(std::move(path)) {}
  io::FileLease Choose(const ChooserRequest& request) override {
    const bool read_only =
        request.mode == ChooserMode::kOpen && request.access == ChooserAccess::kReadOnly;
    const int error = read_only ? m_channels.OpenForReading(request.file_number, m_path)
                                : m_channels.Open(request.file_number, m_path);
    return error == 0 ? io::FileLease(m_channels, request.file_number, m_path) : io::FileLease();
  }

 private:
  io::FileChannels& m_channels;
  std::string m_path;
};

}  // namespace padloom::fuzz
