#include "app/MarkedBitsDelegate.h"

#include <QApplication>
#include <QPainter>

namespace padloom {

void MarkedBitsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  const QVariant start = index.data(kMarksStartRole);
  if (!start.isValid() || start.toInt() < 0) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  QStyleOptionViewItem item(option);
  initStyleOption(&item, index);
  const QString text = item.text;
  item.text.clear();
  const QStyle* style = item.widget != nullptr ? item.widget->style() : QApplication::style();
  // The background, selection and focus as usual, then the text in two colours.
  style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
  const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, item.widget) + 1;
  const QRect text_area = area.adjusted(margin, 0, -margin, 0);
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

}  // namespace padloom
