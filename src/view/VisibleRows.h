#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "view/InputReader.h"

namespace padloom {

// The rows on screen: consecutive frames from a top frame. Moving them reads only the rows that
// come into view; Reload reads them all again.
class VisibleRows {
 public:
  // Rows of the movie that `reader` reads; it is kept by value.
  explicit VisibleRows(InputReader reader);

  // Shows `count` rows from frame `top`, clipped to the movie's frames. Rows shown before that
  // stay in view are kept as they were read. 0 or the file error of a read.
  int Show(std::int64_t top, std::int64_t count);
  // Reads every row in view again, as the file holds it now. 0 or the file error of the read.
  int Reload();

  // The first frame in view and the rows in view, from that frame on.
  std::int64_t top() const { return m_top; }
  std::span<const InputRow> rows() const { return m_rows; }
  // The row of `frame`, or nullptr when it is not in view.
  const InputRow* Find(std::int64_t frame) const;
  const InputReader& reader() const { return m_reader; }

 private:
  int ReadInto(std::int64_t first, std::int64_t count, std::vector<InputRow>* rows);

  InputReader m_reader;
  std::int64_t m_top = 0;
  std::int64_t m_count = 0;
  std::vector<InputRow> m_rows;
};

}  // namespace padloom
