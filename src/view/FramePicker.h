#pragma once

#include <cstdint>
#include <optional>

#include "movie/FrameRange.h"

namespace padloom {

// Where the input view stands: its top frame, the rows it shows whole (at least 1) and the rows
// of the movie.
struct ViewPosition {
  std::int64_t top = 0;
  std::int64_t visible = 1;
  std::int64_t rows = 0;
};

// What a gesture asks of the view: the frames to select (none: the fields stay as they are) and
// the top frame to show (none: the view stays).
struct FramePick {
  std::optional<FrameRange> range;
  std::optional<std::int64_t> top;
  bool operator==(const FramePick&) const = default;
};

// The input view's rules of picking frames with the mouse and the keys. It remembers where the
// picked range started (the anchor), where it ends (the cursor) and the range the view last
// showed, so that following the fields does not move the view away from what the user picked.
class FramePicker {
 public:
  // A click on `frame` (below 0: no frame there). With `extend` the range reaches from the anchor,
  // kept when it lies inside `fields` (the range the fields hold now), else from their first frame.
  FramePick Click(std::int64_t frame, bool extend, const std::optional<FrameRange>& fields);
  // The pointer dragged over table row `row`, counted from the top row; past the edges the view
  // follows it a row for each row it is beyond. Nothing before a click set the anchor.
  FramePick DragTo(std::int64_t row, const ViewPosition& view);
  // Up or Down by `rows`; `extend` keeps the anchor. A cursor outside `fields` starts again from
  // their first frame, or from the top row when they hold no range. The view keeps it in sight.
  FramePick Step(std::int64_t rows, bool extend, const std::optional<FrameRange>& fields,
                 const ViewPosition& view);
  // The top frame that brings `fields` into view when they hold a range other than the one shown
  // last or picked; none when the view is to stay.
  std::optional<std::int64_t> Follow(const std::optional<FrameRange>& fields,
                                     const ViewPosition& view);
  // Forgets the anchor, the cursor and the range shown, as for another movie.
  void Forget();

  // The frames where the picked range started and where it ends; -1 before the first pick.
  std::int64_t anchor() const { return m_anchor; }
  std::int64_t cursor() const { return m_cursor; }

 private:
  FrameRange Pick(std::int64_t anchor, std::int64_t frame);

  std::int64_t m_anchor = -1;
  std::int64_t m_cursor = -1;
  std::optional<FrameRange> m_followed;
};

}  // namespace padloom
