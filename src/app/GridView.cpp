/*
 * Shows the pattern as a grid of labels and turns mouse and keyboard input into calls of the two
 * GridActions. Mouse events go from a CellLabel to Press, Drag and EndStroke, while keys arrive at
 * GridLines, which hands them to Key. The view does not change the picture itself: the actions do,
 * and Render then copies the result into m_on and the labels. Press and Drag read m_on right after
 * an action, so Render has to run before the action returns.
 */
#include "app/GridView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "app/MainWindowLayout.h"
#include "grid/GridTexts.h"
#include "widgets/Fonts.h"
#include "widgets/SystemColours.h"

namespace padloom {
namespace {

// How far apart the points are at which a drag's path is looked at, in pixels: less than a cell,
// so that a fast drag still passes every cell it crosses.
constexpr int kDragStep = 4;

// The grid's lines, drawn over the labels so that they part the black cells; it also takes the
// keyboard for the grid and frames the current cell while it has the focus.
class GridLines final : public QWidget {
 public:
  GridLines(QWidget* parent, GridView& view) : QWidget(parent), m_view(view) {
    setObjectName(QStringLiteral("gridLines"));
    // This widget lies above the labels, so without the attribute it would take the presses meant
    // for them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(QStringLiteral("Pattern grid"));
    const QPoint top_left(Px(kGridLeft), Px(kGridTop));
    // A QRect made from two points includes the second one, so the last line on the right and at
    // the bottom still falls inside the widget.
    setGeometry(QRect(top_left, QPoint(Px(kGridRight), Px(kGridBottom))));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(QPen(ColourOf(SystemColour::kHighlightedText), 1));
    const int left = Px(kGridLeft);
    const int top = Px(kGridTop);
    for (int k = 0; k <= 15; ++k) {
      const int x = Px(VerticalLineX(k)) - left;
      painter.drawLine(x, 0, x, Px(kGridBottom) - top);
    }
    for (int k = 0; k <= 5; ++k) {
      const int y = Px(HorizontalLineY(k)) - top;
      painter.drawLine(0, y, Px(kGridRight) - left, y);
    }
    if (hasFocus()) {
      painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), 2));
      // The 2 pixel pen is centred on the outline, so the rectangle is drawn one pixel further in
      // to keep the frame within its cell.
      painter.drawRect(m_view.CurrentRect().adjusted(1, 1, -1, -1));
    }
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (!m_view.Key(event->key())) {
      QWidget::keyPressEvent(event);
    }
  }
  void focusInEvent(QFocusEvent* event) override {
    update();
    QWidget::focusInEvent(event);
  }
  void focusOutEvent(QFocusEvent* event) override {
    update();
    QWidget::focusOutEvent(event);
  }

 private:
  GridView& m_view;
};

}  // namespace

CellLabel::CellLabel(int cell, GridView& view, QWidget* parent)
    : QLabel(parent), m_cell(cell), m_view(view) {}

void CellLabel::mousePressEvent(QMouseEvent* event) {
  // Any button toggles, on the way down.
  event->accept();
  m_view.Press(m_cell);
}

void CellLabel::mouseMoveEvent(QMouseEvent* event) {
  // The pressed label keeps the pointer until the button comes up, wherever it goes.
  event->accept();
  if (event->buttons() != Qt::NoButton) {
    // Drag compares points with the labels' geometry, which is in the parent's coordinates, not in
    // this label's.
    m_view.Drag(mapToParent(event->position().toPoint()));
  }
}

void CellLabel::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  // buttons() no longer holds the button just released, so with two held down the stroke goes on
  // until the second comes up.
  if (event->buttons() == Qt::NoButton) {
    m_view.EndStroke();
  }
}

GridView::GridView(QWidget* parent, GridActions actions) : m_actions(std::move(actions)) {
  const QFont font = ArialFont(12, true);
  for (int cell = 1; cell <= PatternGrid::kCells; ++cell) {
    const int player = PatternGrid::RowOf(cell);
    const int column = PatternGrid::ColumnOf(cell);
    // The parent owns the label, and the label keeps a reference to this view, so the view must
    // stay in place for as long as its labels can get events.
    auto* label = new CellLabel(cell, *this, parent);
    label->setObjectName(QStringLiteral("lblInputLabel%1").arg(cell));
    label->setText(QString::fromLatin1(PatternGrid::ColumnCaption(column)));
    label->setToolTip(
        QString::fromStdString(grid_texts::CellName(player, PatternGrid::ColumnCaption(column))));
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    // Without this the label would not fill itself with the Window colour that Render sets.
    label->setAutoFillBackground(true);
    label->setGeometry(CellRect(player, column).ToPixels());
    m_cells[static_cast<std::size_t>(cell - 1)] = label;
  }
  m_lines = new GridLines(parent, *this);
  m_lines->raise();
}

void GridView::Render(const PatternGrid& grid) {
  for (int cell = 1; cell <= PatternGrid::kCells; ++cell) {
    CellLabel* label = Cell(cell);
    const bool on = grid.IsOn(cell);
    m_on[static_cast<std::size_t>(cell - 1)] = on;
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, on ? Qt::white : Qt::black);
    label->setPalette(palette);
  }
}

// Compares the shown state before and after the toggle, as the action may leave the cell as it
// was. A cell that goes from off to on sets m_stroke to true, so the drag turns cells on; an
// unchanged cell clears m_stroke, and Drag then does nothing. The stroke's path starts at the
// cell's centre, since the pointer's exact place is not passed in.
void GridView::Press(int cell) {
  const bool before = m_on[static_cast<std::size_t>(cell - 1)];
  m_actions.toggle(cell);
  const bool after = m_on[static_cast<std::size_t>(cell - 1)];
  m_stroke = after != before ? std::optional<bool>(after) : std::nullopt;
  m_last_point = Cell(cell)->geometry().center();
  SetCurrent(cell);
  m_lines->setFocus(Qt::MouseFocusReason);
}

void GridView::Drag(QPoint point) {
  if (!m_stroke) {
    return;
  }
  // Every cell on the way from the last point, not only the one under the pointer now.
  const QPoint way = point - m_last_point;
  // The longer axis sets the number of samples. From (10, 10) to (30, 13) it is 20 / 4 = 5, looked
  // at x = 14, 18, 22, 26 and 30; a move of under 4 pixels still gets one. Multiplying by `step`
  // before dividing makes the last sample exactly `point`.
  const int steps = std::max(1, std::max(std::abs(way.x()), std::abs(way.y())) / kDragStep);
  for (int step = 1; step <= steps; ++step) {
    const int cell = CellAt(m_last_point + way * step / steps);
    // Several samples can fall in one cell; once Render has updated m_on, the later ones no longer
    // differ and call nothing. Cell 0 means that the sample hit no label.
    if (cell != 0 && m_on[static_cast<std::size_t>(cell - 1)] != *m_stroke) {
      m_actions.paint(cell, *m_stroke);
    }
  }
  m_last_point = point;
}

// Moves stop at the grid's edges instead of wrapping round, and a key that cannot move any further
// still returns true, so it is not passed on to the parent widget.
bool GridView::Key(int key) {
  const int player = PatternGrid::RowOf(m_current);
  const int column = PatternGrid::ColumnOf(m_current);
  switch (key) {
    case Qt::Key_Left:
      SetCurrent(PatternGrid::CellOf(player, std::max(1, column - 1)));
      return true;
    case Qt::Key_Right:
      SetCurrent(PatternGrid::CellOf(player, std::min(PatternGrid::kColumns, column + 1)));
      return true;
    case Qt::Key_Up:  // player 5's row is the top one
      SetCurrent(PatternGrid::CellOf(std::min(PatternGrid::kPlayers, player + 1), column));
      return true;
    case Qt::Key_Down:
      SetCurrent(PatternGrid::CellOf(std::max(1, player - 1), column));
      return true;
    case Qt::Key_Space:
      m_actions.toggle(m_current);
      return true;
    default:
      return false;
  }
}

QRect GridView::CurrentRect() const {
  // The label's geometry is relative to the parent, so the position of the lines' widget is taken
  // off.
  return Cell(m_current)->geometry().translated(-m_lines->pos());
}

int GridView::CellAt(QPoint point) const {
  for (int cell = 1; cell <= PatternGrid::kCells; ++cell) {
    if (Cell(cell)->geometry().contains(point)) {
      return cell;
    }
  }
  return 0;
}

void GridView::SetCurrent(int cell) {
  m_current = cell;
  // The frame is painted by the lines' widget, so it must repaint whenever the current cell
  // changes.
  m_lines->update();
}

}  // namespace padloom
