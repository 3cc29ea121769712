#pragma once

#include <QCheckBox>

namespace padloom {

// A check box that a click anywhere in its rectangle toggles, as a designed box does; a plain
// QCheckBox takes clicks only on its indicator and its text.
class WholeAreaCheckBox final : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  bool hitButton(const QPoint& pos) const override;
};

}  // namespace padloom
