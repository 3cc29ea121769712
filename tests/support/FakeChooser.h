#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "chooser/FileChooser.h"
#include "io/FileChannels.h"

namespace padloom::testing {

// A file chooser that answers from a script: each request opens the next scripted path on the
// requested channel (for reading only when the request asks so, else for reading and writing, as
// the real chooser hands files over), or answers Cancel for an empty path. Requests are recorded
// for the test to check.
class FakeChooser final : public FileChooser {
 public:
  explicit FakeChooser(io::FileChannels& channels) : m_channels(channels) {}
  ~FakeChooser() override {
    EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " scripted choices never asked for";
  }

  // The next request chooses `path`; an empty path is Cancel.
  FakeChooser& Then(std::string path) {
    m_answers.push_back(std::move(path));
    return *this;
  }
  const std::vector<ChooserRequest>& requests() const { return m_requests; }

  io::FileLease Choose(const ChooserRequest& request) override {
    m_requests.push_back(request);
    if (m_answers.empty()) {
      ADD_FAILURE() << "unexpected file chooser: " << request.caption;
      return {};
    }
    std::string path = std::move(m_answers.front());
    m_answers.pop_front();
    if (path.empty()) {
      return {};
    }
    const bool read_only =
        request.mode == ChooserMode::kOpen && request.access == ChooserAccess::kReadOnly;
    const int error = read_only ? m_channels.OpenForReading(request.file_number, path)
                                : m_channels.Open(request.file_number, path);
    if (error != 0) {
      ADD_FAILURE() << "the fake chooser could not open " << path << ": error " << error;
      return {};
    }
    return io::FileLease(m_channels, request.file_number, std::move(path));
  }

 private:
  io::FileChannels& m_channels;
  std::deque<std::string> m_answers;
  std::vector<ChooserRequest> m_requests;
};

}  // namespace padloom::testing
