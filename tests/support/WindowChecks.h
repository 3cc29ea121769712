#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QRect>
#include <QString>
#include <QTest>
#include <QWidget>
#include <span>

namespace padloom::testing {

// The control `name` of `window` as a `Widget`; a failed expectation and null when there is none.
template <typename Widget = QWidget>
Widget* Find(QWidget& window, const QString& name) {
  auto* widget = window.findChild<Widget*>(name);
  EXPECT_NE(widget, nullptr) << "no control " << name.toStdString() << " of that kind";
  return widget;
}

// A control's designed place in twips, written out again so that a wrong table row shows.
struct Designed {
  const char* name;
  int left, top, width, height;
};

// Expects every control in `designed` at its designed place, 15 twips to the pixel.
inline void ExpectDesignedPlaces(QWidget& window, std::span<const Designed> designed) {
  for (const Designed& d : designed) {
    QWidget* control = Find(window, QString::fromLatin1(d.name));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->geometry(), QRect(d.left / 15, d.top / 15, d.width / 15, d.height / 15))
        << d.name;
  }
}

// Clicks `box` near the bottom right corner of its rectangle, far from its indicator and its text.
// A plain QCheckBox of the same text, font and place is clicked there first and must ignore it, so
// that the click shows the whole rectangle counts.
inline void ClickFarFromText(QCheckBox& box) {
  const QPoint corner(box.width() - 2, box.height() - 2);
  QCheckBox plain(box.text(), box.parentWidget());
  plain.setFont(box.font());
  plain.setGeometry(box.geometry());
  plain.show();
  QTest::mouseClick(&plain, Qt::LeftButton, {}, corner);
  EXPECT_FALSE(plain.isChecked()) << box.objectName().toStdString()
                                  << ": a plain box takes a click there, which proves nothing";
  QTest::mouseClick(&box, Qt::LeftButton, {}, corner);
}

// A shown main window for the dialogs to centre over.
struct MainStandIn {
  QWidget window;
  MainStandIn() {
    window.setGeometry(300, 200, 478, 388);
    window.show();
    QApplication::processEvents();
  }
};

}  // namespace padloom::testing
