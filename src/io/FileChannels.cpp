#include "io/FileChannels.h"

#include <filesystem>

#include "io/FileError.h"

namespace padloom::io {

FileChannels::FileChannels(FileSystem& files) : m_files(files) {}

FileChannels::~FileChannels() {
  for (int channel = 1; channel <= kMaxChannel; ++channel) {
    Close(channel);
  }
}

const FileChannels::Channel* FileChannels::Find(int channel) const {
  if (channel < 1 || channel > kMaxChannel || !m_channels[channel]) {
    return nullptr;
  }
  return &*m_channels[channel];
}

bool FileChannels::IsOpen(int channel) const {
  return Find(channel) != nullptr;
}

int FileChannels::MapError(int os_error, const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  return FileErrorFromOs(os_error, m_files.FolderExists(folder.string()));
}

int FileChannels::OpenChannel(int channel, const std::string& path, OpenMode mode) {
  if (channel < 1 || channel > kMaxChannel) {
    return kBadFileNumber;
  }
  if (m_channels[channel]) {
    return kFileAlreadyOpen;
  }
  if (path.empty()) {
    return kFileNotFound;
  }
  Handle handle = 0;
  if (const int error = m_files.Open(path, mode, &handle); error != 0) {
    return MapError(error, path);
  }
  m_channels[channel] = Channel{handle, mode == OpenMode::kReadWrite, path};
  return kNoError;
}

int FileChannels::OpenForReading(int channel, const std::string& path) {
  return OpenChannel(channel, path, OpenMode::kReadOnly);
}

int FileChannels::Open(int channel, const std::string& path) {
  return OpenChannel(channel, path, OpenMode::kReadWrite);
}

int FileChannels::Close(int channel) {
  const Channel* open = Find(channel);
  if (open == nullptr) {
    return kNoError;
  }
  const Channel closing = *open;
  m_channels[channel].reset();
  const int error = m_files.Close(closing.handle);
  return error == 0 ? kNoError : MapError(error, closing.path);
}

int FileChannels::Flush(int channel) {
  const Channel* open = Find(channel);
  if (open == nullptr) {
    return kBadFileNumber;
  }
  const int error = m_files.Flush(open->handle);
  return error == 0 ? kNoError : MapError(error, open->path);
}

int FileChannels::Remove(const std::string& path) {
  const int error = m_files.Remove(path);
  return error == 0 ? kNoError : MapError(error, path);
}

ReadResult FileChannels::ReadBytes(int channel, std::int64_t position, int width) {
  const Channel* open = Find(channel);
  if (open == nullptr) {
    return {0, kBadFileNumber};
  }
  if (position < 1) {
    return {0, kBadRecordNumber};
  }
  unsigned char bytes[4] = {0, 0, 0, 0};
  std::size_t done = 0;
  const int error = m_files.Read(open->handle, static_cast<std::uint64_t>(position - 1), bytes,
                                 static_cast<std::size_t>(width), &done);
  if (error != 0) {
    return {0, MapError(error, open->path)};
  }
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) {
    value = (value << 8) | bytes[i];
  }
  return {value, done < static_cast<std::size_t>(width) ? kInputPastEnd : kNoError};
}

int FileChannels::WriteBytes(int channel, std::int64_t position, int width, std::uint32_t value) {
  const Channel* open = Find(channel);
  if (open == nullptr) {
    return kBadFileNumber;
  }
  if (!open->writable) {
    return kBadFileMode;
  }
  if (position < 1) {
    return kBadRecordNumber;
  }
  unsigned char bytes[4];
  for (int i = 0; i < width; ++i) {
    bytes[i] = static_cast<unsigned char>(value >> (8 * i));
  }
  const int error = m_files.Write(open->handle, static_cast<std::uint64_t>(position - 1), bytes,
                                  static_cast<std::size_t>(width));
  return error == 0 ? kNoError : MapError(error, open->path);
}

ReadResult FileChannels::Read8(int channel, std::int64_t position) {
  return ReadBytes(channel, position, 1);
}
ReadResult FileChannels::Read16(int channel, std::int64_t position) {
  return ReadBytes(channel, position, 2);
}
ReadResult FileChannels::Read32(int channel, std::int64_t position) {
  return ReadBytes(channel, position, 4);
}
int FileChannels::Write8(int channel, std::int64_t position, std::uint8_t value) {
  return WriteBytes(channel, position, 1, value);
}
int FileChannels::Write16(int channel, std::int64_t position, std::uint16_t value) {
  return WriteBytes(channel, position, 2, value);
}
int FileChannels::Write32(int channel, std::int64_t position, std::uint32_t value) {
  return WriteBytes(channel, position, 4, value);
}

}  // namespace padloom::io
