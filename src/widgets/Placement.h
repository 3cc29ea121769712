#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

namespace padloom {

// Sets `window`'s outer size (its frame included) to `outer` pixels and centres that frame on the
// screen, in floating point and without keeping it on the screen.
void PlaceCentredOnScreen(QWidget& window, QSize outer);

// The top left corner of a frame of `outer` pixels centred on `window`'s screen.
QPoint ScreenCentre(const QWidget& window, QSize outer);

// Centres `dialog`'s frame on `main`'s frame, unclamped; every dialog is placed by this.
void CentreOver(QWidget& dialog, const QWidget& main);

// The outer (frame) size that `window` has or will have once shown.
QSize OuterSize(const QWidget& window, const QWidget* like);

}  // namespace padloom
