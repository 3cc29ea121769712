#pragma once

#include <string_view>

namespace padloom::chooser {

// True when `name` matches `pattern` without regard to letter case: "*" stands for any run of
// characters, "?" for one character, and ";" separates alternative patterns ("*.smv;*.pat").
bool MatchesPattern(std::string_view pattern, std::string_view name);

}  // namespace padloom::chooser
