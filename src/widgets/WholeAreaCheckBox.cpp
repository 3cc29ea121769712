/*
 * Widens a check box's clickable area to its full rectangle, edges included.
 */
#include "widgets/WholeAreaCheckBox.h"

namespace padloom {

bool WholeAreaCheckBox::hitButton(const QPoint& pos) const {
  return rect().contains(pos);
}

}  // namespace padloom
