#pragma once

#include <string>
#include <utility>

#include "io/FileChannels.h"

namespace padloom::io {

// A file open on one channel, handed from the one who opened it to the one who uses it. Move-only;
// the channel is closed when the lease ends, unless Keep() was called. An empty lease holds
// nothing.
class FileLease {
 public:
  FileLease() = default;
  // Takes over `channel`, already open on `path` in `channels`, which must outlive the lease.
  FileLease(FileChannels& channels, int channel, std::string path)
      : m_channels(&channels), m_channel(channel), m_path(std::move(path)) {}
  ~FileLease() { Close(); }
  FileLease(FileLease&& other) noexcept
      : m_channels(std::exchange(other.m_channels, nullptr)),
        m_channel(other.m_channel),
        m_path(std::move(other.m_path)) {}
  FileLease& operator=(FileLease&& other) noexcept {
    if (this != &other) {
      Close();
      m_channels = std::exchange(other.m_channels, nullptr);
      m_channel = other.m_channel;
      m_path = std::move(other.m_path);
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
    return m_channel;
  }
  // Closes the channel now; 0 or the file error of the close. An empty lease returns 0.
  int Close() {
    FileChannels* channels = std::exchange(m_channels, nullptr);
    return channels != nullptr ? channels->Close(m_channel) : 0;
  }

 private:
  FileChannels* m_channels = nullptr;
  int m_channel = 0;
  std::string m_path;
};

}  // namespace padloom::io
