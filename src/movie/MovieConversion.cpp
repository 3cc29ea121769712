#include "movie/MovieConversion.h"

#include "io/FileError.h"
#include "movie/MovieCommands.h"
#include "movie/PortLayout.h"
#include "movie/SmvFormat.h"

namespace padloom {
namespace {

ConversionOutcome FileError(int error) {
  return {ConversionOutcome::Kind::kFileError, error, 0};
}

// The length of `text` without its last `count` characters, counted as UTF-8 code points so that
// a path never loses half a character.
std::size_t LengthWithoutLast(const std::string& text, int count) {
  std::size_t end = text.size();
  for (int dropped = 0; dropped < count && end > 0; ++dropped) {
    do {
      --end;
    } while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80);
  }
  return end;
}

}  // namespace

std::string ConvertedFileName(const std::string& file_text, const PlayerSet& kept) {
  return file_text.substr(0, LengthWithoutLast(file_text, 4)) + "(" + PlayerList(kept) + ").smv";
}

MovieConversion::MovieConversion(io::FileChannels& channels, const PlayerSet& present,
                                 const PlayerSet& kept, std::int32_t frame_count,
                                 std::int64_t controller_offset)
    : m_channels(channels),
      m_present(present),
      m_kept(kept),
      m_frame_count(frame_count),
      m_controller_offset(controller_offset) {}

ConversionOutcome MovieConversion::WriteCopy(const std::string& path) {
  // The file layer cannot shorten a file, so a longer file of this name would keep its tail.
  if (const int error = m_channels.Remove(path); error != 0 && error != io::kFileNotFound) {
    return FileError(error);
  }
  if (const int error = m_channels.Open(kCopyChannel, path); error != 0) {
    return FileError(error);
  }
  io::ChannelGuard guard(m_channels, kCopyChannel);
  if (const int error = PlanHeader(); error != 0) {
    return FileError(error);
  }
  if (const int error = CopyHeader(); error != 0) {
    return FileError(error);
  }
  if (const ConversionOutcome frames = CopyFrames(); !frames.ok()) {
    return frames;
  }
  guard.Release();
  if (const int error = m_channels.Close(kCopyChannel); error != 0) {
    return FileError(error);
  }
  return {};
}

int MovieConversion::PlanHeader() {
  m_patch = {};
  const auto patch = [this](std::int64_t offset, std::uint8_t value) {
    m_patch[static_cast<std::size_t>(offset)] = value;
  };
  patch(smv::kMaskOffset, MaskOf(m_kept));
  const std::int64_t header_size = m_controller_offset - 1;
  if (header_size < smv::kVersionOffset + 4) {
    return 0;
  }
  const io::ReadResult version =
      m_channels.Read32(kMovieChannel, smv::PositionOf(smv::kVersionOffset));
  if (!version.ok()) {
    return version.error;
  }
  if (!smv::HasExtendedHeader(version.value)) {
    return 0;
  }
  // Every stored sample is one frame: the sample count follows the frame count.
  const auto samples = static_cast<std::uint32_t>(m_frame_count);
  for (int i = 0; i < 4; ++i) {
    patch(smv::kSampleCountOffset + i, static_cast<std::uint8_t>(samples >> (8 * i)));
  }
  const PortLayout ports = PortsFor(m_kept);
  for (std::int64_t port = 0; port < 2; ++port) {
    const auto at = static_cast<std::size_t>(port);
    patch(smv::kPortTypeOffset + port, ports.types[at]);
    for (std::int64_t id = 0; id < smv::kPortIdCount; ++id) {
      patch(smv::kPortIdsOffset + smv::kPortIdCount * port + id,
            ports.ids[at][static_cast<std::size_t>(id)]);
    }
  }
  return 0;
}

int MovieConversion::CopyHeader() {
  for (std::int64_t position = 1; position < m_controller_offset; ++position) {
    const io::ReadResult byte = m_channels.Read8(kMovieChannel, position);
    if (!byte.ok()) {
      return byte.error;
    }
    const std::int64_t offset = position - 1;
    std::uint8_t value = static_cast<std::uint8_t>(byte.value);
    if (offset < static_cast<std::int64_t>(kPatchedBytes)) {
      value = m_patch[static_cast<std::size_t>(offset)].value_or(value);
    }
    if (const int error = m_channels.Write8(kCopyChannel, position, value); error != 0) {
      return error;
    }
  }
  return 0;
}

ConversionOutcome MovieConversion::CopyFrames() {
  const std::int64_t old_count = CountOf(m_present);
  const std::int64_t new_count = CountOf(m_kept);
  // A negative frame count holds no frame: the loop runs for frames 0 to frame_count only.
  for (std::int64_t frame = 0; frame <= m_frame_count; ++frame) {
    FrameWords old_words{};
    if (const int error = ReadFrame(frame, old_count, &old_words); error != 0) {
      return FileError(error);
    }
    const bool reset = IsReset(old_words, old_count);
    const FrameWords new_words = Remap(old_words, reset);
    if (!reset && IsReset(new_words, new_count)) {
      return {ConversionOutcome::Kind::kResetCollision, 0, frame};
    }
    if (const int error = WriteFrame(frame, new_count, new_words); error != 0) {
      return FileError(error);
    }
  }
  return {};
}

int MovieConversion::ReadFrame(std::int64_t frame, std::int64_t count, FrameWords* words) {
  for (std::int64_t slot = 0; slot < count; ++slot) {
    const io::ReadResult word = m_channels.Read16(
        kMovieChannel, smv::WordPosition(m_controller_offset, count, frame, slot));
    if (!word.ok()) {
      return word.error;
    }
    (*words)[static_cast<std::size_t>(slot)] = static_cast<std::uint16_t>(word.value);
  }
  return 0;
}

MovieConversion::FrameWords MovieConversion::Remap(const FrameWords& old_words, bool reset) const {
  FrameWords new_words{};
  std::size_t old_slot = 0;
  std::size_t new_slot = 0;
  for (std::size_t player = 0; player < m_kept.size(); ++player) {
    if (m_kept[player]) {
      new_words[new_slot++] = reset ? smv::kResetWord : m_present[player] ? old_words[old_slot] : 0;
    }
    old_slot += m_present[player] ? 1 : 0;
  }
  return new_words;
}

int MovieConversion::WriteFrame(std::int64_t frame, std::int64_t count, const FrameWords& words) {
  for (std::int64_t slot = 0; slot < count; ++slot) {
    const std::int64_t position = smv::WordPosition(m_controller_offset, count, frame, slot);
    if (const int error =
            m_channels.Write16(kCopyChannel, position, words[static_cast<std::size_t>(slot)]);
        error != 0) {
      return error;
    }
  }
  return 0;
}

bool MovieConversion::IsReset(const FrameWords& words, std::int64_t count) {
  if (count == 0) {
    return false;
  }
  for (std::int64_t slot = 0; slot < count; ++slot) {
    if (words[static_cast<std::size_t>(slot)] != smv::kResetWord) {
      return false;
    }
  }
  return true;
}

}  // namespace padloom
