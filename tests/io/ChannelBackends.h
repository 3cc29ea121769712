#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>

#include "io/FileChannels.h"
#include "io/OsFileSystem.h"
#include "support/FaultyFileSystem.h"
#include "support/TempDir.h"

namespace padloom::testing {

// The real files, reached directly.
struct PosixBackend {
  io::OsFileSystem posix;
  io::FileSystem& files() { return posix; }
};

// The real files behind the fault decorator with no fault set: what every fault test stands on.
struct UnfaultedBackend {
  io::OsFileSystem posix;
  FaultyFileSystem faulty{posix};
  io::FileSystem& files() { return faulty; }
};

using ChannelBackends = ::testing::Types<PosixBackend, UnfaultedBackend>;

// Names the typed tests after their backend.
struct ChannelBackendNames {
  template <typename Backend>
  static std::string GetName(int) {
    return std::is_same_v<Backend, PosixBackend> ? "Posix" : "Unfaulted";
  }
};

// A temporary folder and channels over one backend; the channels end before the folder goes.
template <typename Backend>
class ChannelTest : public ::testing::Test {
 protected:
  // Writes `bytes` to `name` in the temporary folder and returns its path.
  std::string MakeFile(const std::string& name, const Bytes& bytes) {
    const std::string path = m_dir.File(name);
    WriteFileBytes(path, bytes);
    return path;
  }

  TempDir m_dir;
  Backend m_backend;
  io::FileChannels m_channels{m_backend.files()};
};

// A read of `width` bytes (1, 2 or 4) through the matching Read8/16/32.
inline io::ReadResult ReadWidth(io::FileChannels& channels, int channel, int width,
                                std::int64_t position) {
  switch (width) {
    case 1:
      return channels.Read8(channel, position);
    case 2:
      return channels.Read16(channel, position);
    default:
      return channels.Read32(channel, position);
  }
}

// A write of `width` bytes (1, 2 or 4) through the matching Write8/16/32; wider bits are dropped.
inline int WriteWidth(io::FileChannels& channels, int channel, int width, std::int64_t position,
                      std::uint32_t value) {
  switch (width) {
    case 1:
      return channels.Write8(channel, position, static_cast<std::uint8_t>(value));
    case 2:
      return channels.Write16(channel, position, static_cast<std::uint16_t>(value));
    default:
      return channels.Write32(channel, position, value);
  }
}

}  // namespace padloom::testing
