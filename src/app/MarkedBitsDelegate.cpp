/*
 * Draws the input table's cells and finds the button under a point from the same measurements.
 * TextArea gives the place of the text, ButtonRect divides it into steps one character wide, and
 * ButtonAt is the reverse of ButtonRect. paint uses TextArea for two-coloured text and ButtonRect
 * for the cursor's frame, so a change to the margin or font moves drawing and hit testing
 * together.
 */
#include "app/MarkedBitsDelegate.h"

#include <QApplication>
#include <QPainter>

namespace padloom {

// Expects an option already filled by initStyleOption. A focus margin of 2 takes 3 pixels off each
// side of the style's text rectangle.
QRect MarkedBitsDelegate::TextArea(const QStyleOptionViewItem& item) const {
  const QStyle* style = item.widget != nullptr ? item.widget->style() : QApplication::style();
  const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
  // The margin the style leaves beside an item's text, as it draws it.
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, item.widget) + 1;
  return area.adjusted(margin, 0, -margin, 0);
}

QRect MarkedBitsDelegate::ButtonRect(const QStyleOptionViewItem& option, const QModelIndex& index,
                                     int button) const {
  QStyleOptionViewItem item(option);
  initStyleOption(&item, index);
  const QRect text = TextArea(item);
  const QFontMetrics metrics(item.font);
  // One width serves for each character, which holds only with a fixed-pitch font. With the text
  // at x 5 and a width of 8, button 3 starts at 29.
  const int width = metrics.horizontalAdvance(QLatin1Char('M'));
  return {text.left() + button * width, option.rect.top(), width, option.rect.height()};
}

int MarkedBitsDelegate::ButtonAt(const QStyleOptionViewItem& option, const QModelIndex& index,
                                 int x) const {
  const QRect first = ButtonRect(option, index, 0);
  // Tested before the division, which rounds towards zero: a point 3 pixels left of the text would
  // otherwise count as button 0. There is no upper limit, so a point right of the text gives a
  // number past its last character.
  if (x < first.left() || first.width() <= 0) {
    return -1;
  }
  return (x - first.left()) / first.width();
}

void MarkedBitsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  const QVariant start = index.data(kMarksStartRole);
  const QVariant cursor = index.data(kCursorButtonRole);
  const bool marked = start.isValid() && start.toInt() >= 0;
  const bool framed = cursor.isValid() && cursor.toInt() >= 0 && option.widget != nullptr &&
                      option.widget->hasFocus();
  if (!marked) {
    QStyledItemDelegate::paint(painter, option, index);
  } else {
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QString text = item.text;
    // With the text emptied the style draws the rest of the cell, and the text is not painted
    // twice.
    item.text.clear();
    const QStyle* style = item.widget != nullptr ? item.widget->style() : QApplication::style();
    // The background, selection and focus as usual, then the text in two colours.
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
    const QRect text_area = TextArea(item);
    // For a text "AB[0]" with start 2, "AB" is drawn in the item's text colour and "[0]" in the
    // marks' colour, moved right by the width of "AB".
    const QString buttons = text.left(start.toInt());
    painter->save();
    painter->setFont(item.font);
    painter->setPen(item.palette.color(QPalette::Normal, QPalette::Text));
    painter->drawText(text_area, Qt::AlignVCenter | Qt::AlignLeft, buttons);
    const int advance = QFontMetrics(item.font).horizontalAdvance(buttons);
    painter->setPen(index.data(kMarksColourRole).value<QColor>());
    painter->drawText(text_area.adjusted(advance, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                      text.mid(start.toInt()));
    painter->restore();
  }
  if (framed) {
    // drawRect with a thin pen covers one pixel more than the rectangle's width and height. In a
    // cell 8 wide and 20 high the frame fills columns 0 to 7 and rows 1 to 18, leaving one pixel
    // free above and below.
    const QRect cell = ButtonRect(option, index, cursor.toInt()).adjusted(0, 1, -1, -2);
    painter->save();
    // In the text's own colour, so that it shows on a highlighted row too.
    const QVariant text_colour = index.data(Qt::ForegroundRole);
    QPen pen(text_colour.canConvert<QColor>()
                 ? text_colour.value<QColor>()
                 : option.palette.color(QPalette::Active, QPalette::Text));
    pen.setStyle(Qt::DotLine);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(cell);
    painter->restore();
  }
}

}  // namespace padloom
