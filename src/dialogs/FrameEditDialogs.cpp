/*
 * Builds two small forms, one asking how many blank frames to insert and one asking which frames
 * to splice and where. Both make their spin boxes in the initializer list with FrameBox and finish
 * with AddButtons, whose OK handler sets the flag that accepted() returns before it closes the
 * dialog. The splice form also runs Follow on each change, which shows a summary of the current
 * choice and enables OK only while that choice fits. Neither form changes the movie; they only
 * hold the values for whoever opened them.
 */
#include "dialogs/FrameEditDialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "view/FrameEditing.h"

namespace padloom {
namespace {

// CustomizeWindowHint switches off the default title bar buttons, so the window gets just what is
// named here: a title and a close box.
constexpr Qt::WindowFlags kToolFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

QSpinBox* FrameBox(QWidget* parent, const char* name, int low, int high, int value) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(QLatin1String(name));
  // An upper limit below `low` is raised to it, so the range is never inverted: low 1 with high 0
  // leaves 1 as the only value.
  box->setRange(low, std::max(low, high));
  // The range has to be set first: a new spin box runs from 0 to 99 and would cut a larger value.
  box->setValue(value);
  return box;
}

// OK and Cancel below `form`; OK sets `*accepted`.
QPushButton* AddButtons(QDialog& dialog, QFormLayout* form, bool* accepted) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  ok->setObjectName(QStringLiteral("cmdOK"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
  // The flag is set before accept(), so a slot that runs on the dialog's accepted or finished
  // signal already sees it.
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, accepted] {
    *accepted = true;
    dialog.accept();
  });
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(form);
  layout->addWidget(buttons);
  // Ties the window to the layout's size hint, so it fits its content and the user cannot resize
  // it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  return ok;
}

}  // namespace

InsertBlankFramesDialog::InsertBlankFramesDialog(QWidget* parent, std::int64_t before, int most)
    : QDialog(parent, kToolFlags), m_count(FrameBox(this, "txtCount", 1, most, 1)) {
  setObjectName(QStringLiteral("frmInsertBlankFrames"));
  setWindowTitle(QStringLiteral("Insert Blank Frames"));
  auto* form = new QFormLayout;
  auto* about = new QLabel(QStringLiteral("Frames without a button go in before frame %1; the "
                                          "frames from there on move back.")
                               .arg(before),
                           this);
  about->setWordWrap(true);
  form->addRow(about);
  form->addRow(QStringLiteral("&Frames to insert:"), m_count);
  AddButtons(*this, form, &m_accepted);
  m_count->setFocus();
  m_count->selectAll();
}

// The target box goes up to last + 1, one past the final frame, so that frames can be added at the
// end. With `last` 99 it takes 0 to 100, and an `at` of 150 starts at 100.
SpliceDialog::SpliceDialog(QWidget* parent, const QString& other, int other_last, int at, int last)
    : QDialog(parent, kToolFlags),
      m_first(FrameBox(this, "txtFrom", 0, other_last, 0)),
      m_last(FrameBox(this, "txtTo", 0, other_last, other_last)),
      m_at(FrameBox(this, "txtAt", 0, last + 1, std::clamp(at, 0, last + 1))),
      m_insert(new QCheckBox(QStringLiteral("&Insert them before that frame (else they "
                                            "overwrite the frames from there on)"),
                             this)),
      m_what(new QLabel(this)),
      m_target_last(last) {
  setObjectName(QStringLiteral("frmSplice"));
  setWindowTitle(QStringLiteral("Splice"));
  m_insert->setObjectName(QStringLiteral("chkInsert"));
  auto* form = new QFormLayout;
  auto* about = new QLabel(QStringLiteral("Frames of %1 (frames 0 to %2) go into this movie, for "
                                          "the players both movies hold.")
                               .arg(other)
                               .arg(other_last),
                           this);
  about->setWordWrap(true);
  form->addRow(about);
  form->addRow(QStringLiteral("&From frame:"), m_first);
  form->addRow(QStringLiteral("&To frame:"), m_last);
  form->addRow(QStringLiteral("&At frame:"), m_at);
  form->addRow(m_insert);
  m_what->setObjectName(QStringLiteral("lblWhat"));
  form->addRow(m_what);
  m_ok = AddButtons(*this, form, &m_accepted);
  for (QSpinBox* box : {m_first, m_last, m_at}) {
    connect(box, &QSpinBox::valueChanged, this, &SpliceDialog::Follow);
  }
  connect(m_insert, &QCheckBox::toggled, this, &SpliceDialog::Follow);
  // No signal has fired for the starting values, so the label and OK are set by hand here. Follow
  // uses m_ok, so this must come after AddButtons.
  Follow();
  m_first->setFocus();
  m_first->selectAll();
}

// The boxes do not limit one another, so the first frame can be above the last one here; SummaryOf
// judges the whole choice, and its `fits` decides OK.
void SpliceDialog::Follow() {
  const SpliceChoice choice{
      {m_first->value(), m_last->value()}, m_at->value(), m_insert->isChecked()};
  const SpliceSummary summary = SummaryOf(choice, m_target_last);
  m_what->setText(QString::fromStdString(summary.text));
  m_ok->setEnabled(summary.fits);
}

}  // namespace padloom
