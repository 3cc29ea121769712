#pragma once

#include <QRect>

namespace padloom {

// 15 twips make one logical pixel.
inline constexpr int kTwipsPerPixel = 15;

constexpr int Px(int twips) {
  return twips / kTwipsPerPixel;
}

// A designed place and size in twips.
struct TwipsRect {
  int left;
  int top;
  int width;
  int height;
  QRect ToPixels() const { return QRect(Px(left), Px(top), Px(width), Px(height)); }
};

}  // namespace padloom
