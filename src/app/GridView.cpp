#include "app/GridView.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/MainWindowLayout.h"
#include "widgets/Fonts.h"
#include "widgets/SystemColours.h"

namespace padloom {
namespace {

// The grid's lines, drawn over the labels so that they part the black cells.
class GridLines final : public QWidget {
 public:
  explicit GridLines(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("gridLines"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QPoint top_left(Px(kGridLeft), Px(kGridTop));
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
  }
};

}  // namespace

CellLabel::CellLabel(int cell, std::function<void(int)> on_press, QWidget* parent)
    : QLabel(parent), m_cell(cell), m_on_press(std::move(on_press)) {}

void CellLabel::mousePressEvent(QMouseEvent* event) {
  // Any button toggles, on the way down; a drag touches only the cell pressed.
  event->accept();
  m_on_press(m_cell);
}

GridView::GridView(QWidget* parent, std::function<void(int)> on_press) {
  const QFont font = ArialFont(12, true);
  for (int cell = 1; cell <= PatternGrid::kCells; ++cell) {
    const int player = PatternGrid::RowOf(cell);
    const int column = PatternGrid::ColumnOf(cell);
    auto* label = new CellLabel(cell, on_press, parent);
    label->setObjectName(QStringLiteral("lblInputLabel%1").arg(cell));
    label->setText(QString::fromLatin1(PatternGrid::ColumnCaption(column)));
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    label->setGeometry(CellRect(player, column).ToPixels());
    m_cells[static_cast<std::size_t>(cell - 1)] = label;
  }
  m_lines = new GridLines(parent);
  m_lines->raise();
}

void GridView::Render(const PatternGrid& grid) {
  for (int cell = 1; cell <= PatternGrid::kCells; ++cell) {
    CellLabel* label = Cell(cell);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, grid.IsOn(cell) ? Qt::white : Qt::black);
    label->setPalette(palette);
  }
}

}  // namespace padloom
