#include "movie/MovieConversion.h"

#include <algorithm>
#include <filesystem>

#include "common/AsciiCase.h"
#include "io/FileError.h"
#include "io/FileLease.h"
#include "movie/PortLayout.h"
#include "movie/SmvFormat.h"

namespace padloom {
namespace {

constexpr const char* kMovieExtension = ".smv";
// How many temporary names are tried before the folder is taken to refuse new files.
constexpr int kTemporaryTries = 100;

ConversionOutcome FileError(int error) {
  return {ConversionOutcome::Kind::kFileError, error, 0};
}

bool EndsWithMovieExtension(const std::string& text) {
  const std::string extension = kMovieExtension;
  return text.size() >= extension.size() &&
         ascii::Lower(text.substr(text.size() - extension.size())) == extension;
}

}  // namespace

std::string ConvertedFileName(const std::string& file_text, const PlayerSet& kept) {
  const std::size_t stem = EndsWithMovieExtension(file_text)
                               ? file_text.size() - std::string(kMovieExtension).size()
                               : file_text.size();
  return file_text.substr(0, stem) + "(" + PlayerList(kept) + ")" + kMovieExtension;
}

MovieConversion::MovieConversion(io::FileChannels& channels, const PlayerSet& present,
                                 const PlayerSet& kept, std::int32_t frame_count,
                                 std::int64_t controller_offset)
    : m_channels(channels),
      m_present(present),
      m_kept(kept),
      m_frame_count(frame_count),
      m_controller_offset(controller_offset) {}

int MovieConversion::CreateTemporary(const std::string& path, std::string* temporary) {
  const std::filesystem::path target(path);
  // Built by appending: GCC 12 warns, wrongly, about a prefix added with operator+.
  std::string stem = ".";
  stem += target.filename().string();
  stem += ".padloom-";
  int error = io::kFileAlreadyExists;
  for (int attempt = 0; attempt < kTemporaryTries && error == io::kFileAlreadyExists; ++attempt) {
    *temporary = (target.parent_path() / (stem + std::to_string(attempt))).string();
    error = m_channels.CreateNew(kCopyChannel, *temporary);
  }
  return error;
}

ConversionOutcome MovieConversion::WriteCopy(const std::string& path) {
  std::string temporary;
  if (const int error = CreateTemporary(path, &temporary); error != 0) {
    return FileError(error);
  }
  ConversionOutcome outcome;
  {
    io::FileLease copy(m_channels, kCopyChannel, temporary);
    outcome = WriteContent();
    if (outcome.ok()) {
      if (const int error = m_channels.Sync(kCopyChannel); error != 0) {
        outcome = FileError(error);
      }
    }
    if (const int error = copy.Close(); error != 0 && outcome.ok()) {
      outcome = FileError(error);
    }
  }
  if (outcome.ok()) {
    if (const int error = m_channels.Rename(temporary, path); error != 0) {
      outcome = FileError(error);
    }
  }
  if (!outcome.ok()) {
    static_cast<void>(m_channels.Remove(temporary));
    return outcome;
  }
  // The copy is whole under its name; a folder that cannot sync its names has still renamed it.
  static_cast<void>(m_channels.SyncFolder(std::filesystem::path(path).parent_path().string()));
  return outcome;
}

ConversionOutcome MovieConversion::WriteContent() {
  if (const int error = PlanHeader(); error != 0) {
    return FileError(error);
  }
  if (const int error = CopyHeader(); error != 0) {
    return FileError(error);
  }
  return m_present == m_kept ? CopyFrames() : RemapFrames();
}

int MovieConversion::PlanHeader() {
  m_patch = {};
  const auto patch = [this](std::int64_t offset, std::uint8_t value) {
    m_patch[static_cast<std::size_t>(offset)] = value;
  };
  patch(smv::kMaskOffset, MaskOf(m_kept));
  const std::int64_t header_size = m_controller_offset - 1;
  if (m_present == m_kept || header_size < smv::kVersionOffset + 4) {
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
  const std::int64_t header_size = m_controller_offset - 1;
  for (std::int64_t done = 0; done < header_size;) {
    const auto piece =
        static_cast<std::size_t>(std::min<std::int64_t>(header_size - done, kChunkBytes));
    m_in.assign(piece, 0);
    std::size_t got = 0;
    if (const int error = m_channels.ReadSpan(kMovieChannel, smv::PositionOf(done), m_in, &got);
        error != 0) {
      return error;
    }
    if (got < piece) {
      return io::kInputPastEnd;
    }
    for (std::size_t i = 0; i < piece; ++i) {
      const auto offset = static_cast<std::size_t>(done) + i;
      if (offset < kPatchedBytes) {
        m_in[i] = m_patch[offset].value_or(m_in[i]);
      }
    }
    if (const int error = m_channels.WriteSpan(kCopyChannel, smv::PositionOf(done), m_in);
        error != 0) {
      return error;
    }
    done += static_cast<std::int64_t>(piece);
  }
  return 0;
}

ConversionOutcome MovieConversion::CopyFrames() {
  const std::int64_t frames = m_frame_count < 0 ? 0 : std::int64_t{m_frame_count} + 1;
  const std::int64_t size = frames * smv::kControllerWordSize * CountOf(m_present);
  if (size == 0) {
    return {};
  }
  if (const int error = m_channels.CopySpan(kMovieChannel, m_controller_offset, kCopyChannel,
                                            m_controller_offset, static_cast<std::uint64_t>(size));
      error != 0) {
    return FileError(error);
  }
  return {};
}

ConversionOutcome MovieConversion::RemapFrames() {
  const auto old_count = static_cast<std::size_t>(CountOf(m_present));
  const auto new_count = static_cast<std::size_t>(CountOf(m_kept));
  // For each slot of the copy, the source slot its word comes from, or none for an added player.
  std::array<std::optional<std::size_t>, kPlayers> source_slot{};
  std::size_t old_slot = 0;
  std::size_t new_slot = 0;
  for (std::size_t player = 0; player < m_kept.size(); ++player) {
    if (m_kept[player]) {
      if (m_present[player]) {
        source_slot[new_slot] = old_slot;
      }
      ++new_slot;
    }
    old_slot += m_present[player] ? 1 : 0;
  }
  const std::size_t old_sample = smv::kControllerWordSize * old_count;
  const std::size_t new_sample = smv::kControllerWordSize * new_count;
  const std::int64_t frames = m_frame_count < 0 ? 0 : std::int64_t{m_frame_count} + 1;
  const std::int64_t chunk = std::max<std::int64_t>(
      1, static_cast<std::int64_t>(kChunkBytes / std::max<std::size_t>(old_sample, new_sample)));
  for (std::int64_t first = 0; first < frames; first += chunk) {
    const auto count = static_cast<std::size_t>(std::min(chunk, frames - first));
    m_in.assign(count * old_sample, 0);
    if (old_sample > 0) {
      std::size_t got = 0;
      const std::int64_t from = m_controller_offset + first * static_cast<std::int64_t>(old_sample);
      if (const int error = m_channels.ReadSpan(kMovieChannel, from, m_in, &got); error != 0) {
        return FileError(error);
      }
      if (got < m_in.size()) {
        return FileError(io::kInputPastEnd);
      }
    }
    m_out.assign(count * new_sample, 0);
    // Only a chunk that holds an all-ones byte pair can hold a reset or make one.
    const bool may_reset =
        old_count == 0 ? false : std::adjacent_find(m_in.begin(), m_in.end(), [](auto a, auto b) {
                                   return a == 0xFF && b == 0xFF;
                                 }) != m_in.end();
    for (std::size_t frame = 0; frame < count; ++frame) {
      const std::uint8_t* in = m_in.data() + frame * old_sample;
      std::uint8_t* out = m_out.data() + frame * new_sample;
      const bool reset =
          may_reset && std::all_of(in, in + old_sample, [](std::uint8_t b) { return b == 0xFF; });
      for (std::size_t slot = 0; slot < new_count; ++slot) {
        if (reset) {
          out[2 * slot] = out[2 * slot + 1] = 0xFF;
        } else if (source_slot[slot]) {
          out[2 * slot] = in[2 * *source_slot[slot]];
          out[2 * slot + 1] = in[2 * *source_slot[slot] + 1];
        }
      }
      if (may_reset && !reset && new_count > 0 &&
          std::all_of(out, out + new_sample, [](std::uint8_t b) { return b == 0xFF; })) {
        return {ConversionOutcome::Kind::kResetCollision, 0,
                first + static_cast<std::int64_t>(frame)};
      }
    }
    const std::int64_t to = m_controller_offset + first * static_cast<std::int64_t>(new_sample);
    if (!m_out.empty()) {
      if (const int error = m_channels.WriteSpan(kCopyChannel, to, m_out); error != 0) {
        return FileError(error);
      }
    }
  }
  return {};
}

}  // namespace padloom
