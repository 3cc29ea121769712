#include "dialogs/TextInputDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "widgets/Fonts.h"
#include "widgets/Twips.h"

namespace padloom {
namespace {

constexpr int kClientWidth = 3360;
constexpr int kClientHeight = 1275;

constexpr std::array<ControlPlace, 3> kTextInputControls{{
    {"txtInput", {90, 180, 3165, 375}},
    {"cmdOK", {90, 675, 1545, 510}},
    {"cmdCancel", {1710, 675, 1545, 510}},
}};

template <typename Widget>
Widget* Make(QWidget* parent, const char* name) {
  return Placed(new Widget(parent), kTextInputControls, QString::fromLatin1(name));
}

}  // namespace

TextInputDialog::TextInputDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_txt_input(Make<QLineEdit>(this, "txtInput")),
      m_cmd_ok(Make<QPushButton>(this, "cmdOK")),
      m_cmd_cancel(Make<QPushButton>(this, "cmdCancel")) {
  setObjectName(QStringLiteral("frmTextInput"));
  setWindowTitle(QStringLiteral("Text Input"));
  setFont(WindowFont());
  setFixedSize(Px(kClientWidth), Px(kClientHeight));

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
