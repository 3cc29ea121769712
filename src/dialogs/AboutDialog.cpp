#include "dialogs/AboutDialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <array>

#include "widgets/Fonts.h"
#include "widgets/PadPicture.h"
#include "widgets/ProgramIdentity.h"
#include "widgets/Twips.h"

namespace padloom {
namespace {

constexpr char kCreditLine[] = "The Padloom developers \u00b7 MIT licence";
constexpr char kCopyrightNotice[] =
    "Copyright \u00a9 2026 The Padloom developers.\nFree software under the MIT licence: see the "
    "file LICENSE.";

constexpr int kClientWidth = 3630;
constexpr int kClientHeight = 3000;

constexpr std::array<ControlPlace, 5> kAboutControls{{
    {"lblAbout", {45, 45, 3570, 285}},
    {"Label1", {45, 360, 3570, 285}},
    {"Image1", {1215, 720, 1155, 1200}},
    {"Label2", {45, 2070, 3570, 285}},
    {"cmdOK", {1170, 2430, 1230, 510}},
}};

template <typename Widget>
Widget* Place(Widget* widget, const char* name) {
  return Placed(widget, kAboutControls, QString::fromLatin1(name));
}

QLabel* MakeLine(QDialog* dialog, const char* name, const QString& text, bool bold) {
  auto* label = Place(new QLabel(text, dialog), name);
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

  MakeLine(this, "lblAbout",
           QStringLiteral("SNES9x Padloom v") + QString::fromLatin1(kProgramVersion), true);
  // The credit line names the licence; the whole notice is one hover away, as the box has no
  // room for another line.
  QLabel* credit = MakeLine(this, "Label1", QString::fromUtf8(kCreditLine), false);
  credit->setToolTip(QString::fromUtf8(kCopyrightNotice));
  auto* image = Place(new QLabel(this), "Image1");
  image->setPixmap(PadPicture(image->size()));
  MakeLine(this, "Label2", QStringLiteral("padloom.example.org"), false);

  auto* ok = Place(new QPushButton(QStringLiteral("Holla"), this), "cmdOK");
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
