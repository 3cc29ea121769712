#pragma once

#include <QTableView>

namespace padloom {

// The table of the movie input window. It holds only the rows on screen, so it does not scroll
// itself: wheel, keys and the mouse are reported in rows for the window to move the frames and
// pick the range.
class InputTableView final : public QTableView {
  Q_OBJECT

 public:
  explicit InputTableView(QWidget* parent = nullptr);

  // The height of every row, in pixels.
  int RowHeight() const;
  // The rows the viewport shows, the last one perhaps cut, and those it shows whole.
  int RowsInView() const;
  int WholeRowsInView() const;
  // The table row under the viewport's `y`, counted from the top row; below 0 above the table and
  // at or past the row count below it.
  int RowAtY(int y) const;
  // The middle of the cell of the `button`-th button of the word in column `slot` (0-based among
  // the players) of table row `row`, in the viewport.
  QPoint ButtonPoint(int row, int slot, int button) const;

 signals:
  // The wheel or a key moved the view by `rows` (negative: up).
  void Scrolled(int rows);
  // A key asks for the first or the last frame of the movie.
  void ScrolledToEnd(bool last);
  // The mouse went down on table row `row`; `extend` with Shift held.
  void Pressed(int row, bool extend);
  // The mouse went down, without Shift, on the `button`-th button of the word in column `slot`
  // (0-based among the players) of table row `row`.
  void ButtonPressed(int row, int slot, int button);
  // The mouse button was let go.
  void Released();
  // Left or Right moved the keyboard's button by `by` (negative: left).
  void ButtonStepped(int by);
  // Space asks to toggle the button the keyboard stands on.
  void ButtonToggled();
  // The mouse moved, its button held, over table row `row` (perhaps outside the rows).
  void Dragged(int row);
  // A key moved the picked frame by `rows`; `extend` with Shift held.
  void Stepped(int rows, bool extend);
  // The context menu was asked for over table row `row` at the global point `at`.
  void MenuAsked(int row, QPoint at);
  // The viewport's height changed.
  void Resized();

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  // The button (0-based in its word's text) under the viewport's `at` in a player's column, with
  // that column's slot in `*slot`; -1 where no button is.
  int ButtonUnder(QPoint at, int* slot) const;

  int m_wheel_rest = 0;  // eighths of a degree not yet turned into rows
};

}  // namespace padloom
