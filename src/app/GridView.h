#pragma once

#include <QLabel>
#include <QPoint>
#include <array>
#include <functional>
#include <optional>

#include "grid/PatternGrid.h"

namespace padloom {

class GridView;

// One label of the grid: hands a press of any mouse button, and the drag that follows, to its
// view.
class CellLabel final : public QLabel {
 public:
  CellLabel(int cell, GridView& view, QWidget* parent);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int m_cell;
  GridView& m_view;
};

// What the grid's events do to the picture; each call is followed by the view's Render.
struct GridActions {
  std::function<void(int cell)> toggle;          // a press on a cell, or Space on the current one
  std::function<void(int cell, bool on)> paint;  // a cell that a drag passes over
};

// The 75 cell labels and the 22 grid lines, placed on `parent` by the designed grid rule. The
// lines' widget is the grid's one stop of the Tab order: there the arrow keys move the current
// cell and Space toggles it.
class GridView {
 public:
  GridView(QWidget* parent, GridActions actions);

  // Shows every cell: its letter white when on, black (invisible on black) when off.
  void Render(const PatternGrid& grid);
  // The label of cell `cell` (1..PatternGrid::kCells).
  CellLabel* Cell(int cell) const { return m_cells.at(static_cast<std::size_t>(cell - 1)); }
  // The transparent widget that draws the grid lines and takes the keyboard.
  QWidget* Lines() const { return m_lines; }
  // The cell that the keyboard acts on, framed while the grid has the focus.
  int current() const { return m_current; }

  // A press on `cell`: toggles it and starts a stroke that gives the cells the pointer passes
  // over the state the pressed cell took; a press that changed nothing starts none.
  void Press(int cell);
  // The pointer held down at `point` (in the parent's coordinates) since the last call.
  void Drag(QPoint point);
  void EndStroke() { m_stroke.reset(); }
  // An arrow key moves the current cell (Up towards player 5), Space toggles it; false for any
  // other key.
  bool Key(int key);
  // The current cell's rectangle in the lines' widget.
  QRect CurrentRect() const;

 private:
  int CellAt(QPoint point) const;
  void SetCurrent(int cell);

  GridActions m_actions;
  std::array<CellLabel*, PatternGrid::kCells> m_cells{};
  std::array<bool, PatternGrid::kCells> m_on{};  // what the labels show
  QWidget* m_lines;
  int m_current = PatternGrid::CellOf(PatternGrid::kPlayers, 1);  // the top left cell
  std::optional<bool> m_stroke;  // the state a drag gives, while one goes on
  QPoint m_last_point;
};

}  // namespace padloom
