#include "grid/ControllerWord.h"

#include "grid/PatternGrid.h"

namespace padloom {

std::uint16_t ColumnBit(int column) {
  // Left, Up, Right, Down, -, A, B, Y, X, -, L, R, -, Start, Select.
  static constexpr std::uint16_t kBits[PatternGrid::kColumns] = {
      0x0200, 0x0800, 0x0100, 0x0400, 0x0002, 0x0080, 0x8000, 0x4000,
      0x0040, 0x0004, 0x0020, 0x0010, 0x0008, 0x1000, 0x2000};
  return kBits[column - 1];
}

int ButtonColumn(int button) {
  // Left, Up, Right, Down, A, B, Y, X, L, R, Start, Select: the columns but 5, 10 and 13.
  static constexpr int kColumns[kButtons] = {1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 14, 15};
  return kColumns[button];
}

std::uint16_t ButtonBit(int button) {
  return ColumnBit(ButtonColumn(button));
}

std::uint16_t ControllerWordOf(const PatternGrid& grid, int player) {
  std::uint16_t word = 0;
  for (int column = 1; column <= PatternGrid::kColumns; ++column) {
    if (grid.IsOn(player, column)) {
      word = static_cast<std::uint16_t>(word | ColumnBit(column));
    }
  }
  return word;
}

ConstantWords PictureWords(const PatternGrid& grid) {
  PlayerSet players{};
  std::array<std::uint16_t, kPlayers> words{};
  for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
    const auto index = static_cast<std::size_t>(player - 1);
    players[index] = grid.IsChecked(player);
    words[index] = players[index] ? ControllerWordOf(grid, player) : 0;
  }
  return ConstantWords(players, words);
}

}  // namespace padloom
