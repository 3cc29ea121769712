#pragma once

#include <cstdint>
#include <string>

#include "support/TempDir.h"

namespace padloom::testing {

// The UTF-16LE bytes of `text`, as a movie's metadata holds it.
inline Bytes Utf16(const std::u16string& text) {
  Bytes bytes;
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return bytes;
}

}  // namespace padloom::testing
