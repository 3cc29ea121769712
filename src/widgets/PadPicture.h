#pragma once

#include <QPixmap>
#include <QSize>
#include <QSizeF>

class QPainter;

namespace padloom {

// Our picture of a pad seen from above, its cross on the left and four buttons on the right,
// drawn at `size`: the About box shows it and the main window wears it as its icon.
QPixmap PadPicture(QSize size);

// Draws the same picture with `painter` into the rectangle (0, 0, `size`), on whatever device the
// painter paints: the build draws the installed icons with it.
void PaintPadPicture(QPainter& painter, QSizeF size);

}  // namespace padloom
