#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace padloom::cli {

// The text of controller word `word`: its twelve buttons in the grid's column order, each the
// grid's letter where pressed and a blank where not; then, only when bits that no button has are
// set, a blank and those bits in brackets ("0", "1", "2" as the grid names them, "*" for bit 0).
std::string WordText(std::uint16_t word);

// The line of `frame`, whose sample of `controllers` little-endian words the file holds as
// `sample`: the frame number right-aligned in ten characters, then for each word two blanks and
// its text padded to 19 characters; "reset" instead of the words when every byte is 0xFF, and
// "missing" when `sample` is shorter than a sample. Trailing blanks are cut.
std::string FrameLine(std::int64_t frame, std::span<const std::uint8_t> sample, int controllers);

}  // namespace padloom::cli
