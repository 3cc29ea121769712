#include "movie/MovieConversion.h"

#include <algorithm>
#include <cstring>

#include "common/AsciiCase.h"
#include "io/FileError.h"
#include "io/FileReplacement.h"
#include "movie/PortLayout.h"
#include "movie/ResetScan.h"
#include "movie/SmvFormat.h"

namespace padloom {
namespace {

constexpr const char* kMovieExtension = ".smv";
// The frames whose words are gathered in one go: at most 20 KiB of samples each way.
constexpr std::size_t kGatherFrames = 2048;

ConversionOutcome FileError(int error) {
  return {ConversionOutcome::Kind::kFileError, error, 0};
}

bool EndsWithMovieExtension(const std::string& text) {
  const std::string extension = kMovieExtension;
  return text.size() >= extension.size() &&
         ascii::Lower(text.substr(text.size() - extension.size())) == extension;
}

// Adjacent slots of the copy whose words come from adjacent slots of the source, or that all hold
// added players: one piece of `bytes` bytes per frame, at byte `to` of the copy's sample and `from`
// of the source's (none: zeros).
struct SlotRun {
  std::size_t to = 0;
  std::optional<std::size_t> from;
  std::size_t bytes = 0;
};

struct SlotRuns {
  std::array<SlotRun, kPlayers> runs{};
  std::size_t count = 0;
};

// The runs of the copy's slots, in slot order, for a copy of the players `present` keeping `kept`.
SlotRuns RunsOf(const PlayerSet& present, const PlayerSet& kept) {
  SlotRuns runs;
  std::size_t old_slot = 0;
  std::size_t new_slot = 0;
  for (std::size_t player = 0; player < kept.size(); ++player) {
    if (kept[player]) {
      std::optional<std::size_t> from;
      if (present[player]) {
        from = smv::kControllerWordSize * old_slot;
      }
      SlotRun* last = runs.count > 0 ? &runs.runs[runs.count - 1] : nullptr;
      const bool joins = last != nullptr && last->from.has_value() == from.has_value() &&
                         (!from || *last->from + last->bytes == *from);
      if (joins) {
        last->bytes += smv::kControllerWordSize;
      } else {
        runs.runs[runs.count++] = {smv::kControllerWordSize * new_slot, from,
                                   smv::kControllerWordSize};
      }
      ++new_slot;
    }
    old_slot += present[player] ? 1 : 0;
  }
  return runs;
}

// Moves (or zeros) the piece of `run` in each of `frames` frames; kBytes is run.bytes, fixed so
// that each piece is a few plain moves.
template <std::size_t kBytes>
void GatherPieces(const SlotRun& run, const std::uint8_t* in, std::size_t in_stride,
                  std::uint8_t* out, std::size_t out_stride, std::size_t frames) {
  std::uint8_t* to = out + run.to;
  if (!run.from) {
    for (std::size_t frame = 0; frame < frames; ++frame, to += out_stride) {
      std::memset(to, 0, kBytes);
    }
    return;
  }
  const std::uint8_t* from = in + *run.from;
  for (std::size_t frame = 0; frame < frames; ++frame, to += out_stride, from += in_stride) {
    std::memcpy(to, from, kBytes);
  }
}

void GatherRun(const SlotRun& run, const std::uint8_t* in, std::size_t in_stride, std::uint8_t* out,
               std::size_t out_stride, std::size_t frames) {
  switch (run.bytes) {
    case 2:
      return GatherPieces<2>(run, in, in_stride, out, out_stride, frames);
    case 4:
      return GatherPieces<4>(run, in, in_stride, out, out_stride, frames);
    case 6:
      return GatherPieces<6>(run, in, in_stride, out, out_stride, frames);
    case 8:
      return GatherPieces<8>(run, in, in_stride, out, out_stride, frames);
    default:
      return GatherPieces<10>(run, in, in_stride, out, out_stride, frames);
  }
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
    if (const int error = m_channels.WriteSpan(kCopyChannel, smv::PositionOf(done), in);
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
  const auto old_count = static_cast<std::size_t>(CountOf(m_present));
  const auto new_count = static_cast<std::size_t>(CountOf(m_kept));
  const SlotRuns runs = RunsOf(m_present, m_kept);
  const std::size_t old_sample = smv::kControllerWordSize * old_count;
  const std::size_t new_sample = smv::kControllerWordSize * new_count;
  const std::int64_t frames = m_frames;
  const std::int64_t chunk = std::max<std::int64_t>(
      1, static_cast<std::int64_t>(kChunkBytes / std::max<std::size_t>(old_sample, new_sample)));
  // The buffer whose added slots hold zeros in every frame, if any.
  const std::uint8_t* zeroed = nullptr;
  for (std::int64_t first = 0; first < frames; first += chunk) {
    const auto count = static_cast<std::size_t>(std::min(chunk, frames - first));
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
    const std::span<std::uint8_t> out = Chunk(m_out, count * new_sample);
    // The added players' zeros stay in the buffer from one chunk to the next, unless a reset
    // covered them or the buffer is new.
    const bool zeros_in_place = out.data() == zeroed;
    // Run by run down a group of frames small enough to stay in the processor's cache: each pass
    // moves pieces of one size at two fixed strides.
    for (std::size_t group = 0; group < count; group += kGatherFrames) {
      const std::size_t frames_in_group = std::min(count - group, kGatherFrames);
      for (std::size_t run = 0; run < runs.count; ++run) {
        if (!runs.runs[run].from && zeros_in_place) {
          continue;
        }
        GatherRun(runs.runs[run], in.data() + group * old_sample, old_sample,
                  out.data() + group * new_sample, new_sample, frames_in_group);
      }
    }
    zeroed = out.data();
    // Only a chunk that holds an all-ones word can hold a reset or make one.
    if (new_count > 0 && MayHoldReset(in)) {
      for (std::size_t frame = 0; frame < count; ++frame) {
        const auto in_sample = in.subspan(frame * old_sample, old_sample);
        const auto out_sample = out.subspan(frame * new_sample, new_sample);
        if (IsResetSample(in_sample)) {
          std::fill(out_sample.begin(), out_sample.end(), 0xFF);
          zeroed = nullptr;
        } else if (IsResetSample(out_sample)) {
          return {ConversionOutcome::Kind::kResetCollision, 0,
                  first + static_cast<std::int64_t>(frame)};
        }
      }
    }
    const std::int64_t to = m_controller_offset + first * static_cast<std::int64_t>(new_sample);
    if (!out.empty()) {
      if (const int error = m_channels.WriteSpan(kCopyChannel, to, out); error != 0) {
        return FileError(error);
      }
    }
  }
  return {};
}

std::span<std::uint8_t> MovieConversion::Chunk(Buffer& buffer, std::size_t size) {
  // Not filled: every byte of a chunk is read or written before it is used. It never shrinks.
  if (buffer.size < size) {
    buffer.bytes = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    buffer.size = size;
  }
  return {buffer.bytes.get(), size};
}

}  // namespace padloom
