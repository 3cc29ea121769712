/*
 * Shows the movie's input as a scrolling table in which frames are picked and buttons changed by
 * mouse or keyboard. The table's signals go to m_picker, and Select writes the picked range into
 * the shared frame fields; FieldsChanged then leads back to FollowFields, which highlights the
 * range and may scroll. Scrolling passes through ShowFrom, which keeps scroll bar and model in
 * step. Button changes run through m_gesture and leave as ButtonsAsked, so this window reads the
 * movie but does not write it. TakeLayout has to run before sizes or rows are used.
 */
#include "app/MovieInputWindow.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <algorithm>

#include "app/InputTableView.h"
#include "app/MarkedBitsDelegate.h"
#include "app/MovieInputModel.h"
#include "movie/MovieTexts.h"
#include "view/GridFromFrame.h"
#include "view/InputReader.h"
#include "view/MovieSpanRead.h"
#include "view/RowText.h"
#include "view/ViewTexts.h"
#include "widgets/Placement.h"

namespace padloom {
namespace {

// The window's designed geometry, in pixels.
struct WindowGeometry {
  int gap;           // between the main window's frame and this window's
  int margin;        // around the window's contents
  int cell_padding;  // beside the text of each column
  int row_padding;   // above and below the text of each row
  int font_points;   // the table's fixed-pitch font
};
// The values stand in the order of the fields. Each padding is added once to a column's width or a
// row's height, so it is the total for both sides.
constexpr WindowGeometry kGeometry{8, 6, 12, 4, 10};

// Where the window's size is kept between runs.
constexpr const char* kSizeKey = "MovieInput/size";

// A fixed-pitch font: Courier New, which fontconfig maps to Liberation Mono of the same metrics.
QFont TableFont() {
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSize(kGeometry.font_points);
  return font;
}

MovieInputModel::Colours TableColours(const QPalette& palette) {
  // Filled by position, in the order of the fields of Colours. The reset and mark colours are
  // fixed, while the other three follow the palette.
  return {palette.color(QPalette::Active, QPalette::Highlight),
          palette.color(QPalette::Active, QPalette::HighlightedText), QColor(255, 226, 160),
          palette.color(QPalette::Disabled, QPalette::Text), QColor(192, 0, 0)};
}

}  // namespace

// Grid, fields, movie and main window are kept as references, so they must outlive this window,
// and main_window must not be null.
MovieInputWindow::MovieInputWindow(PatternGrid& grid, FrameFields& frames, const Movie& movie,
                                   QWidget* main_window)
    : QWidget(main_window, Qt::Window),
      m_grid(grid),
      m_frames(frames),
      m_movie(movie),
      m_main(*main_window) {
  BuildControls();
  ConnectTable();
}

MovieInputWindow::~MovieInputWindow() = default;

void MovieInputWindow::BuildControls() {
  setObjectName(QStringLiteral("frmMovieInput"));
  setWindowTitle(QString::fromLatin1(view_texts::kWindowTitle));
  const QFont font = TableFont();
  m_model = new MovieInputModel(TableColours(palette()), font, this);

  m_tbl_input = new InputTableView(this);
  m_tbl_input->setObjectName(QStringLiteral("tblInput"));
  m_tbl_input->setFont(font);
  m_tbl_input->setModel(m_model);
  m_tbl_input->setItemDelegate(new MarkedBitsDelegate(m_tbl_input));
  const QFontMetrics metrics(font);
  // The minimum of 1 leaves the row height to the font: a font height of 16 gives rows of 20
  // pixels.
  m_tbl_input->verticalHeader()->setMinimumSectionSize(1);
  m_tbl_input->verticalHeader()->setDefaultSectionSize(metrics.height() + kGeometry.row_padding);
  m_scr_frames = new QScrollBar(Qt::Vertical, this);
  m_scr_frames->setObjectName(QStringLiteral("scrFrames"));
  m_cmd_grid_from_frame = new QPushButton(QString::fromLatin1(view_texts::kGridFromFrame), this);
  m_cmd_grid_from_frame->setObjectName(QStringLiteral("cmdGridFromFrame"));
  m_cmd_grid_from_frame->setAutoDefault(false);
  m_lbl_status = new QLabel(this);
  m_lbl_status->setObjectName(QStringLiteral("lblStatus"));

  auto* rows = new QHBoxLayout;
  rows->setSpacing(0);
  rows->addWidget(m_tbl_input);
  rows->addWidget(m_scr_frames);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_cmd_grid_from_frame);
  buttons->addWidget(m_lbl_status, 1);
  auto* all = new QVBoxLayout(this);
  all->setContentsMargins(kGeometry.margin, kGeometry.margin, kGeometry.margin, kGeometry.margin);
  all->addLayout(rows, 1);
  all->addLayout(buttons);

  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // Works for the whole window, whichever of its controls has the focus.
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void MovieInputWindow::ConnectTable() {
  connect(m_scr_frames, &QScrollBar::valueChanged, this, [this](int value) { ShowFrom(value); });
  connect(m_tbl_input, &InputTableView::Scrolled, this, [this](int rows) { ScrollBy(rows); });
  connect(m_tbl_input, &InputTableView::ScrolledToEnd, this,
          [this](bool last) { ShowFrom(last ? LastTop() : 0); });
  connect(m_tbl_input, &InputTableView::Pressed, this, &MovieInputWindow::PickRow);
  connect(m_tbl_input, &InputTableView::Dragged, this, &MovieInputWindow::DragTo);
  connect(m_tbl_input, &InputTableView::Stepped, this, &MovieInputWindow::Step);
  connect(m_tbl_input, &InputTableView::MenuAsked, this, &MovieInputWindow::ShowMenu);
  connect(m_tbl_input, &InputTableView::ButtonPressed, this, &MovieInputWindow::PressButton);
  connect(m_tbl_input, &InputTableView::Released, this, &MovieInputWindow::Release);
  connect(m_tbl_input, &InputTableView::ButtonStepped, this, &MovieInputWindow::StepButtonBy);
  connect(m_tbl_input, &InputTableView::ButtonToggled, this, &MovieInputWindow::ToggleAtCursor);
  // Shows from the same top again: a taller table needs more rows, and near the end of the movie
  // ShowFrom moves the top up to fill it.
  connect(m_tbl_input, &InputTableView::Resized, this, [this] { ShowFrom(m_model->top()); });
  connect(m_cmd_grid_from_frame, &QPushButton::clicked, this, [this] {
    if (const std::optional<FrameRange> range = FieldsRange(m_frames)) {
      TakeFrame(range->first);
    }
  });
}

// The order matters: TakeLayout sets the column widths that Place adds up, and Refresh reads rows
// only once the window is visible.
void MovieInputWindow::Open() {
  if (!m_movie.open()) {
    return;
  }
  TakeLayout();
  if (!m_placed) {
    Place();
  }
  show();
  raise();
  activateWindow();
  Refresh();
}

// Like Open, but without taking the keyboard, and it ends with the range in view. TopToShow comes
// after Refresh because it needs the current top and the number of rows that fit.
void MovieInputWindow::GoTo(const FrameRange& range) {
  if (!m_movie.open()) {
    return;
  }
  TakeLayout();
  if (!m_placed) {
    Place();
  }
  if (!isVisible()) {
    // The window that asked keeps the keyboard: its user goes on there.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
  }
  Refresh();
  ShowFrom(
      TopToShow(range, m_model->top(), m_tbl_input->WholeRowsInView(), m_model->layout().Frames()));
}

void MovieInputWindow::FitWidth() {
  int columns = 0;
  for (int column = 0; column < m_model->columnCount(); ++column) {
    columns += m_tbl_input->columnWidth(column);
  }
  // Columns of 300 pixels in all, a scroll bar of 16, a table frame of 1 and margins of 6 make 300
  // + 16 + 2 + 12 = 330. A visible window keeps its height; a hidden one takes that of the main
  // window.
  resize(columns + m_scr_frames->sizeHint().width() + 2 * m_tbl_input->frameWidth() +
             2 * kGeometry.margin,
         isVisible() ? height() : m_main.height());
}

// Runs once, before the first showing; later showings keep the place the user gave the window. A
// size remembered from an earlier run replaces the fitted one.
void MovieInputWindow::Place() {
  m_placed = true;
  FitWidth();
  const QSize remembered = QSettings().value(QLatin1String(kSizeKey)).toSize();
  if (remembered.isValid() && !remembered.isEmpty()) {
    resize(remembered);
  }
  // Beside the main window where the screen has room, otherwise inside the screen, whole.
  const QRect main = m_main.frameGeometry();
  const QRect screen = m_main.screen() != nullptr ? m_main.screen()->availableGeometry() : QRect();
  if (!screen.isValid()) {
    // right() is the last pixel inside the frame, hence the 1: a main window at x 100 and 400 wide
    // has right() 499, and this window starts at 508.
    move(main.right() + 1 + kGeometry.gap, main.top());
    return;
  }
  const QSize outer = OuterSize(*this, &m_main);
  const QRect frame = BesidePlace(main, outer, screen, kGeometry.gap);
  // The place is measured with the window's frame, but resize takes the size without it, so only
  // the difference is taken off. If an outer height of 700 has to shrink to 660, the inner height
  // loses the same 40.
  resize(size() - (outer - frame.size()));
  move(frame.topLeft());
}

void MovieInputWindow::hideEvent(QHideEvent* event) {
  // A spontaneous hide comes from the window system, as when the window is minimised, and is not a
  // closing. Before Place has run, the size is not yet one worth keeping.
  if (m_placed && !event->spontaneous()) {
    QSettings().setValue(QLatin1String(kSizeKey), size());
  }
  QWidget::hideEvent(event);
}

// Brings the window in line with the movie after any change. With no movie it empties the table
// and closes; while hidden it takes the layout but reads no rows.
void MovieInputWindow::Refresh() {
  if (!m_movie.open()) {
    if (m_model->layout().Frames() != 0) {
      m_model->SetMovie(InputLayout{}, MovieSpanRead(m_movie));
    }
    m_picker.Forget();
    close();
    return;
  }
  if (TakeLayout() && m_placed) {
    FitWidth();
  }
  if (!isVisible()) {
    return;
  }
  // ShowFrom fits the top to the movie's present length first. Reload then reads the rows again,
  // since Show reads only those new in view and would keep old words after an edit.
  ShowFrom(m_model->top());
  ReportRead(m_model->Reload());
  FollowFields();
}

// Returns true when the layout differed from the model's and the table was set up anew; the caller
// then decides whether to fit the width.
bool MovieInputWindow::TakeLayout() {
  const InputLayout layout = m_movie.open() ? m_movie.layout() : InputLayout{};
  if (layout == m_model->layout()) {
    return false;
  }
  // Another movie, or the same one reopened by a conversion: nothing shown before holds.
  m_model->SetMovie(layout, MovieSpanRead(m_movie));
  const QFontMetrics metrics(TableFont());
  const QString widest_frame = QString::fromStdString(FrameText(layout.FrameCount));
  // The movie's frame count stands for the widest number. If it takes 42 pixels and the header 50,
  // the column is 50 + 12 = 62 wide.
  m_tbl_input->setColumnWidth(
      0, std::max(metrics.horizontalAdvance(widest_frame),
                  metrics.horizontalAdvance(QString::fromLatin1(view_texts::kFrameHeader))) +
             kGeometry.cell_padding);
  const int word = metrics.horizontalAdvance(QString(kWordTextWidth, QLatin1Char('M')));
  for (int slot = 0; slot < layout.ControllerCount; ++slot) {
    m_tbl_input->setColumnWidth(slot + 1, word + kGeometry.cell_padding);
  }
  // Pick, gesture and button cursor refer to frames and slots of the old layout, and the model
  // must not go on showing the cancelled gesture.
  m_picker.Forget();
  m_gesture.Cancel();
  m_model->SetGesture(nullptr);
  m_button = {};
  return true;
}

// Called when the frame fields have changed, by this window or elsewhere. The picker answers with
// a top only when the view should move.
void MovieInputWindow::FollowFields() {
  const std::optional<FrameRange> range = FieldsRange(m_frames);
  m_model->SetHighlight(range);
  ShowCursor();
  if (isVisible()) {
    if (const std::optional<std::int64_t> top = m_picker.Follow(range, Position())) {
      ShowFrom(*top);
    }
  }
  UpdateTakeButton();
}

std::int64_t MovieInputWindow::LastTop() const {
  // With 1000 frames and 30 whole rows in view the last top is 970; a movie shorter than the view
  // gives 0.
  return std::max<std::int64_t>(m_model->layout().Frames() - m_tbl_input->WholeRowsInView(), 0);
}

void MovieInputWindow::ShowFrom(std::int64_t top) {
  top = std::clamp<std::int64_t>(top, 0, LastTop());
  {
    // Without the blocker setValue would emit valueChanged, which calls this method again.
    const QSignalBlocker blocker(m_scr_frames);
    // Set before the value, because a scroll bar clamps its value to its range. The bar counts in
    // int, so a larger last top is cut to INT32_MAX.
    m_scr_frames->setRange(0, static_cast<int>(std::min<std::int64_t>(LastTop(), INT32_MAX)));
    m_scr_frames->setPageStep(m_tbl_input->WholeRowsInView());
    m_scr_frames->setValue(static_cast<int>(top));
  }
  if (!isVisible()) {
    return;
  }
  ReportRead(m_model->Show(top, m_tbl_input->RowsInView()));
}

void MovieInputWindow::ScrollBy(std::int64_t rows) {
  ShowFrom(m_model->top() + rows);
}

ViewPosition MovieInputWindow::Position() const {
  return {m_model->top(), m_tbl_input->WholeRowsInView(), m_model->layout().Frames()};
}

void MovieInputWindow::Select(const std::optional<FrameRange>& range) {
  if (!range) {
    return;
  }
  SelectFrames(m_frames, *range);
  // The main window renders the fields it owns, and FollowFields with them: following here too
  // would run it twice for one change. The picker took the range as shown, so the view stays.
  emit FieldsChanged();
}

void MovieInputWindow::PickRow(int row, bool extend) {
  // Only the range of the answer is used: the clicked row is already in view, so there is no
  // scrolling.
  Select(m_picker.Click(m_model->FrameAt(row), extend, FieldsRange(m_frames)).range);
}

// The picker moves first, since its cursor then tells the gesture how far to reach. The model
// holds a pointer to the same gesture, so it must be told that the contents changed.
void MovieInputWindow::DragTo(int row) {
  const FramePick pick = m_picker.DragTo(row, Position());
  if (pick.top) {
    ShowFrom(*pick.top);
  }
  Select(pick.range);
  if (m_gesture.active()) {
    // The picked range follows the drag, and the button's cells with it.
    m_gesture.DragTo(m_picker.cursor());
    m_model->Changed();
  }
}

void MovieInputWindow::PressButton(int row, int slot, int button) {
  // Taken before PickRow, which changes the fields and may thereby scroll the view, after which
  // the row could stand for another frame.
  const std::int64_t frame = m_model->FrameAt(row);
  if (frame < 0) {
    return;
  }
  PickRow(row, false);
  m_button = {frame, slot, button};
  const std::optional<InputRow> shown = RowOf(frame);
  std::string why;
  // A refused press still leaves the frame picked and the cursor on the button; only the gesture
  // does not start, and the status line shows the reason given.
  if (!shown || !m_gesture.Begin(m_button, *shown, m_model->layout(), &why)) {
    m_lbl_status->setText(QString::fromStdString(why));
    ShowCursor();
    return;
  }
  m_lbl_status->clear();
  m_model->SetGesture(&m_gesture);
  ShowCursor();
}

// Ends the gesture that PressButton began. A release that yields no change, as after a press that
// only picked a row, asks for nothing.
void MovieInputWindow::Release() {
  const std::optional<ButtonChange> edit = m_gesture.End();
  if (!edit) {
    return;
  }
  // The cells show the file again once the edit has gone through, or failed.
  m_model->SetGesture(nullptr);
  emit ButtonsAsked(*edit);
}

void MovieInputWindow::StepButtonBy(int by) {
  m_button = StepButton(m_button, by, m_model->layout().ControllerCount);
  ShowCursor();
}

void MovieInputWindow::ToggleAtCursor() {
  const std::int64_t frame = CursorFrame();
  if (frame < 0 || m_model->layout().ControllerCount == 0) {
    return;
  }
  // The fields may have moved since the button was last set, so its frame is brought up to date
  // before it is used.
  m_button.frame = frame;
  const std::optional<InputRow> shown = RowOf(frame);
  std::string why;
  if (!shown || !m_gesture.Begin(m_button, *shown, m_model->layout(), &why)) {
    m_lbl_status->setText(QString::fromStdString(why));
    return;
  }
  m_lbl_status->clear();
  // Begin and End follow each other with no drag between them, and the model is not given the
  // gesture, so the cells show no preview.
  emit ButtonsAsked(*m_gesture.End());
}

// The frame the keyboard acts on: the one last picked if it lies in the fields' range, otherwise
// the range's first. For a range of 10 to 20 a pick of 15 gives 15 and a pick of 25 gives 10.
// Without a range, or with one that starts past the movie, it is -1.
std::int64_t MovieInputWindow::CursorFrame() const {
  const std::optional<FrameRange> range = FieldsRange(m_frames);
  if (!range || range->first >= m_model->layout().Frames()) {
    return -1;
  }
  const std::int64_t picked = m_picker.cursor();
  return picked >= range->first && picked <= range->last ? picked : range->first;
}

void MovieInputWindow::ShowCursor() {
  const std::int64_t frame = CursorFrame();
  if (frame < 0 || m_model->layout().ControllerCount == 0) {
    m_model->SetCursor(std::nullopt);
    return;
  }
  // The frame comes from CursorFrame and not from m_button, whose own frame can be out of date;
  // slot and button are taken from it.
  m_model->SetCursor(ButtonCell{frame, m_button.slot, m_button.button});
}

void MovieInputWindow::Step(int rows, bool extend) {
  const FramePick pick = m_picker.Step(rows, extend, FieldsRange(m_frames), Position());
  Select(pick.range);
  if (pick.top) {
    ShowFrom(*pick.top);
  }
}

void MovieInputWindow::ShowMenu(int row, QPoint at) {
  // Looked up before the menu opens, so that the entry acts on the frame it names even if the view
  // moves meanwhile.
  const std::int64_t frame = m_model->FrameAt(row);
  if (frame < 0) {
    return;
  }
  QMenu menu(this);
  QAction* take = menu.addAction(QString::fromStdString(view_texts::GridFromFrameItem(frame)));
  const std::optional<InputRow> shown = RowOf(frame);
  take->setEnabled(shown && CanTakeIntoGrid(*shown));
  // The edits of the picked frames that the main window lent this window, as in its Edit menu.
  if (!actions().isEmpty()) {
    menu.addSeparator();
    menu.addActions(actions());
  }
  // exec answers null when the menu is dismissed. The lent actions run through their own triggered
  // signals, so only this window's entry is handled here.
  if (menu.exec(at) == take) {
    TakeFrame(frame);
  }
}

// Copies the frame's input into the shared grid. GridChanged is sent only when the grid took it,
// and false means that there was nothing to announce.
bool MovieInputWindow::TakeFrame(std::int64_t frame) {
  const std::optional<InputRow> row = RowOf(frame);
  if (!row || !GridFromFrame(*row, m_model->layout(), m_grid)) {
    return false;
  }
  emit GridChanged();
  return true;
}

// Prefers a row the model already holds and reads a single frame otherwise, so a frame out of view
// costs a file read. The row is returned as a copy, which stays good when the model moves on to
// other rows.
std::optional<InputRow> MovieInputWindow::RowOf(std::int64_t frame) {
  if (const InputRow* shown = m_model->rows().Find(frame)) {
    return *shown;
  }
  InputReader reader(m_model->layout(), MovieSpanRead(m_movie));
  std::vector<InputRow> rows;
  reader.Read(frame, 1, &rows);
  if (rows.empty()) {
    return std::nullopt;
  }
  return rows.front();
}

void MovieInputWindow::UpdateTakeButton() {
  const std::optional<FrameRange> range = FieldsRange(m_frames);
  std::optional<InputRow> row;
  // A hidden window skips the read that RowOf may need; the button is then disabled until the next
  // FollowFields with the window visible.
  if (range && isVisible()) {
    row = RowOf(range->first);
  }
  m_cmd_grid_from_frame->setEnabled(row && CanTakeIntoGrid(*row));
}

// Error 0 clears the line, so a successful read also removes an earlier message, such as the
// reason why a button could not be changed.
void MovieInputWindow::ReportRead(int error) {
  m_lbl_status->setText(error == 0 ? QString()
                                   : QString::fromStdString(movie_texts::ReadErrorText(error)));
}

}  // namespace padloom
