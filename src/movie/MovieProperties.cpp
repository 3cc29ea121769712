/*
 * Reads the header fields that MovieHeader leaves out, then the author's line and the ROM
 * information. ReadMovieProperties decodes the header bytes first, because PlaceOf needs the
 * savestate offset and the sync flags to locate the rest. A failed read ends the reading with its
 * error, while offsets that give the metadata no place end it early without one.
 */
#include "movie/MovieProperties.h"

#include <algorithm>
#include <span>
#include <vector>

#include "io/FileError.h"
#include "movie/HeaderText.h"
#include "movie/SmvFormat.h"

namespace padloom {
namespace {

// Goes from the highest byte down, so the result doesn't depend on the host's byte order: 01 02 00
// 00 gives 0x201. The caller must ensure that four bytes lie at `offset`.
std::uint32_t Le32(std::span<const std::uint8_t> bytes, std::int64_t offset) {
  std::uint32_t value = 0;
  for (std::int64_t i = 3; i >= 0; --i) {
    value = (value << 8) | bytes[static_cast<std::size_t>(offset + i)];
  }
  return value;
}

std::uint8_t Byte(std::span<const std::uint8_t> bytes, std::int64_t offset) {
  return bytes[static_cast<std::size_t>(offset)];
}

// Takes the fields of the header's `bytes` that MovieHeader does not hold.
void TakeOtherFields(std::span<const std::uint8_t> bytes, MovieProperties& properties) {
  properties.signature = Le32(bytes, smv::kSignatureOffset);
  properties.identifier = Le32(bytes, smv::kRecordTimeOffset);
  properties.rerecord_count = Le32(bytes, smv::kRerecordOffset);
  properties.start_flags = Byte(bytes, smv::kStartFlagsOffset);
  properties.extra_sync_flags = Byte(bytes, smv::kReservedOffset);
  properties.savestate_offset = Le32(bytes, smv::kSavestateOffsetOffset);
  // Other versions leave `port_ids` at zero.
  if (smv::HasExtendedHeader(properties.header.version)) {
    for (std::size_t port = 0; port < properties.port_ids.size(); ++port) {
      for (std::size_t id = 0; id < properties.port_ids[port].size(); ++id) {
        properties.port_ids[port][id] =
            Byte(bytes, smv::kPortIdsOffset + smv::kPortIdCount * static_cast<std::int64_t>(port) +
                            static_cast<std::int64_t>(id));
      }
    }
  }
}

// The high byte comes second in little-endian UTF-16, so the bytes 3D D8 (unit 0xD83D) match.
bool IsHighSurrogateAt(std::span<const std::uint8_t> bytes, std::size_t at) {
  return at + 1 < bytes.size() && bytes[at + 1] >= 0xD8 && bytes[at + 1] <= 0xDB;
}

}  // namespace

bool MovieProperties::StartsFromPowerOn() const {
  return (start_flags & smv::kStartsFromReset) != 0;
}

bool MovieProperties::IsPal() const {
  return (start_flags & smv::kPalBit) != 0;
}

bool MovieProperties::AnnouncesRomInfo() const {
  return (SyncFlags() & smv::kHasRomInfoBit) != 0;
}

MetadataPlace PlaceOf(const MovieProperties& properties, std::uint64_t size) {
  MetadataPlace place;
  place.begin = properties.header.HeaderEnd();
  // Signed and 64 bits wide, so that an offset of 10 less 30 bytes of ROM information gives -20
  // and fails the check below instead of wrapping to a huge value.
  const std::int64_t savestate = properties.savestate_offset;
  const std::int64_t rom = properties.AnnouncesRomInfo() ? smv::kRomInfoSize : 0;
  // The savestate lies between the metadata and the controller data, all inside the file.
  if (savestate - rom < place.begin || static_cast<std::uint64_t>(savestate) > size ||
      savestate > std::int64_t{properties.header.data_offset}) {
    return place;
  }
  place.placed = true;
  // With the header ending at 64, a savestate at 200 and ROM information announced, the metadata
  // is 64 to 170 and the ROM information starts at 170.
  place.end = savestate - rom;
  place.rom_at = rom != 0 ? place.end : 0;
  return place;
}

PropertiesReading ReadMovieProperties(io::FileChannels& channels, int channel,
                                      const MovieHeader& header) {
  PropertiesReading reading;
  MovieProperties& properties = reading.properties;
  properties.header = header;

  // Sized for the longer header whatever the version; a short read is fine as long as it reaches
  // HeaderEnd().
  std::array<std::uint8_t, static_cast<std::size_t>(smv::kExtendedHeaderSize)> bytes{};
  std::size_t got = 0;
  if (const int error = channels.ReadSpan(channel, smv::PositionOf(0), bytes, &got); error != 0) {
    reading.error = error;
    return reading;
  }
  // The header was whole a moment ago: a shorter one now is a file cut meanwhile.
  if (static_cast<std::int64_t>(got) < properties.header.HeaderEnd()) {
    reading.error = io::kInputPastEnd;
    return reading;
  }
  // Must come before PlaceOf, which reads `savestate_offset`.
  TakeOtherFields(bytes, properties);

  std::uint64_t size = 0;
  if (const int error = channels.SizeOf(channel, &size); error != 0) {
    reading.error = error;
    return reading;
  }
  const MetadataPlace place = PlaceOf(properties, size);
  // Still ok(): the header's fields are filled in, and `author` and `rom` stay absent.
  if (!place.placed) {
    return reading;
  }
  // The whole room, even when the read below is capped: 5000 bytes of space are reported as 5000
  // though 4096 are read.
  properties.author_space = place.end - place.begin;
  std::vector<std::uint8_t> metadata(static_cast<std::size_t>(
      std::min(properties.author_space, MovieProperties::kMetadataReadLimit)));
  if (const int error = channels.ReadSpan(channel, smv::PositionOf(place.begin), metadata, &got);
      error != 0) {
    reading.error = error;
    return reading;
  }
  // Fewer bytes may come if the file was cut after its size was taken; the author's line is then
  // made from those that did.
  metadata.resize(got);
  // A line cut at the limit in the middle of a surrogate pair ends before the pair.
  if (properties.author_space > MovieProperties::kMetadataReadLimit && metadata.size() >= 2 &&
      metadata.size() % 2 == 0 && IsHighSurrogateAt(metadata, metadata.size() - 2)) {
    // A full read of 4096 bytes becomes 4094, dropping the half whose partner lies past the limit.
    metadata.resize(metadata.size() - 2);
  }
  properties.author = AuthorText(metadata);

  if (place.rom_at != 0) {
    std::array<std::uint8_t, static_cast<std::size_t>(smv::kRomInfoSize)> rom{};
    if (const int error = channels.ReadSpan(channel, smv::PositionOf(place.rom_at), rom, &got);
        error != 0) {
      reading.error = error;
      return reading;
    }
    // PlaceOf found room for all of it, so a short read means that the file shrank since; `rom`
    // then stays absent and the reading is still ok().
    if (got == rom.size()) {
      properties.rom = RomInfo{Le32(rom, smv::kRomCrcOffset),
                               RomNameText(std::span<const std::uint8_t>(rom).subspan(
                                   static_cast<std::size_t>(smv::kRomNameOffset)))};
    }
  }
  return reading;
}

}  // namespace padloom
