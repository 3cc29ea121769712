/*
 * Turns raw header values into UTF-8 text: the author's UTF-16 line, the ROM name's bytes and a
 * time in seconds. The two text readers stop at the first zero, put U+FFFD for what they cannot
 * represent and drop trailing spaces.
 */
#include "movie/HeaderText.h"

#include <chrono>
#include <cstdio>

namespace padloom {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

void TrimTrailingBlanks(std::string& text) {
  const std::size_t end = text.find_last_not_of(' ');
  // With nothing but spaces there is no last character to keep, and the whole text is erased.
  text.erase(end == std::string::npos ? 0 : end + 1);
}

}  // namespace

// The range of the code point sets the length: U+FFFD takes three bytes, EF BF BD. Surrogates are
// not checked for here, so callers must replace them first, as AuthorText does.
void AppendUtf8(std::string& text, char32_t code_point) {
  const auto byte = [&text](char32_t value) { text.push_back(static_cast<char>(value)); };
  if (code_point < 0x80) {
    byte(code_point);
  } else if (code_point < 0x800) {
    byte(0xC0 | (code_point >> 6));
    byte(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    byte(0xE0 | (code_point >> 12));
    byte(0x80 | ((code_point >> 6) & 0x3F));
    byte(0x80 | (code_point & 0x3F));
  } else {
    byte(0xF0 | (code_point >> 18));
    byte(0x80 | ((code_point >> 12) & 0x3F));
    byte(0x80 | ((code_point >> 6) & 0x3F));
    byte(0x80 | (code_point & 0x3F));
  }
}

std::string AuthorText(std::span<const std::uint8_t> metadata) {
  std::string text;
  // Rounds down, so an odd last byte is ignored.
  const std::size_t units = metadata.size() / 2;
  const auto unit_at = [&metadata](std::size_t index) {
    return static_cast<char32_t>(metadata[2 * index] | (metadata[2 * index + 1] << 8));
  };
  for (std::size_t index = 0; index < units; ++index) {
    const char32_t unit = unit_at(index);
    if (unit == 0) {
      break;
    }
    // A pair becomes one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The index
    // is tested before the next unit is read.
    if (IsHighSurrogate(unit) && index + 1 < units && IsLowSurrogate(unit_at(index + 1))) {
      const char32_t low = unit_at(++index);
      AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      // A surrogate without its partner has no valid UTF-8 form.
      AppendUtf8(text, kReplacement);
    } else {
      AppendUtf8(text, unit);
    }
  }
  TrimTrailingBlanks(text);
  return text;
}

std::string RomNameText(std::span<const std::uint8_t> name) {
  std::string text;
  for (const std::uint8_t byte : name) {
    if (byte == 0) {
      break;
    }
    if (byte >= 0x20 && byte < 0x7F) {
      text.push_back(static_cast<char>(byte));
    } else if (byte >= 0xA1 && byte <= 0xDF) {
      // Half-width katakana and their marks, U+FF61 onwards in the same order.
      AppendUtf8(text, 0xFF61 + (char32_t{byte} - 0xA1));
    } else {
      AppendUtf8(text, kReplacement);
    }
  }
  TrimTrailingBlanks(text);
  return text;
}

std::string UtcTimeText(std::uint32_t seconds) {
  using namespace std::chrono;
  const sys_seconds time{std::chrono::seconds{seconds}};
  // Rounding down to midnight leaves a remainder below 24 hours for the clock. Zero seconds gives
  // "1970-01-01T00:00:00Z".
  const sys_days day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss<std::chrono::seconds> clock{time - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text;
}

}  // namespace padloom
