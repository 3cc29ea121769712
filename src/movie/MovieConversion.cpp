#include "movie/MovieConversion.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "common/AsciiCase.h"
#include "io/FileError.h"
#include "io/FileReplacement.h"
#include "movie/PortLayout.h"
#include "movie/ResetScan.h"
#include "movie/SampleRemap.h"
#include "movie/SmvFormat.h"

namespace padloom {
namespace {

constexpr const char* kMovieExtension = ".smv";
// The bytes of a line of the processor's cache.
constexpr std::size_t kCacheLine = 64;

// What a copy of a source without players writes again and again. Never written, so its pages are
// the system's one page of zeros, never allocated or filled for a conversion.
alignas(kCacheLine) const std::uint8_t kZeroChunk[MovieConversion::kChunkBytes] = {};

// True when the 16-bit word at `bytes` is 0xFFFF.
bool IsAllOnesWord(const std::uint8_t* bytes) {
  std::uint16_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word == 0xFFFF;
}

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

bool CanConvert(const PlayerSet& present, const PlayerSet& kept) {
  return CountOf(kept) > 0 && kept != present;
}

MovieConversion::MovieConversion(io::FileChannels& channels, int source_channel,
                                 const MovieLayout& layout, const PlayerSet& kept)
    : m_channels(channels),
      m_source(source_channel),
      m_present(layout.players),
      m_kept(kept),
      m_frames(layout.Frames()),
      m_frame_count(layout.FrameCount),
      m_controller_offset(layout.ControllerOffset) {}

ConversionOutcome Convert(const Movie& movie, const PlayerSet& kept, const std::string& target) {
  return MovieConversion(movie.channels(), movie.channel(), movie.layout(), kept).WriteCopy(target);
}

ConversionOutcome MovieConversion::WriteCopy(const std::string& path) {
  bool may_replace = false;
  if (const int error = io::MayReplace(m_channels, path, &may_replace); error != 0) {
    return FileError(error);
  }
  if (!may_replace) {
    return {ConversionOutcome::Kind::kTargetNotFile, 0, 0};
  }
  io::FileReplacement copy(m_channels, kCopyChannel, path);
  if (const int error = copy.Begin(); error != 0) {
    return FileError(error);
  }
  ConversionOutcome outcome = WriteContent();
  if (outcome.ok()) {
    if (const int error = copy.Commit(); error != 0) {
      outcome = FileError(error);
    }
  }
  // Uncommitted, the copy is discarded as `copy` ends.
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
  const io::ReadResult version = m_channels.Read32(m_source, smv::PositionOf(smv::kVersionOffset));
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
    const std::span<std::uint8_t> in = Chunk(m_in, piece);
    std::size_t got = 0;
    if (const int error = m_channels.ReadSpan(m_source, smv::PositionOf(done), in, &got);
        error != 0) {
      return error;
    }
    if (got < piece) {
      return io::kInputPastEnd;
    }
    for (std::size_t i = 0; i < piece; ++i) {
      const auto offset = static_cast<std::size_t>(done) + i;
      if (offset < kPatchedBytes) {
        in[i] = m_patch[offset].value_or(in[i]);
      }
    }
    if (const int error = m_channels.WriteThrough(kCopyChannel, smv::PositionOf(done), in);
        error != 0) {
      return error;
    }
    done += static_cast<std::int64_t>(piece);
  }
  return 0;
}

ConversionOutcome MovieConversion::CopyFrames() {
  const std::int64_t size = m_frames * smv::kControllerWordSize * CountOf(m_present);
  if (size == 0) {
    return {};
  }
  if (const int error = m_channels.CopySpan(m_source, m_controller_offset, kCopyChannel,
                                            m_controller_offset, static_cast<std::uint64_t>(size));
      error != 0) {
    return FileError(error);
  }
  return {};
}

ConversionOutcome MovieConversion::RemapFrames() {
  const SampleRemap remap(m_present, m_kept);
  const std::size_t old_sample = remap.InSample();
  const std::size_t new_sample = remap.OutSample();
  const std::int64_t chunk = std::max<std::int64_t>(
      1, static_cast<std::int64_t>(kChunkBytes / std::max(old_sample, new_sample)));
  const std::int64_t batch = chunk * static_cast<std::int64_t>(kChunksPerWrite);
  if (old_sample == 0) {
    return WriteZeroFrames(chunk, new_sample);
  }
  for (std::int64_t first = 0; first < m_frames; first += batch) {
    const auto count = static_cast<std::size_t>(std::min(batch, m_frames - first));
    const std::span<std::uint8_t> out = Chunk(m_out, count * new_sample);
    for (std::size_t part = 0; part < count; part += static_cast<std::size_t>(chunk)) {
      const std::size_t part_frames = std::min(static_cast<std::size_t>(chunk), count - part);
      if (const ConversionOutcome outcome =
              RemapChunk(remap, first + static_cast<std::int64_t>(part), part_frames,
                         out.subspan(part * new_sample, part_frames * new_sample));
          !outcome.ok()) {
        return outcome;
      }
    }
    const std::int64_t to = m_controller_offset + first * static_cast<std::int64_t>(new_sample);
    // Straight to the file, however short: the channel's block would only copy it once more.
    if (!out.empty()) {
      if (const int error = m_channels.WriteThrough(kCopyChannel, to, out); error != 0) {
        return FileError(error);
      }
    }
  }
  return {};
}

ConversionOutcome MovieConversion::RemapChunk(const SampleRemap& remap, std::int64_t first,
                                              std::size_t count, std::span<std::uint8_t> out) {
  const std::size_t old_sample = remap.InSample();
  const std::size_t new_sample = remap.OutSample();
  const std::span<std::uint8_t> in = Chunk(m_in, count * old_sample);
  if (old_sample > 0) {
    std::size_t got = 0;
    const std::int64_t from = m_controller_offset + first * static_cast<std::int64_t>(old_sample);
    if (const int error = m_channels.ReadSpan(m_source, from, in, &got); error != 0) {
      return FileError(error);
    }
    if (got < in.size()) {
      return FileError(io::kInputPastEnd);
    }
  }
  // Only a chunk that holds an all-ones word can hold a reset or make one (and then the source has
  // words): such a chunk is looked at again frame by frame, first by a sample's first word, which
  // is all ones in a reset and in a sample that became one.
  if (!remap.Apply(in, out, count) || new_sample == 0) {
    return {};
  }
  for (std::size_t frame = 0; frame < count; ++frame) {
    const std::size_t in_at = frame * old_sample;
    const std::size_t out_at = frame * new_sample;
    if (!IsAllOnesWord(in.data() + in_at) && !IsAllOnesWord(out.data() + out_at)) {
      continue;
    }
    const auto out_sample = out.subspan(out_at, new_sample);
    if (IsResetSample(in.subspan(in_at, old_sample))) {
      std::fill(out_sample.begin(), out_sample.end(), 0xFF);
    } else if (IsResetSample(out_sample)) {
      return {ConversionOutcome::Kind::kResetCollision, 0,
              first + static_cast<std::int64_t>(frame)};
    }
  }
  return {};
}

ConversionOutcome MovieConversion::WriteZeroFrames(std::int64_t chunk, std::size_t sample) {
  // A source of no players: every word of the copy is an added player's 0, written from one
  // chunk of zeros again and again.
  const std::span<const std::uint8_t> zeros(kZeroChunk);
  for (std::int64_t first = 0; first < m_frames; first += chunk) {
    const auto count = static_cast<std::size_t>(std::min(chunk, m_frames - first));
    const std::int64_t to = m_controller_offset + first * static_cast<std::int64_t>(sample);
    if (const int error = m_channels.WriteThrough(kCopyChannel, to, zeros.first(count * sample));
        error != 0) {
      return FileError(error);
    }
  }
  return {};
}

std::span<std::uint8_t> MovieConversion::Chunk(Buffer& buffer, std::size_t size) {
  // Not filled: every byte of a chunk is read or written before it is used. It never shrinks. It
  // starts on a cache line, where the system copies what it reads fastest.
  if (buffer.size < size) {
    std::size_t space = size + kCacheLine - 1;
    buffer.bytes = std::make_unique_for_overwrite<std::uint8_t[]>(space);
    void* start = buffer.bytes.get();
    buffer.start = static_cast<std::uint8_t*>(std::align(kCacheLine, size, start, space));
    buffer.size = size;
  }
  return {buffer.start, size};
}

}  // namespace padloom
