/*
 * Translates wheel, mouse and key input on a table into signals that count in rows on screen. Most
 * handlers do not call the QTableView versions, which keeps the item view's own selection, current
 * cell and scrolling out of play. Pointer positions become rows through RowAtY and buttons through
 * ButtonUnder, which asks the MarkedBitsDelegate where it draws them. Row numbers are not checked
 * against the row count before they are emitted, so receivers must expect rows outside the table.
 */
#include "app/InputTableView.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

#include "app/MarkedBitsDelegate.h"
#include "app/MovieInputModel.h"
#include "grid/ControllerWord.h"
#include "view/RowText.h"
#include "view/ViewTexts.h"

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
  // Tab then leaves the table for the next widget instead of walking through its cells.
  setTabKeyNavigation(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setFocusPolicy(Qt::StrongFocus);
  verticalHeader()->hide();
  // RowAtY and the row counts divide by the default section size, so every row has to keep that
  // height.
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
  // Rounds up to count a cut last row: a height of 205 with rows of 20 gives 224 / 20 = 11, where
  // WholeRowsInView gives 10. Both report at least one row, even for an empty viewport.
  return std::max(1, (height + RowHeight() - 1) / RowHeight());
}

int InputTableView::WholeRowsInView() const {
  return std::max(1, viewport()->height() / RowHeight());
}

// With rows of 20, y = -1 and y = -20 give row -1 and y = -21 gives -2; plain division would put y
// = -5 in row 0.
int InputTableView::RowAtY(int y) const {
  // Rounded towards minus infinity, so that a point just above the table is row -1.
  return y >= 0 ? y / RowHeight() : -1 - (-y - 1) / RowHeight();
}

void InputTableView::wheelEvent(QWheelEvent* event) {
  // Fine-grained wheels send less than a notch at a time, so the remainder is kept. Three events
  // of 50 add up to 150: one notch, Scrolled(-3), and 30 left over. Division truncates towards
  // zero, so -150 likewise leaves -30.
  m_wheel_rest += event->angleDelta().y();
  const int notches = m_wheel_rest / kNotch;
  m_wheel_rest -= notches * kNotch;
  if (notches != 0) {
    emit Scrolled(-notches * kRowsPerNotch);
  }
  event->accept();
}

QPoint InputTableView::ButtonPoint(int row, int slot, int button) const {
  // Column 0 belongs to no player, so slot 0 is column 1. A bad index or another kind of delegate
  // gives the point (0, 0).
  const QModelIndex index = model()->index(row, slot + 1);
  const auto* delegate = dynamic_cast<const MarkedBitsDelegate*>(itemDelegate());
  if (!index.isValid() || delegate == nullptr) {
    return {};
  }
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.rect = visualRect(index);
  return delegate->ButtonRect(option, index, button).center();
}

// Writes `*slot` only when a button is found, so callers must not rely on it after -1.
int InputTableView::ButtonUnder(QPoint at, int* slot) const {
  const QModelIndex index = indexAt(at);
  const auto* delegate = dynamic_cast<const MarkedBitsDelegate*>(itemDelegate());
  if (!index.isValid() || index.column() < 1 || delegate == nullptr) {
    return -1;
  }
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  // The option from the view does not describe a particular cell, so the cell's rectangle is set
  // before the delegate measures in it. ButtonPoint prepares its option the same way, which keeps
  // the two in agreement.
  option.rect = visualRect(index);
  const int button = delegate->ButtonAt(option, index, at.x());
  if (button < 0 || button >= kButtons) {
    return -1;
  }
  *slot = index.column() - 1;
  return button;
}

void InputTableView::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  if (event->button() == Qt::LeftButton) {
    const QPoint at = event->position().toPoint();
    const bool extend = (event->modifiers() & Qt::ShiftModifier) != 0;
    int slot = 0;
    // With Shift held the buttons are not looked up, so the click extends the range even on top of
    // one. A press emits either ButtonPressed or Pressed, not both.
    const int button = extend ? -1 : ButtonUnder(at, &slot);
    if (button >= 0) {
      emit ButtonPressed(RowAtY(at.y()), slot, button);
    } else {
      emit Pressed(RowAtY(at.y()), extend);
    }
  }
  event->accept();
}

void InputTableView::mouseMoveEvent(QMouseEvent* event) {
  if ((event->buttons() & Qt::LeftButton) != 0) {
    // The viewport keeps the pointer while the button is held, so y can lie above or below it and
    // the row can be negative. This is also sent after a press that landed on a button.
    emit Dragged(RowAtY(event->position().toPoint().y()));
  }
  event->accept();
}

void InputTableView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    emit Released();
  }
  event->accept();
}

// Qt delivers the second press of a double click here, so it emits neither Pressed nor
// ButtonPressed, though the release that follows still emits Released.
void InputTableView::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
}

void InputTableView::keyPressEvent(QKeyEvent* event) {
  const bool extend = (event->modifiers() & Qt::ShiftModifier) != 0;
  // A page is one row less than fits, so that a row stays in sight: 10 whole rows move by 9. It is
  // at least 1, or a very low table would not move.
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
    case Qt::Key_Left:
      emit ButtonStepped(-1);
      break;
    case Qt::Key_Right:
      emit ButtonStepped(1);
      break;
    case Qt::Key_Space:
      emit ButtonToggled();
      break;
    default:
      // Other keys would move the item view's current cell: the window keeps its own.
      event->ignore();
      return;
  }
  event->accept();
}

void InputTableView::focusInEvent(QFocusEvent* event) {
  // The item view would make the first cell current and frame it: the picked range is the
  // highlight, not a cell.
  QAbstractScrollArea::focusInEvent(event);
  // The item view's own handler is bypassed above, so the repaint is asked for here.
  viewport()->update();
}

void InputTableView::contextMenuEvent(QContextMenuEvent* event) {
  emit MenuAsked(RowAtY(event->pos().y()), event->globalPos());
  event->accept();
}

bool InputTableView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const auto* shown = qobject_cast<const MovieInputModel*>(model());
    int slot = 0;
    const int button = ButtonUnder(help->pos(), &slot);
    const std::int64_t frame = shown != nullptr ? shown->FrameAt(RowAtY(help->pos().y())) : -1;
    // `frame` is -1 when the model is of another type, so the test for it must come before `shown`
    // is used. Returning true keeps the base class from showing a tip of its own.
    if (button < 0 || frame < 0 || slot >= shown->layout().ControllerCount) {
      QToolTip::hideText();
      event->ignore();
      return true;
    }
    const int player = shown->layout().slot_players[static_cast<std::size_t>(slot)];
    QToolTip::showText(
        help->globalPos(),
        QString::fromStdString(view_texts::ButtonCellTip(frame, player, ButtonLetter(button))),
        viewport());
    return true;
  }
  // The base class passes the viewport's mouse, wheel and menu events on to the handlers above.
  return QTableView::viewportEvent(event);
}

void InputTableView::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  // Sent after the table has handled its new size, and for a change of width too, since the
  // heights are not compared.
  emit Resized();
}

}  // namespace padloom
