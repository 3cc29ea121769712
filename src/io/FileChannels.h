#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "io/FileSystem.h"

namespace padloom::io {

// The value of a positioned read. `error` is 0 or a file error number; a read that reaches past the
// end of the file gives kInputPastEnd, with the missing bytes read as 0 in `value`.
struct ReadResult {
  std::uint32_t value = 0;
  int error = 0;
  // True when the value was read in full.
  bool ok() const { return error == 0; }
};

// The numbered file channels (1 to kMaxChannel) of the program. Positions are 1-based; values are
// little-endian. Every call returns 0 or a file error number.
class FileChannels {
 public:
  static constexpr int kMaxChannel = 255;

  // `files` must outlive the channels.
  explicit FileChannels(FileSystem& files);
  // Closes every channel that is still open.
  ~FileChannels();
  FileChannels(const FileChannels&) = delete;
  FileChannels& operator=(const FileChannels&) = delete;

  // Opens an existing, readable file for reading only (the existence test).
  [[nodiscard]] int OpenForReading(int channel, const std::string& path);
  // Opens `path` for reading and writing at byte positions, creating it when missing.
  [[nodiscard]] int Open(int channel, const std::string& path);
  // True when `channel` is a channel number and a file is open on it.
  bool IsOpen(int channel) const;
  // Writes back what the channel holds and closes it; closing a closed channel does nothing.
  int Close(int channel);
  // Makes every earlier write on the channel reach the file.
  [[nodiscard]] int Flush(int channel);
  // Deletes the file `path`.
  [[nodiscard]] int Remove(const std::string& path);

  // A value of 1, 2 or 4 bytes at 1-based `position`: kBadFileNumber on a closed channel,
  // kBadRecordNumber below position 1, kBadFileMode for a write on a channel opened for reading.
  [[nodiscard]] ReadResult Read8(int channel, std::int64_t position);
  [[nodiscard]] ReadResult Read16(int channel, std::int64_t position);
  [[nodiscard]] ReadResult Read32(int channel, std::int64_t position);
  [[nodiscard]] int Write8(int channel, std::int64_t position, std::uint8_t value);
  [[nodiscard]] int Write16(int channel, std::int64_t position, std::uint16_t value);
  [[nodiscard]] int Write32(int channel, std::int64_t position, std::uint32_t value);

  // The file layer under the channels.
  FileSystem& files() { return m_files; }

 private:
  struct Channel {
    Handle handle = 0;
    bool writable = false;
    std::string path;
  };

  int OpenChannel(int channel, const std::string& path, OpenMode mode);
  const Channel* Find(int channel) const;
  int MapError(int os_error, const std::string& path);
  ReadResult ReadBytes(int channel, std::int64_t position, int width);
  int WriteBytes(int channel, std::int64_t position, int width, std::uint32_t value);

  FileSystem& m_files;
  std::array<std::optional<Channel>, kMaxChannel + 1> m_channels;
};

// Closes a channel when it goes out of scope, unless released first.
class ChannelGuard {
 public:
  ChannelGuard(FileChannels& channels, int channel) : m_channels(&channels), m_channel(channel) {}
  ~ChannelGuard() {
    if (m_channels != nullptr) {
      m_channels->Close(m_channel);
    }
  }
  ChannelGuard(const ChannelGuard&) = delete;
  ChannelGuard& operator=(const ChannelGuard&) = delete;
  // Leaves the channel open when the guard ends.
  void Release() { m_channels = nullptr; }

 private:
  FileChannels* m_channels;
  int m_channel;
};

}  // namespace padloom::io
