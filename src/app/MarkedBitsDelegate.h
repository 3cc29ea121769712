#pragma once

#include <QStyledItemDelegate>

namespace padloom {

// Paints a cell of the input table whose text ends in the marks of bits that no button has
// ("[0]"): the buttons in the cell's own colour and only the marks in the colour the model gives
// them. Other cells are painted as usual.
class MarkedBitsDelegate final : public QStyledItemDelegate {
 public:
  // The roles the model answers: where the marks start in the display text (-1: none), and the
  // colour to draw them in.
  static constexpr int kMarksStartRole = Qt::UserRole + 1;
  static constexpr int kMarksColourRole = Qt::UserRole + 2;

  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};

}  // namespace padloom
