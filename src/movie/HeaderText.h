#pragma once

#include <cstdint>
#include <span>
#include <string>

// The texts that a movie's header and metadata hold, turned into UTF-8.
namespace padloom {

// The author's line from the metadata's bytes: UTF-16LE up to the first NUL or the last whole
// unit (an odd last byte is no unit), without its trailing blanks. A surrogate without its other
// half becomes U+FFFD.
std::string AuthorText(std::span<const std::uint8_t> metadata);

// The ROM's name from the bytes of the ROM information: up to the first NUL, without trailing
// blanks, read as the ROM's header holds it (JIS X 0201: ASCII and half-width katakana). A byte
// that is no character there (a control, 0x80 to 0xA0, 0xE0 and up) becomes U+FFFD.
std::string RomNameText(std::span<const std::uint8_t> name);

// `seconds` after 1970-01-01 00:00:00 UTC in ISO 8601, as "2009-04-01T12:34:56Z".
std::string UtcTimeText(std::uint32_t seconds);

// Appends the UTF-8 bytes of `code_point` (at most U+10FFFF, no surrogate) to `text`.
void AppendUtf8(std::string& text, char32_t code_point);

}  // namespace padloom
