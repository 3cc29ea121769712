#include "app/InputTableView.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>

namespace padloom {
namespace {

// A notch of the wheel is 120 eighths of a degree, and moves three rows as lists do.
constexpr int kNotch = 120;
constexpr int kRowsPerNotch = 3;

}  // namespace

InputTableView::InputTableView(QWidget* parent) : QTableView(parent) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAutoScroll(false);
  setTabKeyNavigation(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setFocusPolicy(Qt::StrongFocus);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionsClickable(false);
}

int InputTableView::RowHeight() const {
  return verticalHeader()->defaultSectionSize();
}

int InputTableView::RowsInView() const {
  const int height = viewport()->height();
  return std::max(1, (height + RowHeight() - 1) / RowHeight());
}

int InputTableView::WholeRowsInView() const {
  return std::max(1, viewport()->height() / RowHeight());
}

int InputTableView::RowAtY(int y) const {
  // Rounded towards minus infinity, so that a point just above the table is row -1.
  return y >= 0 ? y / RowHeight() : -1 - (-y - 1) / RowHeight();
}

void InputTableView::wheelEvent(QWheelEvent* event) {
  m_wheel_rest += event->angleDelta().y();
  const int notches = m_wheel_rest / kNotch;
  m_wheel_rest -= notches * kNotch;
  if (notches != 0) {
    emit Scrolled(-notches * kRowsPerNotch);
  }
  event->accept();
}

void InputTableView::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  if (event->button() == Qt::LeftButton) {
    emit Pressed(RowAtY(event->position().toPoint().y()),
                 (event->modifiers() & Qt::ShiftModifier) != 0);
  }
  event->accept();
}

void InputTableView::mouseMoveEvent(QMouseEvent* event) {
  if ((event->buttons() & Qt::LeftButton) != 0) {
    emit Dragged(RowAtY(event->position().toPoint().y()));
  }
  event->accept();
}

void InputTableView::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
}

void InputTableView::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
}

void InputTableView::keyPressEvent(QKeyEvent* event) {
  const bool extend = (event->modifiers() & Qt::ShiftModifier) != 0;
  const int page = std::max(1, WholeRowsInView() - 1);
  switch (event->key()) {
    case Qt::Key_Up:
      emit Stepped(-1, extend);
      break;
    case Qt::Key_Down:
      emit Stepped(1, extend);
      break;
    case Qt::Key_PageUp:
      emit Scrolled(-page);
      break;
    case Qt::Key_PageDown:
      emit Scrolled(page);
      break;
    case Qt::Key_Home:
      emit ScrolledToEnd(false);
      break;
    case Qt::Key_End:
      emit ScrolledToEnd(true);
      break;
    default:
      // Other keys would move a current cell, which the table does not have.
      event->ignore();
      return;
  }
  event->accept();
}

void InputTableView::focusInEvent(QFocusEvent* event) {
  // The item view would make the first cell current and frame it: the picked range is the
  // highlight, not a cell.
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
}

void InputTableView::contextMenuEvent(QContextMenuEvent* event) {
  emit MenuAsked(RowAtY(event->pos().y()), event->globalPos());
  event->accept();
}

void InputTableView::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  emit Resized();
}

}  // namespace padloom
