#include "dialogs/TextInputDialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "widgets/FormDesign.h"

namespace padloom {
namespace {

constexpr std::array<ControlPlace, 3> kControls{{
    {"txtInput", {90, 180, 3165, 375}},
    {"cmdOK", {90, 675, 1545, 510}},
    {"cmdCancel", {1710, 675, 1545, 510}},
}};
constexpr FormDesign<3> kDesign{"frmTextInput", 3360, 1275, kControls};

}  // namespace

TextInputDialog::TextInputDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_txt_input(Place(new QLineEdit(this), kDesign, "txtInput")),
      m_cmd_ok(Place(new QPushButton(this), kDesign, "cmdOK")),
      m_cmd_cancel(Place(new QPushButton(this), kDesign, "cmdCancel")) {
  SetUpForm(*this, kDesign, QStringLiteral("Text Input"));

  m_cmd_ok->setText(QStringLiteral("&OK"));
  m_cmd_ok->setDefault(true);
  m_cmd_cancel->setText(QStringLiteral("&Cancel"));
  connect(m_cmd_ok, &QPushButton::clicked, this, &TextInputDialog::ClickOK);
  connect(m_cmd_cancel, &QPushButton::clicked, this, &TextInputDialog::reject);
  m_txt_input->setFocus();
}

void TextInputDialog::ClickOK() {
  if (!m_txt_input->text().isEmpty()) {
    sInput = m_txt_input->text();
  }
  accept();
}

void TextInputDialog::reject() {
  sInput.clear();
  QDialog::reject();
}

}  // namespace padloom
