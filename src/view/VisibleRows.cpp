/*
 * Keeps a window of consecutive rows and moves it over the movie with few reads. Show clips the
 * request, copies the rows that both windows share and has ReadInto fetch the rest; Reload drops
 * the rows and reads the same window again. Find relies on the row at index i being frame m_top +
 * i.
 */
#include "view/VisibleRows.h"

#include <algorithm>
#include <utility>

namespace padloom {

VisibleRows::VisibleRows(InputReader reader) : m_reader(std::move(reader)) {}

int VisibleRows::ReadInto(std::int64_t first, std::int64_t count, std::vector<InputRow>* rows) {
  std::vector<InputRow> read;
  const int error = m_reader.Read(first, count, &read);
  rows->insert(rows->end(), read.begin(), read.end());
  return error;
}

int VisibleRows::Show(std::int64_t top, std::int64_t count) {
  const std::int64_t rows = m_reader.layout().Frames();
  // The top is clipped first because the count's limit depends on it: with 100 frames, top 95 and
  // count 20 leave at most 5 rows. An empty movie gives top 0 and count 0.
  top = std::clamp<std::int64_t>(top, 0, std::max<std::int64_t>(rows - 1, 0));
  count = std::clamp<std::int64_t>(count, 0, std::min(rows - top, InputReader::kMaxRows));
  // What stays in view keeps its rows; the rest is read in at most two spans, above and below.
  const std::int64_t old_end = m_top + static_cast<std::int64_t>(m_rows.size());
  // With frames 100 to 129 held, showing 30 from 110 keeps 110 to 129 and reads 130 to 139.
  const std::int64_t keep_first = std::max(top, m_top);
  const std::int64_t keep_end = std::min(top + count, old_end);
  std::vector<InputRow> shown;
  shown.reserve(static_cast<std::size_t>(count));
  int error = 0;
  if (keep_first >= keep_end) {
    error = ReadInto(top, count, &shown);
  } else {
    error = ReadInto(top, keep_first - top, &shown);
    shown.insert(shown.end(), m_rows.begin() + (keep_first - m_top),
                 m_rows.begin() + (keep_end - m_top));
    const int below = ReadInto(keep_end, top + count - keep_end, &shown);
    // The rows below are read even when those above failed; the first error is the one reported.
    error = error != 0 ? error : below;
  }
  m_top = top;
  m_count = count;
  m_rows = std::move(shown);
  return error;
}

int VisibleRows::Reload() {
  // ReadInto appends, so the old rows must go first.
  m_rows.clear();
  return ReadInto(m_top, m_count, &m_rows);
}

const InputRow* VisibleRows::Find(std::int64_t frame) const {
  if (frame < m_top || frame - m_top >= static_cast<std::int64_t>(m_rows.size())) {
    return nullptr;
  }
  return &m_rows[static_cast<std::size_t>(frame - m_top)];
}

}  // namespace padloom
