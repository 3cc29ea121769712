/*
 * Tests a name against wildcard patterns parted by semicolons, one after another, until one covers
 * the whole name.
 */
#include "chooser/PatternMatch.h"

#include <cstddef>

#include "common/AsciiCase.h"

namespace padloom::chooser {
namespace {

// Greedy wildcard match that backtracks only to the last "*", so it stays linear per star.
bool MatchesOne(std::string_view pattern, std::string_view name) {
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t star = std::string_view::npos;
  std::size_t star_name = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      // The star first stands for nothing; its place is kept for a later retry.
      star = p++;
      star_name = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || ascii::Lower(pattern[p]) == ascii::Lower(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      // The last star takes one more character and the rest is tried anew: for "*.smv" and
      // "a.b.smv" it grows from "a" to "a.b".
      p = star + 1;
      n = ++star_name;
    } else {
      return false;
    }
  }
  // Stars left over may stand for nothing, so "a*" matches "a".
  while (p < pattern.size() && pattern[p] == '*') {
    ++p;
  }
  return p == pattern.size();
}

}  // namespace

bool MatchesPattern(std::string_view pattern, std::string_view name) {
  while (true) {
    const std::size_t end = pattern.find(';');
    if (MatchesOne(pattern.substr(0, end), name)) {
      return true;
    }
    if (end == std::string_view::npos) {
      return false;
    }
    pattern.remove_prefix(end + 1);
  }
}

}  // namespace padloom::chooser
