/*
 * Reads a clipped span of samples in one call and cuts it into rows, using a buffer kept between
 * calls.
 */
#include "view/InputReader.h"

#include <algorithm>
#include <utility>

namespace padloom {

InputReader::InputReader(const InputLayout& layout, SpanRead read)
    : m_layout(layout), m_read(std::move(read)) {}

int InputReader::Read(std::int64_t first, std::int64_t count, std::vector<InputRow>* rows) {
  rows->clear();
  if (count <= 0 || first >= m_layout.Frames()) {
    return 0;
  }
  if (first < 0) {
    // Written so that no value, not even the most negative, overflows: -(first + 1) fits.
    const std::int64_t before_zero = -(first + 1);
    if (count - 1 <= before_zero) {
      return 0;
    }
    // Drops the frames before 0: `first` -2 with `count` 5 leaves 3 frames, 0 to 2.
    count = count - 1 - before_zero;
    first = 0;
  }
  const std::int64_t begin = first;
  // Clips the count before adding it, so that a huge `count` cannot overflow.
  const std::int64_t end = begin + std::min({count, kMaxRows, m_layout.Frames() - begin});
  const std::size_t sample = static_cast<std::size_t>(m_layout.SampleSize());
  m_buffer.assign(sample * static_cast<std::size_t>(end - begin), 0);
  std::size_t done = 0;
  int error = 0;
  if (!m_buffer.empty()) {
    error = m_read(m_layout.SamplePosition(begin), m_buffer, &done);
  }
  rows->reserve(static_cast<std::size_t>(end - begin));
  for (std::int64_t frame = begin; frame < end; ++frame) {
    // After an error no byte is used, even if some were read.
    if (error != 0) {
      InputRow unreadable;
      unreadable.frame = frame;
      unreadable.kind = RowKind::kUnreadable;
      rows->push_back(unreadable);
      continue;
    }
    const std::size_t at = sample * static_cast<std::size_t>(frame - begin);
    // With 4-byte samples and 10 bytes read, frame 2 of the span holds 2 bytes and frame 3 none;
    // RowOfSample makes both missing.
    const std::size_t held = done > at ? std::min(done - at, sample) : 0;
    rows->push_back(
        RowOfSample(frame, std::span(m_buffer).subspan(at, held), m_layout.ControllerCount));
  }
  m_rows_read += end - begin;
  return error;
}

}  // namespace padloom
