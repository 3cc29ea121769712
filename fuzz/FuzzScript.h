#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace padloom::fuzz {

// One fuzz input cut in two: the bytes of a file, and the script of the user's choices. The last
// byte of the input says how many bytes before it are the script; the rest, from the start, is the
// file. A file followed by a script thus keeps its own first bytes (a movie its signature), and
// the fuzzer can grow or shrink either part.
struct FuzzInput {
  std::span<const std::uint8_t> file;
  std::span<const std::uint8_t> script;
};

inline FuzzInput SplitInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return {};
  }
  const std::size_t body = size - 1;
  const std::size_t script = std::min<std::size_t>(data[body], body);
  return {{data, body - script}, {data + body - script, script}};
}

// The user's choices, read one by one from the script; an exhausted script answers 0, false and
// empty texts, so every run ends.
class Script {
 public:
  explicit Script(std::span<const std::uint8_t> bytes) : m_data(bytes.data(), bytes.size()) {}

  bool Done() { return m_data.remaining_bytes() == 0; }
  bool Bool() { return m_data.ConsumeBool(); }
  // A value from `low` to `high`, both included.
  template <typename T>
  T In(T low, T high) {
    return m_data.ConsumeIntegralInRange<T>(low, high);
  }
  template <typename T>
  T Any() {
    return m_data.ConsumeIntegral<T>();
  }
  // A text of at most `max_size` bytes, any bytes.
  std::string Text(std::size_t max_size) { return m_data.ConsumeRandomLengthString(max_size); }

 private:
  FuzzedDataProvider m_data;
};

}  // namespace padloom::fuzz
