#include "dialogs/AboutDialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <array>

#include "app/Fonts.h"
#include "app/Twips.h"

namespace padloom {
namespace {

constexpr int kClientWidth = 3630;
constexpr int kClientHeight = 3000;

constexpr std::array<ControlPlace, 5> kAboutControls{{
    {"lblAbout", {45, 45, 3570, 285}},
    {"Label1", {45, 360, 3570, 285}},
    {"Image1", {1215, 720, 1155, 1200}},
    {"Label2", {45, 2070, 3570, 285}},
    {"cmdOK", {1170, 2430, 1230, 510}},
}};

QRect PlaceOf(const char* name) {
  return PlaceOf(kAboutControls, QString::fromLatin1(name));
}

// Our picture: a pad seen from above, its cross on the left and four buttons on the right.
QPixmap DrawPad(QSize size) {
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const double w = size.width();
  const double h = size.height();
  const QRectF body(2, h * 0.30, w - 4, h * 0.42);
  QPainterPath outline;
  outline.addRoundedRect(body, body.height() / 2, body.height() / 2);
  painter.setPen(QPen(QColor(60, 60, 70), 1.5));
  painter.setBrush(QColor(200, 200, 210));
  painter.drawPath(outline);

  const QPointF cross(w * 0.27, h * 0.51);
  const double arm = w * 0.07;
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(40, 40, 48));
  painter.drawRect(QRectF(cross.x() - arm * 2.2, cross.y() - arm / 2, arm * 4.4, arm));
  painter.drawRect(QRectF(cross.x() - arm / 2, cross.y() - arm * 2.2, arm, arm * 4.4));

  const QPointF centre(w * 0.73, h * 0.51);
  const double step = w * 0.085;
  const double radius = w * 0.05;
  const std::array<std::pair<QPointF, QColor>, 4> buttons{{
      {{centre.x(), centre.y() - step}, QColor(60, 120, 220)},  // X
      {{centre.x() + step, centre.y()}, QColor(210, 50, 50)},   // A
      {{centre.x(), centre.y() + step}, QColor(240, 200, 40)},  // B
      {{centre.x() - step, centre.y()}, QColor(50, 160, 70)},   // Y
  }};
  for (const auto& [at, colour] : buttons) {
    painter.setBrush(colour);
    painter.drawEllipse(at, radius, radius);
  }

  painter.setBrush(QColor(120, 120, 130));
  const double pill = w * 0.09;
  painter.drawRoundedRect(QRectF(w * 0.42, h * 0.56, pill, pill / 3), 2, 2);
  painter.drawRoundedRect(QRectF(w * 0.53, h * 0.56, pill, pill / 3), 2, 2);
  return pixmap;
}

QLabel* MakeLine(QDialog* dialog, const char* name, const QString& text, bool bold) {
  auto* label = new QLabel(text, dialog);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(PlaceOf(name));
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label->setFont(ArialFont(9.75, bold));
  return label;
}

}  // namespace

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("About SNES9x Padloom"));
  setFont(WindowFont());
  setFixedSize(Px(kClientWidth), Px(kClientHeight));

  MakeLine(this, "lblAbout", QStringLiteral("SNES9x Padloom v1.0"), true);
  MakeLine(this, "Label1", QStringLiteral("Drawn and written by the Padloom team"), false);
  auto* image = new QLabel(this);
  image->setObjectName(QStringLiteral("Image1"));
  image->setGeometry(PlaceOf("Image1"));
  image->setPixmap(DrawPad(image->size()));
  MakeLine(this, "Label2", QStringLiteral("padloom.example.org"), false);

  auto* ok = new QPushButton(QStringLiteral("Holla"), this);
  ok->setObjectName(QStringLiteral("cmdOK"));
  ok->setGeometry(PlaceOf("cmdOK"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutDialog::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Cancel)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace padloom
