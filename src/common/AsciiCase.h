#pragma once

#include <string>
#include <string_view>

// Letter case of ASCII text, the same in every locale; other bytes are left as they are.
namespace padloom::ascii {

constexpr char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string Upper(std::string text) {
  for (char& c : text) {
    c = Upper(c);
  }
  return text;
}
inline std::string Lower(std::string text) {
  for (char& c : text) {
    c = Lower(c);
  }
  return text;
}
// True when `a` and `b` differ at most in the case of ASCII letters.
inline bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace padloom::ascii
