#pragma once

#include <cerrno>

namespace padloom::io {

// Runs `call` until the system stops interrupting it; its result, with -1 meaning failure (errno).
template <typename Call>
auto Retried(Call call) {
  auto result = call();
  while (result < 0 && errno == EINTR) {
    result = call();
  }
  return result;
}

}  // namespace padloom::io
