#pragma once

#include <string>
#include <utility>

#include "io/FileChannels.h"
#include "io/FileReplacement.h"

namespace padloom::io {

// A file open on one channel, handed from the one who opened it to the one who uses it. Move-only;
// the channel is closed when the lease ends, unless Keep() was called. An empty lease holds
// nothing. A lease of a new file that is to replace a name gives it that name only on Commit().
class FileLease {
 public:
  FileLease() = default;
  // Takes over `channel`, already open on `path` in `channels`, which must outlive the lease.
  FileLease(FileChannels& channels, int channel, std::string path)
      : m_channels(&channels), m_channel(channel), m_path(std::move(path)) {}
  // Takes over the new file of `replacement`, which Begin opened; path() is the name it is to take.
  FileLease(FileChannels& channels, FileReplacement replacement)
      : m_channels(&channels),
        m_channel(replacement.channel()),
        m_path(replacement.target()),
        m_replacement(std::move(replacement)) {}
  ~FileLease() { Close(); }
  FileLease(FileLease&& other) noexcept
      : m_channels(std::exchange(other.m_channels, nullptr)),
        m_channel(other.m_channel),
        m_path(std::move(other.m_path)),
        m_replacement(std::move(other.m_replacement)) {}
  FileLease& operator=(FileLease&& other) noexcept {
    if (this != &other) {
      Close();
      m_channels = std::exchange(other.m_channels, nullptr);
      m_channel = other.m_channel;
      m_path = std::move(other.m_path);
      m_replacement = std::move(other.m_replacement);
    }
    return *this;
  }
  FileLease(const FileLease&) = delete;
  FileLease& operator=(const FileLease&) = delete;

  // True while the lease holds an open channel.
  explicit operator bool() const { return m_channels != nullptr; }
  int channel() const { return m_channel; }
  // The full path the file was opened by; kept after Keep() and Close().
  const std::string& path() const { return m_path; }
  // Leaves the channel open for good: from now on its owner closes it. Returns the channel.
  int Keep() {
    m_channels = nullptr;
    m_replacement.Release();
    return m_channel;
  }
  // Closes the channel now; 0 or the file error of the close. An empty lease returns 0. A new file
  // that was to replace a name is removed, the name left as it was.
  int Close() {
    FileChannels* channels = std::exchange(m_channels, nullptr);
    if (m_replacement) {
      return m_replacement.Discard();
    }
    return channels != nullptr ? channels->Close(m_channel) : 0;
  }
  // Ends the lease with what was written kept: a new file that is to replace a name takes it (see
  // FileReplacement::Commit), any other file is closed. 0 or the file error; after a failure a
  // name that was to be replaced is as it was.
  [[nodiscard]] int Commit() {
    FileChannels* channels = std::exchange(m_channels, nullptr);
    if (m_replacement) {
      return m_replacement.Commit();
    }
    return channels != nullptr ? channels->Close(m_channel) : 0;
  }

 private:
  FileChannels* m_channels = nullptr;
  int m_channel = 0;
  std::string m_path;
  // Holds the new file while the lease is one that replaces a name.
  FileReplacement m_replacement{};
};

}  // namespace padloom::io
