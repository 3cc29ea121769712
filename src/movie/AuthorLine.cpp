/*
 * Checks a typed author's line and lays out the bytes that store it in a movie's metadata.
 * ParseAuthorLine decodes the UTF-8 one code point at a time, stops at the first it must refuse
 * and gathers the rest as UTF-16 units. AuthorBytesFor weighs those units against the room the
 * metadata has and chooses between writing in place and new metadata. PaddedLine makes the bytes
 * either way.
 */
#include "movie/AuthorLine.h"

#include <algorithm>
#include <optional>

#include "movie/HeaderEditTexts.h"
#include "movie/MovieProperties.h"
#include "movie/SmvFormat.h"

namespace padloom {
namespace {

namespace texts = header_texts;

constexpr auto kUnit = static_cast<std::size_t>(smv::kAuthorUnitSize);
constexpr auto kPadded = static_cast<std::size_t>(smv::kAuthorPaddedUnits);

bool IsControl(char32_t code_point) {
  return code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F);
}

// The code point that the UTF-8 sequence at `at` begins, moving `at` past it; none when the bytes
// there are no well-formed sequence (overlong forms, surrogates and values past U+10FFFF are not).
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t* at) {
  const auto byte = [&text](std::size_t index) { return static_cast<unsigned char>(text[index]); };
  const unsigned char lead = byte(*at);
  std::size_t length = 0;
  char32_t value = 0;
  char32_t least = 0;
  if (lead < 0x80) {
    ++*at;
    return lead;
  }
  // C0 and C1 could only begin overlong forms, so they fall through to the refusal, as do stray
  // continuation bytes and leads from F5 up.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
    least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    least = 0x10000;
  } else {
    return std::nullopt;
  }
  if (*at + length > text.size()) {
    return std::nullopt;
  }
  for (std::size_t next = 1; next < length; ++next) {
    if ((byte(*at + next) & 0xC0) != 0x80) {
      return std::nullopt;
    }
    value = (value << 6) | (byte(*at + next) & 0x3F);
  }
  // `least` catches overlong forms the lead byte lets through: E0 80 80 decodes to 0, below the
  // 0x800 that three bytes must reach.
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return std::nullopt;
  }
  *at += length;
  return value;
}

void AppendUtf16(std::u16string& units, char32_t code_point) {
  if (code_point < 0x10000) {
    units.push_back(static_cast<char16_t>(code_point));
    return;
  }
  // U+1F600 leaves 0xF600 here, whose upper ten bits give 0xD83D and lower ten 0xDE00.
  const char32_t above = code_point - 0x10000;
  units.push_back(static_cast<char16_t>(0xD800 + (above >> 10)));
  units.push_back(static_cast<char16_t>(0xDC00 + (above & 0x3FF)));
}

void PutUnit(std::vector<std::uint8_t>& bytes, char16_t unit) {
  bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
}

// True when the metadata's bytes `present` hold a NUL unit: the line stored there ends with one.
bool EndsWithNul(std::span<const std::uint8_t> present) {
  // Steps by whole units, so two zero bytes that straddle units, as in 41 00 00 42, are no NUL,
  // and an odd last byte is not looked at.
  for (std::size_t at = 0; at + 1 < present.size(); at += kUnit) {
    if (present[at] == 0 && present[at + 1] == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

AuthorLine ParseAuthorLine(std::string_view utf8) {
  AuthorLine line;
  std::size_t characters = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::optional<char32_t> code_point = NextCodePoint(utf8, &at);
    if (!code_point) {
      line.problem = texts::kNotUtf8Text;
      line.units.clear();
      return line;
    }
    ++characters;
    if (IsControl(*code_point)) {
      line.problem = texts::ControlCharacterText(*code_point, characters);
      line.units.clear();
      return line;
    }
    AppendUtf16(line.units, *code_point);
  }
  // "Ann" with two blanks after it has 5 units and `kept` 2, so 2 blanks go. A line that is empty
  // or all blanks gives npos, and everything in it counts as blank.
  const std::size_t kept = line.units.find_last_not_of(smv::kAuthorPadding);
  const std::size_t blanks = line.units.size() - (kept == std::u16string::npos ? 0 : kept + 1);
  line.units.resize(line.units.size() - blanks);
  // A blank is one unit and one character, so the same count comes off both. The limit is checked
  // only now, so trailing blanks never make a line too long.
  characters -= blanks;
  if (characters > kMaxAuthorCharacters) {
    line.problem = texts::TooLongText(characters, kMaxAuthorCharacters);
    line.units.clear();
  }
  return line;
}

std::vector<std::uint8_t> PaddedLine(const std::u16string& units, std::size_t padded) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kUnit * std::max(units.size(), padded));
  for (const char16_t unit : units) {
    PutUnit(bytes, unit);
  }
  for (std::size_t at = units.size(); at < padded; ++at) {
    PutUnit(bytes, smv::kAuthorPadding);
  }
  return bytes;
}

AuthorBytes AuthorBytesFor(const std::u16string& units, std::span<const std::uint8_t> present,
                           std::int64_t space) {
  AuthorBytes stored;
  // A negative space counts as no room, and the division drops an odd last byte: 65 bytes hold 32
  // units.
  const std::size_t room = static_cast<std::size_t>(std::max<std::int64_t>(space, 0)) / kUnit;
  if (units.size() > room) {
    stored.in_place = false;
    stored.bytes = PaddedLine(units, kPadded);
    return stored;
  }
  // Ten units are padded to 32 in a room of 50, but only to 20 in a room of 20.
  const std::size_t padded = std::min(room, std::max(units.size(), kPadded));
  const bool beyond_read = space > MovieProperties::kMetadataReadLimit;
  // `padded < room` ensures a unit is left for the NUL. Past the read limit `present` is only the
  // start of the space, so the NUL is written whatever it shows.
  if (padded < room && (beyond_read || EndsWithNul(present))) {
    stored.bytes = PaddedLine(units, padded);
    PutUnit(stored.bytes, u'\0');
    return stored;
  }
  stored.bytes = PaddedLine(units, room);
  return stored;
}

}  // namespace padloom
