/*
 * Holds a finished comparison and answers the dialog's questions from it, without reading either
 * movie again. The text methods format parts of that result, while RangeOf and Activate translate
 * a listed stretch into frames of the open movie. Activate is the one path that changes anything
 * outside the tool, through the shared frame fields.
 */
#include "view/CompareTool.h"

#include <algorithm>
#include <utility>

#include "view/CompareTexts.h"
#include "view/FrameSelection.h"

namespace padloom {

namespace texts = compare_texts;

CompareTool::CompareTool(MovieComparison comparison, std::string first_path,
                         std::string second_path, std::int64_t first_frames, FrameFields& fields)
    : m_comparison(std::move(comparison)),
      m_first_path(std::move(first_path)),
      m_second_path(std::move(second_path)),
      m_first_frames(first_frames),
      m_fields(fields) {}

std::string CompareTool::FirstText() const {
  return texts::FirstText(m_first_path);
}

std::string CompareTool::SecondText() const {
  return texts::SecondText(m_second_path);
}

std::string CompareTool::Summary() const {
  return texts::SummaryText(m_comparison.input);
}

std::vector<std::string> CompareTool::HeaderRows() const {
  std::vector<std::string> rows;
  for (const HeaderDifference& difference : m_comparison.header) {
    rows.push_back(texts::HeaderText(difference));
  }
  return rows;
}

// A row past the list makes at() throw, unlike RangeOf, which returns none.
std::string CompareTool::FramesText(std::size_t row) const {
  const FrameRange& frames = m_comparison.input.stretches.at(row).frames;
  return frames.first == frames.last
             ? std::to_string(frames.first)
             : std::to_string(frames.first) + "-" + std::to_string(frames.last);
}

std::string CompareTool::HowText(std::size_t row) const {
  return texts::HowText(m_comparison.input.stretches.at(row));
}

std::string CompareTool::TruncatedNote() const {
  return m_comparison.input.truncated() ? texts::TruncatedText(m_comparison.input) : std::string();
}

// With 100 frames in the open movie, a stretch of 90-120 becomes 90-99, and one of 100-120 gives
// none, because the open movie ends at frame 99.
std::optional<FrameRange> CompareTool::RangeOf(std::size_t row) const {
  if (row >= StretchRows()) {
    return std::nullopt;
  }
  FrameRange range = m_comparison.input.stretches[row].frames;
  if (range.first >= m_first_frames) {
    return std::nullopt;
  }
  range.last = std::min(range.last, m_first_frames - 1);
  return range;
}

std::optional<FrameRange> CompareTool::Activate(std::size_t row) {
  const std::optional<FrameRange> range = RangeOf(row);
  if (range) {
    SelectFrames(m_fields, *range);
  }
  return range;
}

}  // namespace padloom
