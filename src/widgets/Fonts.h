#pragma once

#include <QFont>

namespace padloom {

// Arial at `points`, bold or not; fontconfig gives Liberation Sans, which has Arial's metrics.
inline QFont ArialFont(double points, bool bold) {
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

// The font of every window and of the controls that name none of their own.
inline QFont WindowFont() {
  return ArialFont(9.75, true);
}

}  // namespace padloom
