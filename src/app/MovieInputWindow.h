#pragma once

#include <QWidget>
#include <cstdint>
#include <optional>

#include "grid/PatternGrid.h"
#include "movie/FrameFields.h"
#include "movie/Movie.h"
#include "view/ButtonGesture.h"
#include "view/FramePicker.h"
#include "view/FrameSelection.h"
#include "view/InputRow.h"

class QLabel;
class QPushButton;
class QScrollBar;

namespace padloom {

class InputTableView;
class MovieInputModel;

// View > Movie Input: a window beside the main window that shows the open movie's input frame by
// frame. It reads only the rows on screen; it highlights the range of the frame fields and sets
// them when the user picks rows; Grid from frame takes a frame's words into the grid.
class MovieInputWindow final : public QWidget {
  Q_OBJECT

 public:
  // A hidden window over the main window's state; every reference must outlive it.
  MovieInputWindow(PatternGrid& grid, FrameFields& frames, const Movie& movie,
                   QWidget* main_window);
  ~MovieInputWindow() override;

  // Shows the window beside the main window, or raises it, with the rows read afresh.
  void Open();
  // The table model, for tests to look at.
  const MovieInputModel& model() const { return *m_model; }
  InputTableView& table() { return *m_tbl_input; }
  QScrollBar& scroll_bar() { return *m_scr_frames; }

 public slots:
  // Reads the rows on screen again, as the file holds them now, and follows the fields; the main
  // window calls it after every command. Closes the window when no movie is open.
  void Refresh();
  // Highlights the range of the frame fields and scrolls to it when it changed.
  void FollowFields();
  // Shows the window, opening it beside the main window when it is hidden but not taking the
  // focus, with the frames of `range` in view whatever it showed before; it highlights the range
  // of the fields as always.
  void GoTo(const FrameRange& range);
  // Grid from frame for `frame`; false when that frame is a reset, missing or unreadable.
  bool TakeFrame(std::int64_t frame);

 protected:
  // Remembers the window's size for the next time it opens, in this run or the next.
  void hideEvent(QHideEvent* event) override;

 signals:
  // The window set the frame fields; it shows them once FollowFields is called, as after any
  // other change of theirs.
  void FieldsChanged();
  // The window changed the grid.
  void GridChanged();
  // A click, a drag or Space on the buttons asks the movie for `edit`; the main window writes it
  // and refreshes the window.
  void ButtonsAsked(const padloom::ButtonChange& edit);

 private:
  void BuildControls();
  void ConnectTable();
  void Place();
  void FitWidth();
  bool TakeLayout();
  void ShowFrom(std::int64_t top);
  void ScrollBy(std::int64_t rows);
  ViewPosition Position() const;
  void Select(const std::optional<FrameRange>& range);
  void PickRow(int row, bool extend);
  void DragTo(int row);
  void Step(int rows, bool extend);
  void ShowMenu(int row, QPoint at);
  void PressButton(int row, int slot, int button);
  void Release();
  void StepButtonBy(int by);
  void ToggleAtCursor();
  // The frame the keyboard's button stands in: the picked frame inside the fields' range, else
  // the range's first; -1 when the fields hold none.
  std::int64_t CursorFrame() const;
  void ShowCursor();
  void ReportRead(int error);
  void UpdateTakeButton();
  std::optional<InputRow> RowOf(std::int64_t frame);
  std::int64_t LastTop() const;

  PatternGrid& m_grid;
  FrameFields& m_frames;
  const Movie& m_movie;
  QWidget& m_main;

  MovieInputModel* m_model = nullptr;
  InputTableView* m_tbl_input = nullptr;
  QScrollBar* m_scr_frames = nullptr;
  QPushButton* m_cmd_grid_from_frame = nullptr;
  QLabel* m_lbl_status = nullptr;

  FramePicker m_picker;  // the picked range's anchor and cursor, and the range shown
  ButtonGesture m_gesture;
  ButtonCell m_button;  // the keyboard's button: its slot and button; its frame is CursorFrame
  bool m_placed = false;
};

}  // namespace padloom
