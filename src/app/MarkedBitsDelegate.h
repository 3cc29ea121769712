#pragma once

#include <QStyledItemDelegate>

namespace padloom {

// Paints a cell of the input table: a word's text has one character per button, so each button
// is a cell of its own inside it. The marks of bits that no button has ("[0]") are drawn in the
// colour the model gives them, and the button the keyboard stands on gets a frame while the table
// has the focus. The same places answer which button a point is over.
class MarkedBitsDelegate final : public QStyledItemDelegate {
 public:
  // The roles the model answers: where the marks start in the display text (-1: none), the colour
  // to draw them in, and the button (0-based in the text) the cursor stands on (-1: none).
  static constexpr int kMarksStartRole = Qt::UserRole + 1;
  static constexpr int kMarksColourRole = Qt::UserRole + 2;
  static constexpr int kCursorButtonRole = Qt::UserRole + 3;

  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

  // The place of the `button`-th character of `index`'s text in a cell laid out as `option`.
  QRect ButtonRect(const QStyleOptionViewItem& option, const QModelIndex& index, int button) const;
  // The character of the text under `x`, counted from 0 at the text's start; -1 left of it.
  int ButtonAt(const QStyleOptionViewItem& option, const QModelIndex& index, int x) const;

 private:
  // Where the text of `item` (its style option, initialised) is drawn.
  QRect TextArea(const QStyleOptionViewItem& item) const;
};

}  // namespace padloom
