#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Arithmetic on texts of decimal digits, exact for any length.
namespace padloom::decimal {

// True when `text` is one or more decimal digits.
bool IsDigits(const std::string& text);
// The sum of two digit texts, without leading zeros.
std::string Add(const std::string& a, const std::string& b);
// A digit text whose value is at least 1, less one, without leading zeros.
std::string Decrement(const std::string& digits);
// The value of a digit text, or nothing when it does not fit in 64 bits.
std::optional<std::int64_t> ValueOf(const std::string& digits);

}  // namespace padloom::decimal
