/*
 * Builds the main window's controls and keeps them in step with the editor. A user's event runs a
 * handler that changes the core state in m_editor, and a Render method then reads that state back
 * into the controls, so the widgets hold no state of their own that counts. Render redraws
 * everything, while RenderGrid and RenderMovie cover events that touch just the grid or the frame
 * fields. BuildControls does the whole set-up in a fixed order: controls, input view, menus,
 * connections, then a first Render, which needs all of them to exist.
 */
#include "app/MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <initializer_list>
#include <utility>
#include <vector>

#include "app/InstalledGlyphFolder.h"
#include "app/MainWindowLayout.h"
#include "app/MovieInputWindow.h"
#include "app/QtCompareRunner.h"
#include "app/QtControllersRunner.h"
#include "app/QtFileChooser.h"
#include "app/QtPrompts.h"
#include "app/QtPropertiesRunner.h"
#include "app/QtTextInput.h"
#include "dialogs/AboutDialog.h"
#include "grid/GridTexts.h"
#include "io/OsFileSystem.h"
#include "movie/MovieTexts.h"
#include "widgets/Fonts.h"
#include "widgets/PadPicture.h"
#include "widgets/Placement.h"
#include "widgets/SystemColours.h"
#include "widgets/WholeAreaCheckBox.h"

namespace padloom {
namespace {

// CustomizeWindowHint drops the default title bar set, so just the hints listed here apply: a
// title, a system menu and a close button, with no minimise or maximise. The last flag gives the
// window a thin border without resizing on Windows.
constexpr Qt::WindowFlags kFixedWindow =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// Passes a control and its name to Placed together with the table kMainControls. Being a template,
// it returns the widget's own type, so callers can store a new button or field without a cast.
template <typename Widget>
Widget* Place(Widget* widget, const char* name) {
  return Placed(widget, kMainControls, QString::fromLatin1(name));
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption) {
  auto* label = Place(new QLabel(QString::fromLatin1(caption), parent), name);
  // A QLabel centres its text vertically by default; this ties it to the top of its area.
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = Place(new QPushButton(QString::fromLatin1(caption), parent), name);
  // An autoDefault button takes Enter as a press while it has the focus; this switches that off.
  button->setAutoDefault(false);
  return button;
}

QLineEdit* MakeField(QWidget* parent, const char* name, bool read_only) {
  auto* field = Place(new QLineEdit(parent), name);
  field->setReadOnly(read_only);
  return field;
}

// Sets a field's text without raising its edit signals, and only when it differs, so that the
// cursor stays where the user left it.
void SetText(QLineEdit* field, const std::string& text) {
  const QString value = QString::fromStdString(text);
  if (field->text() != value) {
    const QSignalBlocker blocker(field);
    field->setText(value);
  }
}

// Gives a field's background one colour whether it is enabled or not.
void SetFieldBackground(QLineEdit* field, SystemColour colour) {
  QPalette palette = field->palette();
  const QColor background = ColourOf(colour);
  // A palette keeps a separate Base colour for each group. Setting just the active one would leave
  // a disabled or inactive field with the colour it had before.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Base, background);
  }
  field->setPalette(palette);
}

}  // namespace

// The real dialogs, message boxes and files behind the program's own window. They sit in one heap
// object so that they can be made before the editor that uses them and live as long as the window
// does.
struct MainWindow::Owned {
  explicit Owned(QWidget* window) : prompts(window) {}
  ExecModalRunner runner;
  QtPrompts prompts;
  io::OsFileSystem files;
};

MainWindow::MainWindow() : MainWindow(std::make_unique<Owned>(this)) {}

// Delegates to the constructor below with references into *owned, so the program's window and a
// test's window are built by the same code. With that constructor called directly, m_owned stays
// empty and the caller keeps the seams alive.
MainWindow::MainWindow(std::unique_ptr<Owned> owned)
    : MainWindow(owned->runner, owned->prompts, owned->files, InstalledGlyphFolder()) {
  // The pointer can be stored only now, since a delegating constructor cannot initialise members
  // itself. Moving it does not move the object it points to, so the references taken above stay
  // valid. m_owned is declared before the other members and is therefore destroyed after them.
  m_owned = std::move(owned);
}

// The initialisers run in the order of declaration in the class, and later ones use earlier ones:
// the editor takes m_prompts, and the chooser takes the editor's channels. The editor gets the
// wrapper m_prompts, not the plain `prompts`, so that Render runs before a box appears. Render
// needs the controls that BuildControls makes, so nothing may prompt before that call is done.
MainWindow::MainWindow(ModalRunner& runner, Prompts& prompts, io::FileSystem& files,
                       std::string installed_glyphs)
    : m_runner(runner),
      m_prompts(prompts, [this] { Render(); }),
      m_editor(files, m_prompts, EditorOptions{std::move(installed_glyphs)}),
      m_chooser(std::make_unique<QtFileChooser>(*this, m_runner, m_editor.channels, m_prompts)),
      m_text_input(std::make_unique<QtTextInput>(*this, m_runner)),
      m_controllers_runner(std::make_unique<QtControllersRunner>(*this, m_runner)),
      m_compare_runner(std::make_unique<QtCompareRunner>(
          *this, m_runner, [this](const FrameRange& frames) { ShowComparedFrames(frames); })),
      m_properties_runner(std::make_unique<QtPropertiesRunner>(*this, m_runner)) {
  BuildControls();
}

// Defaulted here and not in the header, because deleting through the unique_ptr members needs the
// complete types that the header only declares.
MainWindow::~MainWindow() = default;

void MainWindow::BuildControls() {
  setObjectName(QStringLiteral("frmInputEdit"));
  setWindowTitle(QString::fromLatin1(kWindowTitle));
  setWindowIcon(QIcon(PadPicture(QSize(64, 64))));
  // Set before the window is first shown: changing the flags of a visible window hides it.
  setWindowFlags(kFixedWindow);
  setFont(WindowFont());

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  QPalette palette = client->palette();
  // The child controls inherit this palette, so the black text goes with the background colour set
  // here.
  palette.setColor(QPalette::Window, ColourOf(SystemColour::kInactiveBorder));
  palette.setColor(QPalette::WindowText, Qt::black);
  client->setPalette(palette);
  // A child widget does not paint its Window colour unless this is on.
  client->setAutoFillBackground(true);
  setCentralWidget(client);

  m_cmd_open = MakeButton(client, "cmdOpen", movie_texts::kOpenCaption);
  MakeLabel(client, "lblFile", "Movie File");
  m_txt_file = MakeField(client, "txtFile", true);
  for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
    // Gives "chkPlayer1", "chkPlayer2" and so on. The array lives to the end of this pass, long
    // enough for Place, which copies the characters into a QString.
    const QByteArray name = "chkPlayer" + QByteArray::number(player);
    auto* box = Place(new WholeAreaCheckBox(QStringLiteral("Player %1").arg(player), client),
                      name.constData());
    // Players count from 1 and the array from 0, so Player 1 is at index 0. Each access to
    // m_chk_player makes this shift.
    m_chk_player[static_cast<std::size_t>(player - 1)] = box;
  }
  // The view reports a cell either to be toggled or to be set to a given state. Both callbacks
  // change the grid first and then redraw just the grid, as the movie is not touched.
  m_grid_view = std::make_unique<GridView>(client, GridActions{[this](int cell) {
                                                                 m_editor.grid.Toggle(cell);
                                                                 RenderGrid();
                                                               },
                                                               [this](int cell, bool on) {
                                                                 m_editor.grid.Paint(cell, on);
                                                                 RenderGrid();
                                                               }});
  m_chk_roll = Place(new WholeAreaCheckBox(QStringLiteral("Roll Input?"), client), "chkRoll");
  m_cmd_text = MakeButton(client, "cmdText", "&Text");
  m_lbl_frame3 = MakeLabel(client, "lblFrame3", movie_texts::kLengthLabel);
  MakeLabel(client, "lblFrame0", "Starting Frame");
  m_txt_start = MakeField(client, "txtStart", false);
  m_cmd_left = MakeButton(client, "cmdLeft", "Shift &Left");
  m_cmd_right = MakeButton(client, "cmdRight", "Shift &Right");
  MakeLabel(client, "lblFrame2", "Duration");
  m_txt_duration = MakeField(client, "txtDuration", false);
  // "Re&set", not the designed "Rese&t": &Text already answers to Alt+T.
  m_cmd_reset = MakeButton(client, "cmdReset", "Re&set");
  m_cmd_invert = MakeButton(client, "cmdInvert", "In&vert");
  MakeLabel(client, "lblFrame1", "Ending Frame");
  m_txt_end = MakeField(client, "txtEnd", true);
  m_cmd_load = MakeButton(client, "cmdLoad", "Load Pattern");
  m_cmd_save = MakeButton(client, "cmdSave", "Save Pattern");
  m_cmd_insert = MakeButton(client, "cmdInsert", "&Insert");
  m_cmd_exit = MakeButton(client, "cmdExit", "E&xit");
  // These two read-only fields keep this colour, open movie or not; RenderMovieControls recolours
  // only the start and duration fields.
  SetFieldBackground(m_txt_file, SystemColour::kInactiveCaptionText);
  SetFieldBackground(m_txt_end, SystemColour::kInactiveCaptionText);

  // E&xit is the cancel button: Esc anywhere in the window presses it.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, m_cmd_exit, &QPushButton::click);
  connect(m_cmd_exit, &QPushButton::clicked, this, &QWidget::close);

  // Must exist before BuildEditMenu, which adds its items to this window and connects to it. As a
  // child of the main window it is deleted with it.
  m_movie_input = new MovieInputWindow(m_editor.grid, m_editor.frames, m_editor.movie, this);
  // The Edit menu looks up the Movie menu to place itself, so BuildMenu comes first. ConnectMovie
  // and ConnectMovieInput then need the menu items these calls create.
  BuildMenu();
  BuildEditMenu();
  BuildInsertMenu();
  ConnectGrid();
  ConnectMovie();
  ConnectPatterns();
  ConnectMovieInput();
  ConnectKeyboard();
  Render();
}

void MainWindow::ConnectKeyboard() {
  // Tab follows the form as it reads: the file row, the players top to bottom and the grid, the
  // picture's buttons, then the frames and Insert. The read-only Ending Frame takes a click (to
  // select its text) but no Tab.
  m_txt_end->setFocusPolicy(Qt::ClickFocus);
  std::vector<QWidget*> order{m_txt_file, m_cmd_open};
  // Runs from the highest player down, unlike the other player loops, so the last array element
  // comes first in the Tab order.
  for (int player = PatternGrid::kPlayers; player >= 1; --player) {
    order.push_back(m_chk_player[static_cast<std::size_t>(player - 1)]);
  }
  order.insert(order.end(), {m_grid_view->Lines(), m_chk_roll, m_cmd_text, m_cmd_left, m_cmd_right,
                             m_cmd_reset, m_cmd_invert, m_cmd_load, m_cmd_save, m_txt_start,
                             m_txt_duration, m_cmd_insert, m_cmd_exit});
  // setTabOrder links one pair at a time, so the pairs must run front to back and overlap: first
  // to second, second to third. A skipped pair would break the chain.
  for (std::size_t i = 1; i < order.size(); ++i) {
    setTabOrder(order[i - 1], order[i]);
  }
  // Enter in a frame field presses Insert, as a typed range is what Insert takes.
  for (QLineEdit* field : {m_txt_start, m_txt_duration}) {
    connect(field, &QLineEdit::returnPressed, this, [this] {
      if (m_cmd_insert->isEnabled()) {
        // Goes through the button's clicked signal, so Enter and the mouse end in the same
        // ClickInsert.
        m_cmd_insert->click();
      }
    });
  }
}

void MainWindow::BuildMenu() {
  QMenu* movie = menuBar()->addMenu(QStringLiteral("&Movie"));
  // BuildEditMenu finds the Movie menu by this object name. If the two names differed, the Edit
  // menu would land at the end of the bar.
  movie->setObjectName(QStringLiteral("mnuMovie"));
  BuildRecentMenu(movie);
  m_mnu_udlr = movie->addAction(QStringLiteral("Toggle U+D/L+R"));
  m_mnu_udlr->setObjectName(QStringLiteral("mnuUDLR"));
  m_mnu_udlr->setCheckable(true);
  m_mnu_controllers = movie->addAction(QStringLiteral("Controllers"));
  m_mnu_controllers->setObjectName(QStringLiteral("mnuControllers"));
  m_mnu_compare = movie->addAction(QStringLiteral("Compare &With..."));
  m_mnu_compare->setObjectName(QStringLiteral("mnuCompare"));
  m_mnu_splice = movie->addAction(QStringLiteral("&Splice..."));
  m_mnu_splice->setObjectName(QStringLiteral("mnuSplice"));
  m_mnu_properties = movie->addAction(QStringLiteral("&Properties..."));
  m_mnu_properties->setObjectName(QStringLiteral("mnuProperties"));
  QMenu* view = menuBar()->addMenu(QStringLiteral("Vie&w"));
  view->setObjectName(QStringLiteral("mnuView"));
  m_mnu_movie_input = view->addAction(QStringLiteral("Movie &Input"));
  m_mnu_movie_input->setObjectName(QStringLiteral("mnuMovieInput"));
  m_mnu_movie_input->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
  // An action directly on the bar, not a menu: choosing it opens the box at once.
  QAction* about = menuBar()->addAction(QStringLiteral("&About"));
  about->setObjectName(QStringLiteral("mnuAbout"));
  connect(about, &QAction::triggered, this, &MainWindow::ShowAbout);
}

void MainWindow::ConnectGrid() {
  for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
    // clicked comes from the user's action and not from setChecked, so RenderGrid can set the
    // boxes without calling back into the grid. The redraw afterwards shows whatever state the
    // grid ended up in.
    connect(m_chk_player[static_cast<std::size_t>(player - 1)], &QCheckBox::clicked, this,
            [this, player](bool checked) {
              m_editor.grid.SetChecked(player, checked);
              RenderGrid();
            });
  }
  connect(m_chk_roll, &QCheckBox::clicked, this, [this](bool checked) {
    m_editor.grid.SetRoll(checked);
    RenderGrid();
  });
  // Wires a button to a PatternGrid operation without arguments. The inner lambda copies the
  // member pointer, since `operation` is gone once on_click returns.
  const auto on_click = [this](QPushButton* button, void (PatternGrid::*operation)()) {
    connect(button, &QPushButton::clicked, this, [this, operation] {
      (m_editor.grid.*operation)();
      RenderGrid();
    });
  };
  on_click(m_cmd_reset, &PatternGrid::Reset);
  on_click(m_cmd_invert, &PatternGrid::Invert);
  on_click(m_cmd_left, &PatternGrid::ShiftLeft);
  on_click(m_cmd_right, &PatternGrid::ShiftRight);
}

// Also runs in the middle of a command, before a box shown through m_prompts, so it must work at
// any point where a command may ask something.
void MainWindow::Render() {
  NoteRecent();
  RenderGrid();
  RenderMovieControls();
  RenderEdit();
  RenderInsertChoices();
  // Every command ends here: what it wrote, or what it found changed, shows in the input view,
  // which follows the fields as it does so.
  m_movie_input->Refresh();
}

void MainWindow::RenderGrid() {
  const PatternGrid& grid = m_editor.grid;
  m_grid_view->Render(grid);
  for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
    QCheckBox* box = m_chk_player[static_cast<std::size_t>(player - 1)];
    // Lasts to the end of this pass, so neither call below it sends a signal from this box.
    const QSignalBlocker blocker(box);
    box->setChecked(grid.IsChecked(player));
    box->setEnabled(grid.IsEnabled(player));
  }
  const QSignalBlocker blocker(m_chk_roll);
  m_chk_roll->setChecked(grid.IsRoll());
  // The captions depend on the Roll flag, while the buttons stay wired to the same two grid
  // operations. setText also renews the Alt shortcut from the caption's ampersand.
  m_cmd_left->setText(QString::fromLatin1(grid_texts::LeftCaption(grid.IsRoll())));
  m_cmd_right->setText(QString::fromLatin1(grid_texts::RightCaption(grid.IsRoll())));
}

// Runs on each keystroke in a frame field and when the input view changes the fields. It leaves
// the grid, Undo and Redo, and the Insert menu alone.
void MainWindow::RenderMovie() {
  RenderMovieControls();
  m_movie_input->FollowFields();
}

void MainWindow::RenderMovieControls() {
  const MovieCommands& commands = m_editor.commands;
  const FrameFields& frames = m_editor.frames;
  const bool open = m_editor.movie.open();
  m_cmd_open->setText(QString::fromLatin1(commands.OpenCaption()));
  // Text the user has just typed comes back here through the core; SetText skips it when it is
  // equal.
  SetText(m_txt_file, commands.FileText());
  SetText(m_txt_start, frames.start());
  SetText(m_txt_duration, frames.duration());
  SetText(m_txt_end, frames.end());
  for (QWidget* control : std::initializer_list<QWidget*>{m_txt_file, m_txt_start, m_txt_duration,
                                                          m_txt_end, m_cmd_insert}) {
    control->setEnabled(open);
  }
  // With no movie open, the two editable fields take the same colour as the read-only ones.
  const SystemColour field =
      open ? SystemColour::kWindowBackground : SystemColour::kInactiveCaptionText;
  SetFieldBackground(m_txt_start, field);
  SetFieldBackground(m_txt_duration, field);
  m_mnu_udlr->setEnabled(open);
  // Read even when no movie is open, so header() has to give an answer then too.
  m_mnu_udlr->setChecked(m_editor.movie.header().AllowUDLR());
  m_mnu_controllers->setEnabled(open);
  m_mnu_compare->setEnabled(open);
  m_mnu_properties->setEnabled(open);
  // Called here, not from RenderEdit, so that the frame items also follow edits of the fields, for
  // which RenderMovie runs without the rest of Render.
  RenderFrameItems();
  m_mnu_movie_input->setEnabled(open);
  m_lbl_frame3->setText(QString::fromStdString(commands.LengthLabel()));
}

void MainWindow::Start() {
  // Made before show() and kept in a member, because it acts again after this method has returned.
  m_placement =
      std::make_unique<CentredOnScreen>(*this, QSize(Px(kMainOuterWidth), Px(kMainOuterHeight)));
  show();
}

void MainWindow::ShowAbout() {
  AboutDialog about(this);
  CentreOver(about, *this);
  // The dialog lives on the stack, so Run must not return before it is closed. Going through
  // m_runner lets a test supply its own way of running it.
  m_runner.Run(about);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Every change is already in the file: closing asks nothing.
  event->accept();
}

}  // namespace padloom
