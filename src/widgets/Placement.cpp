/*
 * Works out where windows go, in pixels with their frames included. CentredPlace and BesidePlace
 * are pure arithmetic on rectangles, while CentredOnScreen and CentreOver apply such results to
 * live widgets. CentredOnScreen places its window at once, then watches its events until a frame
 * size is known and places it again if that size was not the one allowed for.
 */
#include "widgets/Placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace padloom {
namespace {

// What the frame adds to the client area's size, as the window system has told it so far; before
// a window is first shown that is usually nothing.
QSize FrameExtra(const QWidget& window) {
  return window.frameGeometry().size() - window.geometry().size();
}

int Round(double value) {
  return static_cast<int>(std::lround(value));
}

QRect ScreenOf(const QWidget& window, QSize outer) {
  const QScreen* screen =
      window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
  // Without a screen, a rectangle of the window's own size makes centring give (0, 0).
  return screen != nullptr ? screen->geometry() : QRect(QPoint(0, 0), outer);
}

}  // namespace

WindowPlace CentredPlace(QSize outer, QSize frame_extra, const QRect& screen) {
  return {outer - frame_extra,
          {screen.left() + Round((screen.width() - outer.width()) / 2.0),
           screen.top() + Round((screen.height() - outer.height()) / 2.0)}};
}

QRect BesidePlace(const QRect& main, QSize outer, const QRect& screen, int gap) {
  const QSize size = outer.boundedTo(screen.size());
  // QRect's right() is the last pixel inside, hence the + 1. With a screen of 0 to 1919, `main` at
  // 1000 and 500 wide, a gap of 10 and a width of 600, the right side would start at 1510, past
  // the last fit of 1320, so the window goes left to 390.
  const int right_of_main = main.right() + 1 + gap;
  const int left_of_main = main.left() - gap - size.width();
  const int last_left = screen.right() + 1 - size.width();
  int left = right_of_main;
  if (right_of_main > last_left) {
    left = left_of_main >= screen.left() ? left_of_main : std::max(screen.left(), last_left);
  }
  // The size was cut to the screen above, so the upper bound cannot fall below the lower one,
  // which std::clamp requires.
  const int top = std::clamp(main.top(), screen.top(), screen.bottom() + 1 - size.height());
  return {QPoint(left, top), size};
}

CentredOnScreen::CentredOnScreen(QWidget& window, QSize outer) : m_window(window), m_outer(outer) {
  Place();
  window.installEventFilter(this);
}

bool CentredOnScreen::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == &m_window && !m_frame_known &&
      (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize)) {
    const QSize extra = FrameExtra(m_window);
    if (!extra.isNull()) {
      // Set before Place, whose own resize and move can bring events back here. Later moves of the
      // window no longer recentre it.
      m_frame_known = true;
      if (extra != m_placed_for) {
        Place();
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

void CentredOnScreen::Place() {
  m_placed_for = FrameExtra(m_window);
  const WindowPlace place = CentredPlace(m_outer, m_placed_for, ScreenOf(m_window, m_outer));
  m_window.setFixedSize(place.client);
  m_window.move(place.frame_top_left);
}

QSize OuterSize(const QWidget& window, const QWidget* like) {
  QSize extra = FrameExtra(window);
  // A hidden window may not know its frame yet, so the one of `like` is used.
  if (!window.isVisible() && like != nullptr) {
    extra = FrameExtra(*like);
  }
  return window.size() + extra;
}

void CentreOver(QWidget& dialog, const QWidget& main) {
  const QRect frame = main.frameGeometry();
  const QSize outer = OuterSize(dialog, &main);
  dialog.move(Round(frame.left() + (frame.width() - outer.width()) / 2.0),
              Round(frame.top() + (frame.height() - outer.height()) / 2.0));
}

}  // namespace padloom
