/*
 * Builds the autofire and scrolling text forms, which collect a few values and report how the user
 * left them. AddButtons gives both the same OK, Cancel and Turn Off. OK and Turn Off write their
 * answer through a pointer into the dialog and then accept, so the dialog's result code is the
 * same for both and only answer() tells them apart. Cancel writes nothing, which leaves the
 * initial kCancel. The scrolling text form also works out the length of one pass again whenever
 * the message or the step changes.
 */
#include "dialogs/InsertChoiceDialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "grid/ScrollingWords.h"
#include "movie/InsertChoices.h"

namespace padloom {
namespace {

constexpr Qt::WindowFlags kToolFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

QSpinBox* FramesBox(QWidget* parent, int value) {
  auto* box = new QSpinBox(parent);
  // The range is set before the value, which is then clamped to it: a starting value of 0 becomes
  // 1.
  box->setRange(1, static_cast<int>(InsertChoices::kMaxFrames));
  box->setValue(value);
  return box;
}

// OK, Cancel and Turn Off below `form`; each ends the dialog with its answer in `*answer`.
QPushButton* AddButtons(QDialog& dialog, QFormLayout* form, ChoiceAnswer* answer, bool on) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  // A button with ResetRole makes the box emit neither accepted nor rejected, so its click needs
  // the connection of its own below.
  QPushButton* off = buttons->addButton(QStringLiteral("Turn O&ff"), QDialogButtonBox::ResetRole);
  off->setObjectName(QStringLiteral("cmdTurnOff"));
  off->setEnabled(on);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, answer] {
    *answer = ChoiceAnswer::kOk;
    dialog.accept();
  });
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(off, &QPushButton::clicked, &dialog, [&dialog, answer] {
    *answer = ChoiceAnswer::kTurnOff;
    dialog.accept();
  });
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(form);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  return off;
}

}  // namespace

AutofireDialog::AutofireDialog(QWidget* parent, int press, int release, bool on)
    : QDialog(parent, kToolFlags),
      m_press(FramesBox(this, press)),
      m_release(FramesBox(this, release)) {
  setObjectName(QStringLiteral("frmAutofire"));
  setWindowTitle(QStringLiteral("Autofire"));
  m_press->setObjectName(QStringLiteral("txtPress"));
  m_release->setObjectName(QStringLiteral("txtRelease"));
  auto* form = new QFormLayout;
  auto* about = new QLabel(QStringLiteral("Insert presses the buttons, then releases them, in "
                                          "turns from the starting frame on."),
                           this);
  about->setWordWrap(true);
  form->addRow(about);
  form->addRow(QStringLiteral("&Pressed frames:"), m_press);
  form->addRow(QStringLiteral("&Released frames:"), m_release);
  m_turn_off = AddButtons(*this, form, &m_answer, on);
  m_press->setFocus();
  m_press->selectAll();
}

ScrollTextDialog::ScrollTextDialog(QWidget* parent, const QString& text, int step, bool on,
                                   int max_length)
    : QDialog(parent, kToolFlags),
      m_text(new QLineEdit(text, this)),
      m_step(FramesBox(this, step)),
      m_pass(new QLabel(this)) {
  setObjectName(QStringLiteral("frmScrollText"));
  setWindowTitle(QStringLiteral("Scrolling Text"));
  m_text->setObjectName(QStringLiteral("txtMessage"));
  // A starting text longer than max_length is cut to it, since the limit also applies to what the
  // field already holds.
  m_text->setMaxLength(max_length);
  m_text->setMinimumWidth(m_text->fontMetrics().averageCharWidth() * 40);
  m_step->setObjectName(QStringLiteral("txtStep"));
  m_pass->setObjectName(QStringLiteral("lblPass"));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Message:"), m_text);
  form->addRow(QStringLiteral("&Frames per column:"), m_step);
  form->addRow(QStringLiteral("One pass:"), m_pass);
  m_turn_off = AddButtons(*this, form, &m_answer, on);
  // AddButtons returns Turn Off, so OK is looked up by the object name given to it there. The
  // lookup must follow that call, and the two names must stay the same.
  m_ok = findChild<QPushButton*>(QStringLiteral("cmdOK"));
  connect(m_text, &QLineEdit::textChanged, this, &ScrollTextDialog::Follow);
  connect(m_step, &QSpinBox::valueChanged, this, &ScrollTextDialog::Follow);
  // Sets the label and OK for the starting text; it needs both m_ok and m_pass to exist.
  Follow();
  m_text->setFocus();
  m_text->selectAll();
}

void ScrollTextDialog::Follow() {
  // Counts code points, not the UTF-16 units of QString: an emoji stored as a surrogate pair is
  // two units but one character here.
  const auto characters = static_cast<int>(m_text->text().toUcs4().size());
  m_ok->setEnabled(characters > 0);
  if (characters == 0) {
    m_pass->setText(QStringLiteral("type a message"));
    return;
  }
  // Each column step is held for the chosen number of frames: 60 steps at 2 frames each show as
  // 120 frames.
  const std::int64_t frames = ScrollingWords::StepsOf(characters) * m_step->value();
  m_pass->setText(QStringLiteral("%1 frames; OK sets Duration to it").arg(frames));
}

}  // namespace padloom
