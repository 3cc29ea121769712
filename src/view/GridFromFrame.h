#pragma once

#include "grid/PatternGrid.h"
#include "view/InputLayout.h"
#include "view/InputRow.h"

namespace padloom {

// True when `row` holds input that the grid can take: not a reset, not missing, not unreadable.
bool CanTakeIntoGrid(const InputRow& row);

// Grid from frame: sets the row of each present player whose box is checked from that player's
// word in `row` (laid out as `layout`), one cell per grid column. The boxes stay as they are and
// the rows of unchecked or absent players stay off; bit 0, which no column has, is not taken.
// False, with the grid unchanged, when the row cannot be taken.
bool GridFromFrame(const InputRow& row, const InputLayout& layout, PatternGrid& grid);

}  // namespace padloom
