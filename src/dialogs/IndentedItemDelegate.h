#pragma once

#include <QStyledItemDelegate>

namespace padloom {

// Draws each item shifted right by its indentation level (the int stored under kDepthRole) times
// kIndentPixels, so that a flat list can show a folder tree.
class IndentedItemDelegate final : public QStyledItemDelegate {
 public:
  static constexpr int kDepthRole = Qt::UserRole + 1;
  static constexpr int kIndentPixels = 10;

  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace padloom
