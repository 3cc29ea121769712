/*
 * Passes a range between the edit fields and the view. SelectFrames writes a start and a length,
 * while FieldsRange reads a start and an end and gives nothing when they make no range; TopToShow
 * only calculates and keeps no state.
 */
#include "view/FrameSelection.h"

#include <algorithm>
#include <string>

#include "movie/DecimalText.h"

namespace padloom {
namespace {

// Rows kept above a range scrolled into view, so that what comes before it shows too.
constexpr std::int64_t kContextRows = 3;

}  // namespace

std::optional<FrameRange> FieldsRange(const FrameFields& fields) {
  if (fields.end().empty()) {
    return std::nullopt;
  }
  const std::optional<std::int64_t> first = decimal::ValueOf(fields.start());
  const std::optional<std::int64_t> last = decimal::ValueOf(fields.end());
  if (!first || !last || *last < *first) {
    return std::nullopt;
  }
  return FrameRange{*first, *last};
}

void SelectFrames(FrameFields& fields, const FrameRange& range) {
  fields.SetStart(std::to_string(range.first));
  fields.SetDuration(std::to_string(range.last - range.first + 1));
}

std::int64_t TopToShow(const FrameRange& range, std::int64_t top, std::int64_t visible,
                       std::int64_t rows) {
  // At least one row counts as visible: 100 rows with 20 visible give 80, and a movie shorter than
  // the view gives 0.
  const std::int64_t highest = std::max<std::int64_t>(rows - std::max<std::int64_t>(visible, 1), 0);
  if (range.first >= top && range.first < top + visible) {
    return std::clamp<std::int64_t>(top, 0, highest);
  }
  // Small views keep fewer rows above: 8 visible rows keep 2 and 3 keep none, so the range's first
  // frame stays in view.
  const std::int64_t context = std::min(kContextRows, std::max<std::int64_t>(visible / 4, 0));
  return std::clamp<std::int64_t>(range.first - context, 0, highest);
}

}  // namespace padloom
