// The main window's Insert menu: how Insert writes its words (Replace, Add, Remove), autofire and
// a scrolling message in place of the picture. What is chosen shows in the title and beside the
// Insert button, so that nobody inserts in a mode they forgot.
#include <QAction>
#include <QActionGroup>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>

#include "app/MainWindow.h"
#include "app/MainWindowLayout.h"
#include "app/QtTextInput.h"
#include "dialogs/InsertChoiceDialogs.h"
#include "grid/ScrollingWords.h"
#include "movie/InsertChoices.h"
#include "widgets/Placement.h"

namespace padloom {
namespace {

// The three arrays and m_mnu_modes run in parallel: index i gives one mode, its caption, its
// object name and its action. A new mode needs an entry at the same place in each, and a place in
// m_mnu_modes.
constexpr InsertMode kModes[] = {InsertMode::kReplace, InsertMode::kAdd, InsertMode::kRemove};
constexpr const char* kModeCaptions[] = {"&Replace", "&Add", "Re&move"};
constexpr const char* kModeNames[] = {"mnuReplace", "mnuAdd", "mnuRemove"};

}  // namespace

// The items are made unchecked here; the check marks are right only after RenderInsertChoices has
// run.
void MainWindow::BuildInsertMenu() {
  auto* menu = new QMenu(QStringLiteral("I&nsert"), this);
  menu->setObjectName(QStringLiteral("mnuInsert"));
  auto* modes = new QActionGroup(menu);
  modes->setExclusive(true);
  for (std::size_t i = 0; i < std::size(kModes); ++i) {
    QAction* action = menu->addAction(QString::fromLatin1(kModeCaptions[i]));
    action->setObjectName(QString::fromLatin1(kModeNames[i]));
    action->setCheckable(true);
    modes->addAction(action);
    m_mnu_modes[i] = action;
    // Copied so that the lambda, which runs long after the loop has ended, keeps its own mode
    // instead of a reference to the loop's variable.
    const InsertMode mode = kModes[i];
    connect(action, &QAction::triggered, this, [this, mode] {
      m_editor.insertion.choices().SetMode(mode);
      RenderInsertChoices();
    });
  }
  menu->addSeparator();
  m_mnu_autofire = menu->addAction(QStringLiteral("Auto&fire..."));
  m_mnu_autofire->setObjectName(QStringLiteral("mnuAutofire"));
  m_mnu_autofire->setCheckable(true);
  connect(m_mnu_autofire, &QAction::triggered, this, &MainWindow::ChooseAutofire);
  m_mnu_scroll = menu->addAction(QStringLiteral("&Scrolling Text..."));
  m_mnu_scroll->setObjectName(QStringLiteral("mnuScrollText"));
  m_mnu_scroll->setCheckable(true);
  connect(m_mnu_scroll, &QAction::triggered, this, &MainWindow::ChooseScrollText);

  // Right after the Edit menu, whatever else the bar holds.
  QMenuBar* bar = menuBar();
  const QList<QAction*> items = bar->actions();
  const auto* edit = findChild<QMenu*>(QStringLiteral("mnuEdit"));
  // The position behind Edit. indexOf answers -1 for an absent action, which becomes 0 here, and a
  // missing Edit menu gives -1, so both fail the test for after > 0 and the menu goes last. With
  // Edit at index 1 of 4 items, after is 2 and Insert goes in before items[2]; with Edit last
  // there is no item to insert before, so it is appended.
  const qsizetype after = edit == nullptr ? -1 : items.indexOf(edit->menuAction()) + 1;
  if (after > 0 && after < items.size()) {
    bar->insertMenu(items[after], menu);
  } else {
    bar->addMenu(menu);
  }
}

// The dialog starts from the autofire in force, or from 1 and 1 when there is none. An answer
// other than Ok or Turn off leaves the choices as they were.
void MainWindow::ChooseAutofire() {
  InsertChoices& choices = m_editor.insertion.choices();
  const std::optional<Autofire>& now = choices.autofire();
  AutofireDialog dialog(this, static_cast<int>(now ? now->press : 1),
                        static_cast<int>(now ? now->release : 1), now.has_value());
  CentreOver(dialog, *this);
  m_runner.Run(dialog);
  if (dialog.answer() == ChoiceAnswer::kOk) {
    choices.SetAutofire(dialog.press().value(), dialog.release().value());
  } else if (dialog.answer() == ChoiceAnswer::kTurnOff) {
    choices.ClearAutofire();
  }
  // Needed after a cancel too: the click has already flipped the checkable item's mark, and this
  // sets it back to the state of the choices.
  RenderInsertChoices();
}

void MainWindow::ChooseScrollText() {
  InsertChoices& choices = m_editor.insertion.choices();
  const std::optional<ScrollChoice>& now = choices.scroll();
  ScrollTextDialog dialog(this, now ? m_scroll_shown : QString(),
                          static_cast<int>(now ? now->frames_per_step : 1), now.has_value(),
                          TextStrip::kMaxCharacters);
  CentreOver(dialog, *this);
  m_runner.Run(dialog);
  // ChooseScroll runs only after an Ok. When it refuses, the remembered text stays as it was,
  // because the other branch asks for a different answer.
  if (dialog.answer() == ChoiceAnswer::kOk &&
      m_editor.insertion.ChooseScroll(CharacterCodes(dialog.text().text()), dialog.step().value(),
                                      m_editor.composer)) {
    // The choice is given character codes, so the text as typed is kept here to fill the dialog
    // when it is opened again.
    m_scroll_shown = dialog.text().text();
  } else if (dialog.answer() == ChoiceAnswer::kTurnOff) {
    choices.ClearScroll();
    m_scroll_shown.clear();
  }
  RenderMovie();
  RenderInsertChoices();
}

// Copies the state of the choices into the menu, title and tool tip, and never the other way.
// setChecked does not emit triggered, so the handlers of the menu items do not run from here.
void MainWindow::RenderInsertChoices() {
  const InsertChoices& choices = m_editor.insertion.choices();
  for (std::size_t i = 0; i < std::size(kModes); ++i) {
    m_mnu_modes[i]->setChecked(choices.mode() == kModes[i]);
  }
  m_mnu_autofire->setChecked(choices.autofire().has_value());
  m_mnu_scroll->setChecked(choices.scroll().has_value());
  const QString summary = QString::fromStdString(choices.Summary());
  // A summary X makes the title the window's caption followed by " - Insert: X"; an empty one
  // brings back the bare caption.
  setWindowTitle(summary.isEmpty()
                     ? QString::fromLatin1(kWindowTitle)
                     : QString::fromLatin1(kWindowTitle) + QStringLiteral(" - Insert: ") + summary);
  m_cmd_insert->setToolTip(summary.isEmpty() ? QString() : QStringLiteral("Insert: ") + summary);
}

}  // namespace padloom
