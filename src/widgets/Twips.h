#pragma once

#include <QLatin1String>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>

namespace padloom {

// 15 twips make one logical pixel.
inline constexpr int kTwipsPerPixel = 15;

// `twips` in whole logical pixels, the remainder dropped.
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

// One row of a window's geometry table: a control's name and its designed place.
struct ControlPlace {
  const char* name;
  TwipsRect rect;
};

// The place in pixels of the control `name` in `table`; an empty rectangle when it is not there.
template <std::size_t N>
QRect PlaceOf(const std::array<ControlPlace, N>& table, const QString& name) {
  for (const ControlPlace& place : table) {
    if (name == QLatin1String(place.name)) {
      return place.rect.ToPixels();
    }
  }
  return {};
}

// Names `widget` and puts it at its place in `table`.
template <typename Widget, std::size_t N>
Widget* Placed(Widget* widget, const std::array<ControlPlace, N>& table, const QString& name) {
  widget->setObjectName(name);
  widget->setGeometry(PlaceOf(table, name));
  return widget;
}

}  // namespace padloom
