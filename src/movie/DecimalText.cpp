/*
 * Works on the characters themselves, digit by digit from the right, so length costs no precision;
 * only ValueOf goes over to a machine integer. Add and Decrement both finish through
 * WithoutLeadingZeros. The arithmetic expects digits only, which IsDigits can establish
 * beforehand.
 */
#include "movie/DecimalText.h"

#include <algorithm>
#include <limits>

namespace padloom::decimal {
namespace {

std::string WithoutLeadingZeros(std::string digits) {
  const std::size_t first = digits.find_first_not_of('0');
  // All zeros, or no characters at all, come out as a single 0.
  if (first == std::string::npos) {
    return "0";
  }
  return digits.substr(first);
}

}  // namespace

bool IsDigits(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Add(const std::string& a, const std::string& b) {
  std::string sum;
  int carry = 0;
  auto left = a.rbegin();
  auto right = b.rbegin();
  // A carry left over keeps the loop going past both texts: 99 + 1 pushes 0, 0 and 1, reversed to
  // 100.
  while (left != a.rend() || right != b.rend() || carry != 0) {
    int digit = carry;
    if (left != a.rend()) {
      digit += *left++ - '0';
    }
    if (right != b.rend()) {
      digit += *right++ - '0';
    }
    sum.push_back(static_cast<char>('0' + digit % 10));
    carry = digit / 10;
  }
  std::reverse(sum.begin(), sum.end());
  return WithoutLeadingZeros(sum);
}

std::string Decrement(const std::string& digits) {
  std::string result = digits;
  // Each 0 turns to 9 and borrows from its left until a higher digit pays: 1000 becomes 0999, then
  // 999.
  for (auto it = result.rbegin(); it != result.rend(); ++it) {
    if (*it != '0') {
      --*it;
      break;
    }
    *it = '9';
  }
  return WithoutLeadingZeros(result);
}

std::optional<std::int64_t> ValueOf(const std::string& digits) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  for (char c : digits) {
    const int digit = c - '0';
    // Tested before multiplying, since signed overflow is undefined: after 922337203685477580 a
    // digit 7 still fits and an 8 does not.
    if (value > (kMax - digit) / 10) {
      return std::nullopt;
    }
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace padloom::decimal
