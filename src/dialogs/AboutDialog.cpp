/*
 * Builds a fixed-size About box from a table of control places and closes it with its one button
 * or the close box. Each control is created as a child of the dialog and then placed by its name
 * in kDesign, so names in the table and in the constructor must agree. The key handler keeps Esc
 * from reaching QDialog.
 */
#include "dialogs/AboutDialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "widgets/FormDesign.h"
#include "widgets/PadPicture.h"
#include "widgets/ProgramIdentity.h"

namespace padloom {
namespace {

constexpr char kCreditLine[] = "The Padloom developers \u00b7 MIT licence";
// Like the credit line, it holds a character outside ASCII and is therefore read with
// QString::fromUtf8; fromLatin1 would turn each UTF-8 byte into a character of its own.
constexpr char kCopyrightNotice[] =
    "Copyright \u00a9 2026 The Padloom developers.\nFree software under the MIT licence: see the "
    "file LICENSE.";

constexpr std::array<ControlPlace, 5> kControls{{
    {"lblAbout", {45, 45, 3570, 285}},
    {"Label1", {45, 360, 3570, 285}},
    {"Image1", {1215, 720, 1155, 1200}},
    {"Label2", {45, 2070, 3570, 285}},
    {"cmdOK", {1170, 2430, 1230, 510}},
}};
constexpr FormDesign<5> kDesign{"frmAbout", 3630, 3000, kControls};

QLabel* MakeLine(QDialog* dialog, const char* name, const QString& text, bool bold) {
  auto* label = Place(new QLabel(text, dialog), kDesign, name);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label->setFont(ArialFont(9.75, bold));
  return label;
}

}  // namespace

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  SetUpForm(*this, kDesign, QStringLiteral("About SNES9x Padloom"));

  MakeLine(this, "lblAbout",
           QStringLiteral("SNES9x Padloom v") + QString::fromLatin1(kProgramVersion), true);
  // The credit line names the licence; the whole notice is one hover away, as the box has no
  // room for another line.
  QLabel* credit = MakeLine(this, "Label1", QString::fromUtf8(kCreditLine), false);
  credit->setToolTip(QString::fromUtf8(kCopyrightNotice));
  auto* image = Place(new QLabel(this), kDesign, "Image1");
  // The picture is made to the label's size, so the label has to be placed first.
  image->setPixmap(PadPicture(image->size()));
  MakeLine(this, "Label2", QStringLiteral("padloom.example.org"), false);

  auto* ok = Place(new QPushButton(QStringLiteral("Holla"), this), kDesign, "cmdOK");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// QDialog's own handler would reject the dialog on the cancel key. Other keys still go to it,
// which is how Enter presses the default button.
void AboutDialog::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Cancel)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace padloom
