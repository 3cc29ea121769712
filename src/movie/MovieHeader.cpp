/*
 * Reads the start of a movie file into one fixed buffer, decodes the fields from it and decides
 * whether the movie can be edited. The checks run in a fixed order: signature, field presence,
 * port devices and sample count for versions with the extended header, then where the controller
 * data begins and ends. The first check that fails sets the verdict, and the header values are
 * handed back only when none does. The file's size is asked for last, since the end of the data
 * follows from the decoded fields.
 */
#include "movie/MovieHeader.h"

#include <span>

#include "grid/PlayerSet.h"
#include "io/FileError.h"
#include "movie/MovieLayout.h"
#include "movie/MovieTexts.h"
#include "movie/SmvFormat.h"

namespace padloom {
namespace {

namespace texts = movie_texts;

using Bytes = std::array<std::uint8_t, static_cast<std::size_t>(smv::kExtendedHeaderSize)>;

// Goes from the highest byte down, so bytes 34 12 00 00 give 0x1234. The caller must first know
// that the file reached offset + 3.
std::uint32_t Le32(const Bytes& bytes, std::int64_t offset) {
  std::uint32_t value = 0;
  for (std::int64_t i = 3; i >= 0; --i) {
    value = (value << 8) | bytes[static_cast<std::size_t>(offset + i)];
  }
  return value;
}

std::uint8_t Byte(const Bytes& bytes, std::int64_t offset) {
  return bytes[static_cast<std::size_t>(offset)];
}

HeaderReading ReadError(int error, bool signature_read = false) {
  HeaderReading reading;
  reading.verdict = HeaderReading::Verdict::kReadError;
  reading.error = error;
  reading.signature_read = signature_read;
  return reading;
}

// Refusals come only after the signature matched, so `signature_read` is set here without being
// asked for.
HeaderReading Refused(std::string text) {
  HeaderReading reading;
  reading.verdict = HeaderReading::Verdict::kRefused;
  reading.signature_read = true;
  reading.text = std::move(text);
  return reading;
}

bool IsOtherDevice(std::uint8_t type) {
  return type == smv::kPortMouse || type == smv::kPortSuperScope || type == smv::kPortJustifier;
}

bool IsEditableDevice(std::uint8_t type) {
  return type == smv::kPortNone || type == smv::kPortJoypad || type == smv::kPortMultitap;
}

}  // namespace

std::int64_t MovieHeader::HeaderEnd() const {
  return smv::HasExtendedHeader(version) ? smv::kExtendedHeaderSize : smv::kBaseHeaderSize;
}

bool MovieHeader::AllowUDLR() const {
  return (option & smv::kAllowUdlrBit) != 0;
}

HeaderReading ReadMovieHeader(io::FileChannels& channels, int channel) {
  Bytes bytes{};
  std::size_t got = 0;
  if (const int error = channels.ReadSpan(channel, smv::PositionOf(0), bytes, &got); error != 0) {
    return ReadError(error);
  }
  // A file shorter than the buffer is no error in itself: `got` tells how far it reached, and the
  // bytes after that are still 0 and must not be taken for fields.
  const auto holds = [got](std::int64_t end) { return got >= static_cast<std::size_t>(end); };
  if (!holds(smv::kSignatureOffset + 4) || Le32(bytes, smv::kSignatureOffset) != smv::kSignature) {
    HeaderReading reading;
    reading.verdict = HeaderReading::Verdict::kNotMovie;
    return reading;
  }
  // The fields are read as the emulator lays them out; one that the file does not reach is a read
  // past its end.
  if (!holds(smv::kDataOffsetOffset + 4)) {
    return ReadError(io::kInputPastEnd, true);
  }
  MovieHeader header;
  header.version = Le32(bytes, smv::kVersionOffset);
  // The cast keeps the bits, so a stored 0xFFFFFFFF becomes -1.
  header.FrameCount = static_cast<std::int32_t>(Le32(bytes, smv::kFrameCountOffset));
  header.mask = Byte(bytes, smv::kMaskOffset);
  header.option = Byte(bytes, smv::kOptionOffset);
  header.data_offset = Le32(bytes, smv::kDataOffsetOffset);

  if (smv::HasExtendedHeader(header.version)) {
    if (!holds(smv::kPortTypeOffset + 2)) {
      return ReadError(io::kInputPastEnd, true);
    }
    header.sample_count = Le32(bytes, smv::kSampleCountOffset);
    for (std::size_t port = 0; port < header.port_types.size(); ++port) {
      header.port_types[port] = Byte(bytes, smv::kPortTypeOffset + static_cast<std::int64_t>(port));
    }
    for (std::size_t port = 0; port < header.port_types.size(); ++port) {
      const std::uint8_t type = header.port_types[port];
      if (IsOtherDevice(type)) {
        return Refused(texts::kOtherDeviceText);
      }
      if (!IsEditableDevice(type)) {
        return Refused(texts::UnknownDeviceText(static_cast<int>(port) + 1, type));
      }
    }
    // A sample count smaller than the frame count counts as equal, as the emulator reads it.
    if (std::int64_t{header.sample_count} > std::int64_t{header.FrameCount}) {
      // Compared as 64-bit values, a negative frame count lies below even a sample count of 0, so
      // such a movie is refused here.
      return Refused(texts::kSampleCountText);
    }
  }

  if (std::int64_t{header.data_offset} < header.HeaderEnd()) {
    return Refused(texts::DataInHeaderText(header.data_offset, header.HeaderEnd()));
  }
  std::uint64_t size = 0;
  if (const int error = channels.SizeOf(channel, &size); error != 0) {
    return ReadError(error, true);
  }
  const MovieLayout layout = LayoutOf(header);
  // Data that ends exactly at the file's end passes, and so do extra bytes after it.
  if (static_cast<std::uint64_t>(layout.DataEnd()) > size) {
    return Refused(texts::DataPastEndText(header.FrameCount, layout.ControllerCount,
                                          header.data_offset, layout.DataEnd(), size));
  }
  HeaderReading reading;
  reading.header = header;
  reading.signature_read = true;
  return reading;
}

}  // namespace padloom
