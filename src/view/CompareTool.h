#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "movie/FrameFields.h"
#include "movie/FrameRange.h"
#include "view/MovieCompare.h"

namespace padloom {

// The state and rules of the Compare Movies dialog, without widgets: its texts, the header
// fields and the stretches it lists, and what activating a stretch's row does.
class CompareTool {
 public:
  // The result of comparing the open movie at `first_path`, which holds `first_frames` frames,
  // with the movie at `second_path`. `fields` are the window's frame fields; they must outlive
  // the tool.
  CompareTool(MovieComparison comparison, std::string first_path, std::string second_path,
              std::int64_t first_frames, FrameFields& fields);

  std::string FirstText() const;
  std::string SecondText() const;
  // The summary of the input: same, or where it differs and how much.
  std::string Summary() const;
  // A line per header field that differs; empty when the headers agree.
  std::vector<std::string> HeaderRows() const;
  // The rows of stretches: the stretches kept, in frame order.
  std::size_t StretchRows() const { return m_comparison.input.stretches.size(); }
  std::string FramesText(std::size_t row) const;
  std::string HowText(std::size_t row) const;
  // Under the stretches: that the list was cut, or empty when it holds every stretch.
  std::string TruncatedNote() const;

  // The frames of the open movie that the stretch of `row` covers: the stretch, cut at the open
  // movie's last frame; none for a row past the list or a stretch wholly past that frame.
  std::optional<FrameRange> RangeOf(std::size_t row) const;
  // The activation of `row` (a double-click or Enter): sets Starting Frame and Duration to its
  // range and returns it, for the input view to show; none, and the fields stay, without one.
  std::optional<FrameRange> Activate(std::size_t row);

  const MovieComparison& comparison() const { return m_comparison; }

 private:
  MovieComparison m_comparison;
  std::string m_first_path;
  std::string m_second_path;
  std::int64_t m_first_frames;
  FrameFields& m_fields;
};

}  // namespace padloom
