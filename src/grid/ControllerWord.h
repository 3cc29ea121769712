#pragma once

#include <cstdint>

#include "grid/WordSource.h"

namespace padloom {

class PatternGrid;

// The bit of a controller word that grid column `column` (1..15) sets.
std::uint16_t ColumnBit(int column);

// The controller word of `player`'s row: the OR of the bits of its cells that are on.
std::uint16_t ControllerWordOf(const PatternGrid& grid, int player);

// The picture as Insert writes it: for each checked player, its row's word in every frame.
ConstantWords PictureWords(const PatternGrid& grid);

}  // namespace padloom
