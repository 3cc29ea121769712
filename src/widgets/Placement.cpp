#include "widgets/Placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace padloom {
namespace {

// The frame's extra width and height; before a window is first shown the system has not told it,
// so the frame of `like`, a window already shown, stands in for it.
QSize FrameExtra(const QWidget& window, const QWidget* like) {
  QSize extra = window.frameGeometry().size() - window.geometry().size();
  if (!window.isVisible() && like != nullptr) {
    extra = like->frameGeometry().size() - like->geometry().size();
  }
  return extra;
}

int Round(double value) {
  return static_cast<int>(std::lround(value));
}

}  // namespace

QSize OuterSize(const QWidget& window, const QWidget* like) {
  return window.size() + FrameExtra(window, like);
}

QPoint ScreenCentre(const QWidget& window, QSize outer) {
  const QScreen* screen =
      window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
  const QSize screen_size = screen != nullptr ? screen->size() : outer;
  return {Round((screen_size.width() - outer.width()) / 2.0),
          Round((screen_size.height() - outer.height()) / 2.0)};
}

void PlaceCentredOnScreen(QWidget& window, QSize outer) {
  window.setFixedSize(outer - FrameExtra(window, nullptr));
  window.move(ScreenCentre(window, outer));
}

void CentreOver(QWidget& dialog, const QWidget& main) {
  const QRect frame = main.frameGeometry();
  const QSize outer = OuterSize(dialog, &main);
  dialog.move(Round(frame.left() + (frame.width() - outer.width()) / 2.0),
              Round(frame.top() + (frame.height() - outer.height()) / 2.0));
}

}  // namespace padloom
