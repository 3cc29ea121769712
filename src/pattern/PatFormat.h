#pragma once

#include <array>
#include <cstdint>

#include "grid/PatternGrid.h"

// The bytes of a pattern file (".pat"): one picture of the pattern grid and the players it was
// drawn for. Offsets are 0-based; the program addresses files by 1-based position (offset + 1).
namespace padloom::pat {

// The extension of a pattern file's name.
inline constexpr const char* kExtension = ".pat";

// The four bytes "VOP!" that open every pattern file, compared byte for byte.
inline constexpr std::array<std::uint8_t, 4> kMagic{0x56, 0x4F, 0x50, 0x21};

inline constexpr std::int64_t kMagicOffset = 0;  // the magic bytes
inline constexpr std::int64_t kMagicSize = static_cast<std::int64_t>(kMagic.size());
inline constexpr std::int64_t kMaskOffset = kMagicOffset + kMagicSize;  // 8-bit: player mask
inline constexpr std::int64_t kMaskSize = 1;
inline constexpr std::int64_t kGridOffset = kMaskOffset + kMaskSize;  // one bit per grid cell
inline constexpr std::int64_t kGridSize = (PatternGrid::kCells + 7) / 8;
inline constexpr std::int64_t kFileSize = kGridOffset + kGridSize;  // what a save writes

// Bit p - 1 of the mask is player p; bits 5 to 7 are written as 0 and ignored when read.
inline constexpr std::uint8_t kPlayerBits = kPlayerMaskBits;

static_assert(kFileSize == 15, "a pattern file is 15 bytes");

// The 1-based position of the byte at 0-based `offset`.
constexpr std::int64_t PositionOf(std::int64_t offset) {
  return offset + 1;
}

// The offset of the grid byte that holds cell `cell` (1..75), and the cell's bit in it.
constexpr std::int64_t GridByteOffset(int cell) {
  return kGridOffset + (cell - 1) / 8;
}
constexpr std::uint8_t GridBit(int cell) {
  return static_cast<std::uint8_t>(1u << ((cell - 1) % 8));
}

// The magic as one little-endian 32-bit value, as a 4-byte read at its position gives it.
constexpr std::uint32_t MagicValue() {
  std::uint32_t value = 0;
  for (std::size_t i = kMagic.size(); i-- > 0;) {
    value = (value << 8) | kMagic[i];
  }
  return value;
}

using Bytes = std::array<std::uint8_t, static_cast<std::size_t>(kFileSize)>;
// The 75 cells of a picture; index cell - 1.
using Cells = std::array<bool, PatternGrid::kCells>;

// The whole file of a picture drawn for the players of `mask` (its bits 5 to 7 are dropped).
constexpr Bytes Encode(std::uint8_t mask, const Cells& cells) {
  Bytes bytes{};
  for (std::size_t i = 0; i < kMagic.size(); ++i) {
    bytes[static_cast<std::size_t>(kMagicOffset) + i] = kMagic[i];
  }
  bytes[static_cast<std::size_t>(kMaskOffset)] = static_cast<std::uint8_t>(mask & kPlayerBits);
  for (int cell = 1; cell <= PatternGrid::kCells; ++cell) {
    if (cells[static_cast<std::size_t>(cell - 1)]) {
      auto& byte = bytes[static_cast<std::size_t>(GridByteOffset(cell))];
      byte = static_cast<std::uint8_t>(byte | GridBit(cell));
    }
  }
  return bytes;
}

}  // namespace padloom::pat
