// iconexport SVG PNG SIZE: draws the pad picture as a scalable icon into SVG and as a SIZE x SIZE
// pixel icon into PNG.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>

#include "widgets/PadPicture.h"

namespace {

bool WriteSvg(const QString& path, int size) {
  QSvgGenerator svg;
  svg.setFileName(path);
  svg.setSize(QSize(size, size));
  // At 96 dots per inch the drawing's pixels are CSS pixels: the file says it is size x size.
  svg.setResolution(96);
  svg.setViewBox(QRect(0, 0, size, size));
  svg.setTitle(QStringLiteral("Padloom"));
  svg.setDescription(QStringLiteral("A pad seen from above"));
  QPainter painter;
  if (!painter.begin(&svg)) {
    return false;
  }
  padloom::PaintPadPicture(painter, QSizeF(size, size));
  return painter.end();
}

bool WritePng(const QString& path, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    padloom::PaintPadPicture(painter, QSizeF(size, size));
  }
  return image.save(path, "PNG");
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  bool size_ok = false;
  const int size = arguments.size() == 4 ? arguments[3].toInt(&size_ok) : 0;
  if (!size_ok || size < 16 || size > 4096) {
    std::fputs("usage: iconexport SVG PNG SIZE (16 to 4096)\n", stderr);
    return 2;
  }
  if (!WriteSvg(arguments[1], size)) {
    std::fprintf(stderr, "iconexport: cannot write %s\n", qPrintable(arguments[1]));
    return 1;
  }
  if (!WritePng(arguments[2], size)) {
    std::fprintf(stderr, "iconexport: cannot write %s\n", qPrintable(arguments[2]));
    return 1;
  }
  return 0;
}
