#pragma once

#include <cstdint>
#include <string>

namespace padloom {

// A number as messages and labels show it when it is not negative: its digits after one blank;
// a negative number keeps its minus sign instead.
inline std::string BlankSignedDigits(std::int64_t value) {
  std::string text = value < 0 ? "" : " ";
  text += std::to_string(value);
  return text;
}

}  // namespace padloom
