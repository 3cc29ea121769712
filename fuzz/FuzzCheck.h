#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace padloom::fuzz {

// Stops the run as a crash when a rule of the program does not hold, so that the fuzzer keeps the
// input that broke it.
inline void Require(bool holds, const char* rule) {
  if (!holds) {
    std::fprintf(stderr, "rule broken: %s\n", rule);
    __builtin_trap();
  }
}

// Tells what a run does when PADLOOM_FUZZ_TRACE is set, to follow a kept input by hand.
inline void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline void Trace(const char* format, ...) {
  static const bool on = std::getenv("PADLOOM_FUZZ_TRACE") != nullptr;
  if (!on) {
    return;
  }
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(stderr, format, arguments);
  va_end(arguments);
  std::fputc('\n', stderr);
}

}  // namespace padloom::fuzz
