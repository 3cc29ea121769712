#pragma once

#include <cstdint>

#include "grid/WordSource.h"

namespace padloom {

class PatternGrid;

// The bit of a controller word that grid column `column` (1..15) sets.
std::uint16_t ColumnBit(int column);

// The buttons of a controller: the grid's columns whose bits a button has (not "0", "1", "2"),
// numbered 0 to kButtons - 1 in the grid's column order, as the input view shows them.
inline constexpr int kButtons = 12;
// The grid column (1..15) of button `button` (0..kButtons - 1).
int ButtonColumn(int button);
// The bit of a controller word that button `button` (0..kButtons - 1) sets.
std::uint16_t ButtonBit(int button);

// The controller word of `player`'s row: the OR of the bits of its cells that are on.
std::uint16_t ControllerWordOf(const PatternGrid& grid, int player);

// The picture as Insert writes it: for each checked player, its row's word in every frame.
ConstantWords PictureWords(const PatternGrid& grid);

}  // namespace padloom
