#pragma once

#include <QLabel>
#include <array>
#include <functional>

#include "grid/PatternGrid.h"

namespace padloom {

// One label of the grid: reports a press of any mouse button with its cell number.
class CellLabel final : public QLabel {
 public:
  CellLabel(int cell, std::function<void(int)> on_press, QWidget* parent);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int m_cell;
  std::function<void(int)> m_on_press;
};

// The 75 cell labels and the 22 grid lines, placed on `parent` by the designed grid rule.
class GridView {
 public:
  // `on_press` receives the cell number of every press on a label.
  GridView(QWidget* parent, std::function<void(int)> on_press);

  // Shows every cell: its letter white when on, black (invisible on black) when off.
  void Render(const PatternGrid& grid);
  // The label of cell `cell` (1..PatternGrid::kCells).
  CellLabel* Cell(int cell) const { return m_cells.at(static_cast<std::size_t>(cell - 1)); }
  // The transparent widget that draws the grid lines.
  QWidget* Lines() const { return m_lines; }

 private:
  std::array<CellLabel*, PatternGrid::kCells> m_cells{};
  QWidget* m_lines;
};

}  // namespace padloom
