#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "io/FileChannels.h"
#include "io/FileSystem.h"

namespace padloom {

// The header values of a movie that the program uses, as stored; what they imply about where the
// input lies is the movie's layout (MovieLayout).
struct MovieHeader {
  std::uint32_t version = 0;
  std::int32_t FrameCount = 0;               // the header's frame count, a signed 32-bit value
  std::uint8_t mask = 0;                     // the controller mask, a player mask
  std::uint8_t option = 0;                   // the option byte as read or last written
  std::uint32_t data_offset = 0;             // 0-based offset of the controller data, as stored
  std::uint32_t sample_count = 0;            // versions 4 and 5: the input samples stored
  std::array<std::uint8_t, 2> port_types{};  // versions 4 and 5: the device of each port

  // Bit 2 of the option byte: Left+Right and Up+Down may be held together.
  bool AllowUDLR() const;
  // The 0-based offset where the header's fields end: controller data may not begin before it.
  std::int64_t HeaderEnd() const;
  friend bool operator==(const MovieHeader&, const MovieHeader&) = default;
};

// What reading a movie's header found.
struct HeaderReading {
  enum class Verdict {
    kUsable,     // the header is read and the movie can be edited
    kReadError,  // a read failed with `error`
    kNotMovie,   // the signature is missing
    kRefused,    // the movie cannot be edited; `text` says why
  };
  Verdict verdict = Verdict::kUsable;
  int error = 0;
  bool signature_read = false;  // the signature was read and is right
  std::string text;
  MovieHeader header;
  bool ok() const { return verdict == Verdict::kUsable; }
};

// Reads and checks the header of the movie on `channel`: the signature, every field the program
// uses, the devices of the ports, and that the controller data lies between the end of the header
// and the end of the file. Writes nothing.
HeaderReading ReadMovieHeader(io::FileChannels& channels, int channel);

}  // namespace padloom
