#pragma once

#include <array>

#include "widgets/Twips.h"

namespace padloom {

// The window's caption; what the Insert menu has chosen follows it.
inline constexpr const char* kWindowTitle = "SNES9x Padloom";

inline constexpr int kMainOuterWidth = 7260;  // the window's outer size, frame included
inline constexpr int kMainOuterHeight = 6480;

// The designed places of the main window's controls, in twips from the client area's top left.
inline constexpr std::array<ControlPlace, 25> kMainControls{{
    {"cmdOpen", {5535, 90, 1545, 510}},       {"lblFile", {495, 225, 1050, 285}},
    {"txtFile", {1665, 180, 3750, 360}},      {"chkPlayer1", {270, 2655, 1365, 465}},
    {"chkPlayer2", {270, 2205, 1365, 465}},   {"chkPlayer3", {270, 1755, 1365, 465}},
    {"chkPlayer4", {270, 1305, 1365, 465}},   {"chkPlayer5", {270, 855, 1365, 465}},
    {"chkRoll", {270, 3330, 1410, 510}},      {"cmdText", {1755, 3330, 1545, 510}},
    {"lblFrame3", {3600, 3375, 3390, 285}},   {"lblFrame0", {3465, 3870, 1500, 285}},
    {"txtStart", {5040, 3825, 2040, 360}},    {"cmdLeft", {90, 3960, 1545, 510}},
    {"cmdRight", {1755, 3960, 1545, 510}},    {"lblFrame2", {4095, 4320, 870, 285}},
    {"txtDuration", {5040, 4275, 2040, 360}}, {"cmdReset", {90, 4590, 1545, 510}},
    {"cmdInvert", {1755, 4590, 1545, 510}},   {"lblFrame1", {3555, 4770, 1410, 285}},
    {"txtEnd", {5040, 4725, 2040, 360}},      {"cmdLoad", {90, 5220, 1545, 510}},
    {"cmdSave", {1755, 5220, 1545, 510}},     {"cmdInsert", {3870, 5220, 1545, 510}},
    {"cmdExit", {5535, 5220, 1545, 510}},
}};

// The grid: cell labels at a pitch of 360 x 450, each 15 twips larger so neighbours overlap.
inline constexpr int kGridLeft = 1665;
inline constexpr int kGridBottomRowTop = 2655;  // player 1's row; player 5's is the top one
inline constexpr int kCellPitchX = 360;
inline constexpr int kCellPitchY = 450;
inline constexpr int kCellWidth = 375;
inline constexpr int kCellHeight = 465;
inline constexpr int kGridTop = 855;
inline constexpr int kGridRight = 7065;
inline constexpr int kGridBottom = 3105;

// The label of the cell in `player`'s row (1..5) and `column` (1..15).
constexpr TwipsRect CellRect(int player, int column) {
  return {kGridLeft + kCellPitchX * (column - 1), kGridBottomRowTop - kCellPitchY * (player - 1),
          kCellWidth, kCellHeight};
}

// x of the vertical line Line1(k), k = 0..15: 0..13 between columns, 14 the left and 15 the right
// edge; y of the horizontal line Line2(k), k = 0..5.
constexpr int VerticalLineX(int k) {
  return k == 14 ? kGridLeft : k == 15 ? kGridRight : kGridLeft + kCellPitchX * (k + 1);
}
constexpr int HorizontalLineY(int k) {
  return kGridTop + kCellPitchY * k;
}

}  // namespace padloom
