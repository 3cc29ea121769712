#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <cstddef>

#include "widgets/Fonts.h"
#include "widgets/Twips.h"

namespace padloom {

// A fixed-size window as designed: its object name, its client size in twips and the places of
// its controls.
template <std::size_t N>
struct FormDesign {
  const char* object_name;
  int client_width;
  int client_height;
  std::array<ControlPlace, N> controls;
};

// Names `form` after `design`, titles it `title`, gives it the window font and fixes its client
// area at the designed size.
template <std::size_t N>
void SetUpForm(QWidget& form, const FormDesign<N>& design, const QString& title) {
  form.setObjectName(QString::fromLatin1(design.object_name));
  form.setWindowTitle(title);
  form.setFont(WindowFont());
  form.setFixedSize(Px(design.client_width), Px(design.client_height));
}

// Names `widget` `name` and puts it at its place in `design`; returns it.
template <typename Widget, std::size_t N>
Widget* Place(Widget* widget, const FormDesign<N>& design, const QString& name) {
  return Placed(widget, design.controls, name);
}
template <typename Widget, std::size_t N>
Widget* Place(Widget* widget, const FormDesign<N>& design, const char* name) {
  return Placed(widget, design.controls, QString::fromLatin1(name));
}

}  // namespace padloom
