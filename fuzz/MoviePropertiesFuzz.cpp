// Reads the input as a movie file and, when its header opens, every field of its header and its
// metadata, as padloom-cli info does. Whatever the offsets say, the reading stays inside the file
// and the values are held against what the bytes say: the metadata's place, the author's line as
// well-formed UTF-8 without its padding, the ROM information where the sync flags announce it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "FuzzCheck.h"
#include "io/FileChannels.h"
#include "movie/HeaderText.h"
#include "movie/MovieHeader.h"
#include "movie/MovieProperties.h"
#include "support/MemoryFileSystem.h"

namespace padloom::fuzz {
namespace {

constexpr int kChannel = 1;
constexpr const char* kPath = "/movie.smv";

// The span is indexed unchecked, so at + 3 must lie inside it; Check calls this only once the
// header has been read. Each byte is widened to an unsigned 32-bit value before its shift, so a
// high top byte never passes through a sign bit.
std::uint32_t Le32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// True when `text` is UTF-8 of scalar values only: no surrogate, nothing past U+10FFFF, no
// overlong form and no NUL.
bool IsCleanUtf8(const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // Length 0 marks a byte that can't begin a character: a continuation byte (0x80 to 0xBF), 0xC0
    // and 0xC1, which could only begin overlong forms, and 0xF5 upward, which would pass U+10FFFF.
    const std::size_t length = lead < 0x80   ? 1
                               : lead < 0xC2 ? 0
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF5 ? 4
                                             : 0;
    // The length is held against the text's end before the loop below reads the continuation
    // bytes.
    if (length == 0 || at + length > text.size() || lead == 0) {
      return false;
    }
    // The shifted mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for two, three or four
    // bytes. E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(text[at + i]);
      if ((next & 0xC0) != 0x80) {
        return false;
      }
      value = (value << 6) | (next & 0x3F);
    }
    // Indexed by length, the smallest value that needs that many bytes. E0 80 80 decodes to 0 and
    // fails against 0x800; ED A0 80 gives the surrogate 0xD800, and F4 90 80 80 gives 0x110000.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < least[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
      return false;
    }
    at += length;
  }
  return true;
}

void Check(std::span<const std::uint8_t> file) {
  testing::MemoryFileSystem files;
  Require(files.WriteFile(kPath, file) == 0, "the movie can be written");
  io::FileChannels channels(files);
  Require(channels.OpenForReading(kChannel, kPath) == 0, "the movie opens");
  const HeaderReading header = ReadMovieHeader(channels, kChannel);
  // A refused header ends the run here, because the checks below index the header's 32 bytes
  // directly.
  if (!header.ok()) {
    return;
  }
  const PropertiesReading reading = ReadMovieProperties(channels, kChannel, header.header);
  Require(reading.ok(), "a file in memory reads without failure");
  const MovieProperties& properties = reading.properties;
  Require(properties.header == header.header, "the header is the one that was read");

  const std::uint32_t version = Le32(file, 4);
  const std::int64_t header_end = version == 4 || version == 5 ? 64 : 32;
  const std::uint32_t savestate = Le32(file, 24);
  const std::uint32_t data_offset = Le32(file, 28);
  const bool announced = (file[23] & 0x40) != 0;
  Require(properties.identifier == Le32(file, 8), "the identifier is the header's");
  Require(properties.rerecord_count == Le32(file, 12), "the rerecord count is the header's");
  Require(properties.start_flags == file[21] && properties.SyncFlags() == file[23],
          "the flags are the header's");
  Require(properties.savestate_offset == savestate, "the savestate offset is the header's");

  // Signed 64-bit arithmetic lets a small offset go negative instead of wrapping: an announced
  // savestate at 20 gives -10, which is not placed. In a version 1 movie with ROM information, 112
  // gives 82 and a space of 50.
  const std::int64_t metadata_end = std::int64_t{savestate} - (announced ? 30 : 0);
  // Equality is allowed on all three sides, so metadata of no length still counts as placed and
  // has an author.
  const bool placed =
      metadata_end >= header_end && savestate <= file.size() && savestate <= data_offset;
  Require(properties.author.has_value() == placed, "an author exactly when the metadata is placed");
  Require(properties.author_space == (placed ? metadata_end - header_end : 0),
          "the space runs from the header's end to the ROM information or the savestate");
  Require(properties.rom.has_value() == (placed && announced),
          "ROM information exactly where it is announced and placed");
  if (properties.author) {
    const std::string& author = *properties.author;
    Require(IsCleanUtf8(author), "the author's line is clean UTF-8");
    Require(author.empty() || author.back() != ' ', "no trailing blank");
    // A 16-bit unit becomes at most three bytes, and a surrogate pair makes four from two units. A
    // space of 50, if within the limit, allows 25 units and 75 bytes.
    const std::int64_t read =
        std::min(properties.author_space, MovieProperties::kMetadataReadLimit);
    Require(static_cast<std::int64_t>(author.size()) <= read / 2 * 3,
            "at most three bytes of UTF-8 for each unit read");
  }
  if (properties.rom) {
    // The 30 bytes before the savestate are three of padding, four of CRC32 and 23 of name, so
    // this read ends before the savestate and inside the file.
    Require(properties.rom->crc32 == Le32(file, static_cast<std::size_t>(metadata_end) + 3),
            "the CRC32 follows three bytes of padding");
    Require(IsCleanUtf8(properties.rom->name), "the ROM's name is clean UTF-8");
    Require(properties.rom->name.size() <= 23 * 3, "at most three bytes for each byte of name");
  }
  Require(UtcTimeText(properties.identifier).size() == 20, "the recording time is a full date");
  Require(channels.Close(kChannel) == 0, "the movie closes");
}

}  // namespace
}  // namespace padloom::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  padloom::fuzz::Check(std::span<const std::uint8_t>(data, size));
  return 0;
}
