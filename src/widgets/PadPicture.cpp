/*
 * Paints a game pad from plain shapes, back to front: the body, the cross, four round buttons and
 * two small pills. PadPicture supplies a pixmap and leaves the drawing to PaintPadPicture, which
 * works out places and sizes as fractions of the given size, so one routine serves small and large
 * pictures.
 */
#include "widgets/PadPicture.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <utility>

namespace padloom {

QPixmap PadPicture(QSize size) {
  QPixmap pixmap(size);
  // A new pixmap's pixels are undefined, and the shapes leave much of it uncovered.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  PaintPadPicture(painter, QSizeF(size));
  return pixmap;
}

void PaintPadPicture(QPainter& painter, QSizeF size) {
  painter.setRenderHint(QPainter::Antialiasing);
  const double w = size.width();
  const double h = size.height();
  // Strokes and corners keep their small-size widths up to the About box's size, then grow with
  // the picture so that a large icon does not look hairline.
  const double line = std::max(1.5, w / 64);
  const double inset = std::max(2.0, w / 40);
  // The inset is more than half the stroke's width, so the outline is not cut off at the left and
  // right edges.
  const QRectF body(inset, h * 0.30, w - 2 * inset, h * 0.42);
  QPainterPath outline;
  outline.addRoundedRect(body, body.height() / 2, body.height() / 2);
  painter.setPen(QPen(QColor(60, 60, 70), line));
  painter.setBrush(QColor(200, 200, 210));
  painter.drawPath(outline);

  const QPointF cross(w * 0.27, h * 0.51);
  const double arm = w * 0.07;
  // No outline from here on; the pen stays off for the buttons and pills too.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(40, 40, 48));
  painter.drawRect(QRectF(cross.x() - arm * 2.2, cross.y() - arm / 2, arm * 4.4, arm));
  painter.drawRect(QRectF(cross.x() - arm / 2, cross.y() - arm * 2.2, arm, arm * 4.4));

  const QPointF centre(w * 0.73, h * 0.51);
  // Neighbouring centres lie about 0.12 w apart (0.085 times the root of 2), more than the
  // diameter of 0.10 w, so the circles do not touch.
  const double step = w * 0.085;
  const double radius = w * 0.05;
  const std::array<std::pair<QPointF, QColor>, 4> buttons{{
      {{centre.x(), centre.y() - step}, QColor(60, 120, 220)},  // X
      {{centre.x() + step, centre.y()}, QColor(210, 50, 50)},   // A
      {{centre.x(), centre.y() + step}, QColor(240, 200, 40)},  // B
      {{centre.x() - step, centre.y()}, QColor(50, 160, 70)},   // Y
  }};
  for (const auto& [at, colour] : buttons) {
    painter.setBrush(colour);
    painter.drawEllipse(at, radius, radius);
  }

  painter.setBrush(QColor(120, 120, 130));
  const double pill = w * 0.09;
  painter.drawRoundedRect(QRectF(w * 0.42, h * 0.56, pill, pill / 3), inset, inset);
  painter.drawRoundedRect(QRectF(w * 0.53, h * 0.56, pill, pill / 3), inset, inset);
}

}  // namespace padloom
