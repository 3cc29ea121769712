#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

namespace padloom {

// The window system's colour indices that the program uses, each rendered by one palette role.
enum class SystemColour {
  kWindowBackground = 5,      // QPalette::Base: enabled frame fields
  kInactiveBorder = 11,       // QPalette::Window: the main window's background
  kHighlightedText = 14,      // QPalette::HighlightedText: the grid's lines
  kInactiveCaptionText = 19,  // QPalette::Button: the grey of disabled and locked fields
};

// The colour the window system gives `colour`: read from the application's palette, never from a
// widget's own, which the program may have changed.
inline QColor ColourOf(SystemColour colour) {
  const QPalette palette = QGuiApplication::palette();
  switch (colour) {
    case SystemColour::kWindowBackground:
      return palette.color(QPalette::Active, QPalette::Base);
    case SystemColour::kInactiveBorder:
      return palette.color(QPalette::Active, QPalette::Window);
    case SystemColour::kHighlightedText:
      return palette.color(QPalette::Active, QPalette::HighlightedText);
    case SystemColour::kInactiveCaptionText:
      return palette.color(QPalette::Active, QPalette::Button);
  }
  return {};
}

}  // namespace padloom
