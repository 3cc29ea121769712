/*
 * Lets the user tick which players a converted copy of the movie shall have, and starts the
 * conversion. The ControllersTool holds the state: a click is passed to it first, and Render then
 * copies its state back into the controls, so the dialog makes no decisions of its own. The dialog
 * accepts itself when the tool reports that Convert succeeded, and otherwise stays open.
 */
#include "dialogs/ControllersDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "movie/ControllersTool.h"
#include "movie/ConversionTexts.h"
#include "widgets/FormDesign.h"
#include "widgets/SystemColours.h"
#include "widgets/WholeAreaCheckBox.h"

namespace padloom {
namespace {

namespace texts = conversion_texts;

// The player boxes stand 450 units apart with player 5 on top, from 720 down to 2520 for player 1.
constexpr std::array<ControlPlace, 12> kControls{{
    {"lblExplain", {0, 0, 7080, 510}},
    {"chkPlayer5", {225, 720, 2040, 465}},
    {"chkPlayer4", {225, 1170, 2040, 465}},
    {"chkPlayer3", {225, 1620, 2040, 465}},
    {"chkPlayer2", {225, 2070, 2040, 465}},
    {"chkPlayer1", {225, 2520, 2040, 465}},
    {"lblFile", {2835, 765, 1230, 330}},
    {"txtFile", {4140, 720, 2895, 360}},
    {"lblCurrent", {2835, 1215, 1950, 330}},
    {"txtCurrent", {4860, 1170, 2175, 360}},
    {"cmdConvert", {3870, 2520, 1545, 510}},
    {"cmdCancel", {5490, 2520, 1545, 510}},
}};
constexpr FormDesign<12> kDesign{"frmControllers", 7140, 3075, kControls};

// The name finds the control's place in kDesign, so a name passed here must be in the table above.
// The parent owns the new widget.
template <typename Widget>
Widget* Make(QWidget* parent, const QString& name) {
  return Place(new Widget(parent), kDesign, name);
}

// A locked text box on the grey of locked fields.
QLineEdit* MakeLockedBox(QWidget* parent, const char* name) {
  auto* box = Make<QLineEdit>(parent, QString::fromLatin1(name));
  // Read-only text can still be selected and copied, unlike that of a disabled box; the grey has
  // to be set separately through the palette.
  box->setReadOnly(true);
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, ColourOf(SystemColour::kInactiveCaptionText));
  box->setPalette(palette);
  return box;
}

}  // namespace

ControllersDialog::ControllersDialog(ControllersTool& tool, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_tool(tool),
      m_lbl_explain(Make<QLabel>(this, QStringLiteral("lblExplain"))),
      m_chk_player{},
      m_lbl_file(Make<QLabel>(this, QStringLiteral("lblFile"))),
      m_txt_file(MakeLockedBox(this, "txtFile")),
      m_lbl_current(Make<QLabel>(this, QStringLiteral("lblCurrent"))),
      m_txt_current(MakeLockedBox(this, "txtCurrent")),
      m_cmd_convert(Make<QPushButton>(this, QStringLiteral("cmdConvert"))),
      m_cmd_cancel(Make<QPushButton>(this, QStringLiteral("cmdCancel"))) {
  SetUpForm(*this, kDesign, QString::fromLatin1(texts::kCaption));

  m_lbl_explain->setText(QString::fromLatin1(texts::kExplain));
  m_lbl_explain->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  m_lbl_explain->setWordWrap(true);
  for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
    auto* box = Make<WholeAreaCheckBox>(this, QStringLiteral("chkPlayer%1").arg(player));
    box->setText(QString::fromStdString(texts::PlayerBox(player)));
    // Uses clicked, which setChecked does not emit, so rendering cannot be taken for a user's
    // click. The player is captured by value because the loop variable changes and ends before a
    // click arrives.
    connect(box, &QCheckBox::clicked, this,
            [this, player](bool checked) { ClickPlayer(player, checked); });
    m_chk_player[static_cast<std::size_t>(player - 1)] = box;
  }
  m_lbl_file->setText(QString::fromLatin1(texts::kCurrentFile));
  m_lbl_current->setText(QString::fromLatin1(texts::kCurrentControllers));
  m_cmd_convert->setText(QString::fromLatin1(texts::kConvert));
  m_cmd_cancel->setText(QString::fromLatin1(texts::kCancel));
  // The window has no default button: Enter on a box must not write a copy.
  m_cmd_convert->setAutoDefault(false);
  m_cmd_cancel->setAutoDefault(false);
  connect(m_cmd_convert, &QPushButton::clicked, this, &ControllersDialog::ClickConvert);
  connect(m_cmd_cancel, &QPushButton::clicked, this, &ControllersDialog::reject);
  Render();
}

// Qt has already changed the box by now. Rendering afterwards shows what the tool made of the
// click, including a tick it did not take over and a change to whether Convert is available.
void ControllersDialog::ClickPlayer(int player, bool checked) {
  m_tool.SetChecked(player, checked);
  Render();
}

void ControllersDialog::ClickConvert() {
  if (m_tool.ClickConvert()) {
    accept();
  }
}

void ControllersDialog::Render() {
  for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
    QCheckBox* box = m_chk_player[static_cast<std::size_t>(player - 1)];
    // Holds back the box's signals, such as toggled, while its tick is set from the tool; it ends
    // with each pass of the loop.
    const QSignalBlocker blocker(box);
    box->setChecked(m_tool.IsChecked(player));
  }
  m_txt_file->setText(QString::fromStdString(m_tool.FileText()));
  // setText leaves the cursor at the end, which would scroll a long text to its tail; this shows
  // its start.
  m_txt_file->setCursorPosition(0);
  m_txt_current->setText(QString::fromStdString(m_tool.CurrentText()));
  m_cmd_convert->setEnabled(m_tool.ConvertEnabled());
}

}  // namespace padloom
