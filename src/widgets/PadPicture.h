#pragma once

#include <QPixmap>
#include <QSize>

namespace padloom {

// Our picture of a pad seen from above, its cross on the left and four buttons on the right,
// drawn at `size`: the About box shows it and the main window wears it as its icon.
QPixmap PadPicture(QSize size);

}  // namespace padloom
