#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace padloom {

// Where a window goes: the fixed size of its client area and the top left corner of its frame.
struct WindowPlace {
  QSize client;
  QPoint frame_top_left;
};

// The place of a window whose frame, `outer` pixels with the frame included, is centred on
// `screen`, when the frame adds `frame_extra` to the client area's size; rounded to the nearest
// pixel and not kept on the screen.
WindowPlace CentredPlace(QSize outer, QSize frame_extra, const QRect& screen);

// Keeps a top-level window at `outer` pixels, its frame included, centred on its screen. Many
// window managers tell a window its frame only after it is shown, so the window is placed at once
// and placed again when the first frame it is told differs from the one it was placed for.
class CentredOnScreen final : public QObject {
 public:
  // Places `window` now and watches its events from then on; `window` must outlive the placer.
  CentredOnScreen(QWidget& window, QSize outer);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Place();

  QWidget& m_window;
  QSize m_outer;
  QSize m_placed_for;  // the frame's extra size that the last placement allowed for
  bool m_frame_known = false;
};

// The frame of a window of `outer` pixels (frame included) beside the frame `main` on `screen`:
// `gap` to its right where it fits, else `gap` to its left, else as near to the right as the screen
// allows; its top level with `main`'s, moved up as far as its bottom needs. A window larger than
// the screen is cut to it, so that the whole frame is always on the screen.
QRect BesidePlace(const QRect& main, QSize outer, const QRect& screen, int gap);

// Centres `dialog`'s frame on `main`'s frame, unclamped; every dialog is placed by this.
void CentreOver(QWidget& dialog, const QWidget& main);

// The outer (frame) size that `window` has or will have once shown; before `window` is first shown,
// the frame of `like`, a window already shown, stands in for its own.
QSize OuterSize(const QWidget& window, const QWidget* like);

}  // namespace padloom
