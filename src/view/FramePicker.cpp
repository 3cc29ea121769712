#include "view/FramePicker.h"

#include <algorithm>

#include "view/FrameSelection.h"

namespace padloom {
namespace {

// The highest top frame, at which the view ends with the movie's last frame.
std::int64_t LastTop(const ViewPosition& view) {
  return std::max<std::int64_t>(view.rows - view.visible, 0);
}

bool Holds(const FrameRange& range, std::int64_t frame) {
  return frame >= range.first && frame <= range.last;
}

}  // namespace

FrameRange FramePicker::Pick(std::int64_t anchor, std::int64_t frame) {
  m_anchor = anchor;
  m_cursor = frame;
  const FrameRange range{std::min(anchor, frame), std::max(anchor, frame)};
  // The user sees this range already: following the fields must not move the view away.
  m_followed = range;
  return range;
}

FramePick FramePicker::Click(std::int64_t frame, bool extend,
                             const std::optional<FrameRange>& fields) {
  if (frame < 0) {
    return {};
  }
  std::int64_t anchor = frame;
  if (extend && fields) {
    anchor = Holds(*fields, m_anchor) ? m_anchor : fields->first;
  }
  return {Pick(anchor, frame), std::nullopt};
}

FramePick FramePicker::DragTo(std::int64_t row, const ViewPosition& view) {
  if (m_anchor < 0) {
    return {};
  }
  FramePick pick;
  std::int64_t top = view.top;
  if (row < 0) {
    top = std::clamp<std::int64_t>(view.top + row, 0, LastTop(view));
    pick.top = top;
    row = 0;
  } else if (row >= view.visible) {
    top = std::clamp<std::int64_t>(view.top + row - view.visible + 1, 0, LastTop(view));
    pick.top = top;
    row = view.visible - 1;
  }
  // Below the movie's last row the pointer still means the last frame.
  const std::int64_t frame = std::min(top + row, view.rows - 1);
  if (frame >= 0 && frame != m_cursor) {
    pick.range = Pick(m_anchor, frame);
  }
  return pick;
}

FramePick FramePicker::Step(std::int64_t rows, bool extend, const std::optional<FrameRange>& fields,
                            const ViewPosition& view) {
  const std::int64_t last = view.rows - 1;
  if (last < 0) {
    return {};
  }
  std::int64_t cursor = m_cursor;
  if (!fields || !Holds(*fields, cursor)) {
    // Nothing is picked yet, or the fields changed since the pick: the keys go on from them.
    cursor = fields ? fields->first : view.top;
  }
  const std::int64_t frame = std::clamp<std::int64_t>(cursor + rows, 0, last);
  const std::int64_t anchor = extend && m_anchor >= 0 ? m_anchor : frame;
  FramePick pick{Pick(anchor, frame), std::nullopt};
  if (frame < view.top) {
    pick.top = frame;
  } else if (frame >= view.top + view.visible) {
    pick.top = frame - view.visible + 1;
  }
  return pick;
}

std::optional<std::int64_t> FramePicker::Follow(const std::optional<FrameRange>& fields,
                                                const ViewPosition& view) {
  if (!fields || fields == m_followed) {
    return std::nullopt;
  }
  m_followed = fields;
  return TopToShow(*fields, view.top, view.visible, view.rows);
}

void FramePicker::Forget() {
  m_anchor = m_cursor = -1;
  m_followed.reset();
}

}  // namespace padloom
