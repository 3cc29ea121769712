/*
 * Shifts each list item right by its stored depth and widens its size hint by the same amount, so
 * that the view leaves room for the indented text.
 */
#include "dialogs/IndentedItemDelegate.h"

namespace padloom {
namespace {

// A row without a stored depth reads as 0 and stays at the left edge; depth 3 gives 30 pixels.
int IndentOf(const QModelIndex& index) {
  return index.data(IndentedItemDelegate::kDepthRole).toInt() * IndentedItemDelegate::kIndentPixels;
}

}  // namespace

void IndentedItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  QStyleOptionViewItem shifted(option);
  shifted.rect.adjust(IndentOf(index), 0, 0, 0);
  QStyledItemDelegate::paint(painter, shifted, index);
}

QSize IndentedItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
  return QStyledItemDelegate::sizeHint(option, index) + QSize(IndentOf(index), 0);
}

}  // namespace padloom
