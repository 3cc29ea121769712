#pragma once

#include <cstdint>
#include <optional>

#include "movie/FrameFields.h"
#include "movie/FrameRange.h"

namespace padloom {

// The range Starting Frame to Ending Frame of the fields, or nothing while the ending frame is
// empty (an unusable start or duration) or a value does not fit in 64 bits.
std::optional<FrameRange> FieldsRange(const FrameFields& fields);

// Sets Starting Frame to the first and Duration to the length of `range` (first <= last, both
// frame numbers) through the fields, so that their Change behaviour runs.
void SelectFrames(FrameFields& fields, const FrameRange& range);

// The top frame that brings `range` into a view of `visible` whole rows, now from `top`, over
// `rows` frames: `top` when the range's first frame is in view already, else a few rows above
// that frame; clipped so that the view stays within the frames.
std::int64_t TopToShow(const FrameRange& range, std::int64_t top, std::int64_t visible,
                       std::int64_t rows);

}  // namespace padloom
