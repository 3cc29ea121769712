#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "io/FileChannels.h"
#include "movie/MovieHeader.h"

namespace padloom {

// The ROM information that a recorder stores before the savestate.
struct RomInfo {
  std::uint32_t crc32 = 0;
  std::string name;  // UTF-8, without its padding
  friend bool operator==(const RomInfo&, const RomInfo&) = default;
};

// Every field of a movie's header and the metadata after it, as stored.
struct MovieProperties {
  // The most bytes of metadata read for the author's line: 2048 UTF-16 units, far more than any
  // recorder writes. A longer line is cut there.
  static constexpr std::int64_t kMetadataReadLimit = 4096;

  MovieHeader header;  // the fields the program edits by, read and checked as every command does
  std::uint32_t signature = 0;
  std::uint32_t identifier = 0;  // the time of recording: seconds since 1970-01-01 00:00:00 UTC
  std::uint32_t rerecord_count = 0;
  std::uint8_t start_flags = 0;       // how the movie starts and on which console
  std::uint8_t extra_sync_flags = 0;  // the byte after the start flags
  std::uint32_t savestate_offset = 0;
  // Versions 4 and 5: the controller IDs of each port, 0xFF for none.
  std::array<std::array<std::uint8_t, 4>, 2> port_ids{};

  // The author's line in UTF-8; none when the offsets give the metadata no place in the file
  // (the savestate offset inside the header, past the file's end or past the controller data, or
  // no room for the ROM information the sync flags announce).
  std::optional<std::string> author;
  // The bytes from the header's end to the ROM information, or to the savestate when there is
  // none: the room an author's line has in place (a UTF-16 line takes them in pairs). 0 when the
  // metadata has no place.
  std::int64_t author_space = 0;
  // The ROM information when the sync flags announce it and the file holds it.
  std::optional<RomInfo> rom;

  // True when the movie starts from power-on, false when from its savestate.
  bool StartsFromPowerOn() const;
  // True for a PAL movie, false for NTSC.
  bool IsPal() const;
  // The sync flags: the option byte.
  std::uint8_t SyncFlags() const { return header.option; }
  // True when the sync flags announce the ROM information.
  bool AnnouncesRomInfo() const;
  friend bool operator==(const MovieProperties&, const MovieProperties&) = default;
};

// Where the metadata and the ROM information lie by the header's offsets; `placed` false when
// they have no place in a file of `size` bytes.
struct MetadataPlace {
  bool placed = false;
  std::int64_t begin = 0;   // the header's end
  std::int64_t end = 0;     // the ROM information's start, or the savestate's
  std::int64_t rom_at = 0;  // 0-based offset of the ROM information; 0 when not announced
};
MetadataPlace PlaceOf(const MovieProperties& properties, std::uint64_t size);

// What reading every field of a movie's header found: 0 or the file error of a failed read.
struct PropertiesReading {
  int error = 0;
  MovieProperties properties;
  bool ok() const { return error == 0; }
};

// Reads every field of the header of the movie on `channel`, whose `header` ReadMovieHeader has
// read and checked, at most kMetadataReadLimit bytes of its metadata and the 30 bytes of its ROM
// information. A damaged offset leaves the metadata's values absent, never a failure; a header
// shorter now than it was fails with kInputPastEnd. Writes nothing.
PropertiesReading ReadMovieProperties(io::FileChannels& channels, int channel,
                                      const MovieHeader& header);

}  // namespace padloom
