#pragma once

#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <algorithm>

namespace padloom::testing {

// `left` and `right` grabbed side by side, as they stand on a screen with room for both, their
// frames left out and a gap between them: a picture for the README.
inline QPixmap SideBySide(QWidget& left, QWidget& right) {
  constexpr int kGap = 8;
  const QPixmap first = left.grab();
  const QPixmap second = right.grab();
  QPixmap both(first.width() + kGap + second.width(), std::max(first.height(), second.height()));
  both.fill(QColor(96, 104, 112));
  QPainter painter(&both);
  painter.drawPixmap(0, 0, first);
  painter.drawPixmap(first.width() + kGap, 0, second);
  painter.end();
  return both;
}

}  // namespace padloom::testing
