#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "view/InputLayout.h"
#include "view/InputRow.h"

namespace padloom {

// Reads up to buffer.size() bytes of the movie at 1-based `position` into `buffer` and stores in
// `*done` how many there were (fewer at the end of the file). 0, also for a short read, or a file
// error number.
using SpanRead =
    std::function<int(std::int64_t position, std::span<std::uint8_t> buffer, std::size_t* done)>;

// Reads rows of a movie's input, each the bytes of its frame's sample, and nothing else.
class InputReader {
 public:
  // The most rows one Read returns, which bounds the memory it takes.
  static constexpr std::int64_t kMaxRows = 1 << 16;

  // Rows of the movie laid out as `layout`, read through `read`.
  InputReader(const InputLayout& layout, SpanRead read);

  // Replaces `*rows` with the rows of frames `first` to `first + count - 1`, clipped to the
  // movie's frames and to kMaxRows, read in one span. Rows whose samples reach past the end of the
  // file are missing. Returns 0 or the file error of the read, which makes every row unreadable.
  int Read(std::int64_t first, std::int64_t count, std::vector<InputRow>* rows);

  const InputLayout& layout() const { return m_layout; }
  // How many rows all Reads have returned, for measuring what a view costs.
  std::int64_t rows_read() const { return m_rows_read; }

 private:
  InputLayout m_layout;
  SpanRead m_read;
  std::vector<std::uint8_t> m_buffer;
  std::int64_t m_rows_read = 0;
};

}  // namespace padloom
