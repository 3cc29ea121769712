#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <cstdint>
#include <optional>

#include "view/ButtonGesture.h"
#include "view/FrameSelection.h"
#include "view/InputLayout.h"
#include "view/VisibleRows.h"

namespace padloom {

// The rows on screen of the movie input as a table: the frame number, then one column per present
// player holding the texts of the core's rows. Only the frames in view are held and read; the
// window that shows the model moves them.
class MovieInputModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The colours of the table, from the window's palette.
  struct Colours {
    QColor highlight;       // background of the frame fields' range
    QColor highlight_text;  // its text
    QColor reset;           // background of a console reset
    QColor missing_text;    // text of rows past the end of the file or unreadable
    QColor marked_text;     // the marks of bits that no button has
  };

  // An empty table until SetMovie; `font` is the table's font. A cell with bits that no button
  // has tells MarkedBitsDelegate where its marks start and their colour.
  MovieInputModel(const Colours& colours, const QFont& font, QObject* parent = nullptr);

  // Shows the movie laid out as `layout`, read through `read`, with no rows in view yet.
  void SetMovie(const InputLayout& layout, SpanRead read);
  // Shows `count` rows from frame `top` (clipped to the movie), reading only rows new in view;
  // the table keeps `count` rows unless the movie has fewer. 0 or a file error number.
  int Show(std::int64_t top, std::int64_t count);
  // Reads the rows in view again; 0 or a file error number.
  int Reload();
  // The frames to highlight, or none.
  void SetHighlight(std::optional<FrameRange> range);
  // The button the keyboard stands on, or none; it is framed while the table has the focus.
  void SetCursor(std::optional<ButtonCell> cell);
  // The gesture on the buttons whose cells are shown as they will be while it runs, or none; it
  // must outlive its use. The caller tells the model when it changes (Changed).
  void SetGesture(const ButtonGesture* gesture);
  // The rows' texts changed without a read, as when a gesture moved.
  void Changed() { ChangedAll(); }
  const std::optional<ButtonCell>& cursor() const { return m_cursor; }

  const InputLayout& layout() const { return m_rows.reader().layout(); }
  const VisibleRows& rows() const { return m_rows; }
  std::int64_t top() const { return m_rows.top(); }
  // The frame shown in table row `row`, or -1 when no frame is there.
  std::int64_t FrameAt(int row) const;
  // True when frame `frame` lies in the highlighted range.
  bool IsHighlighted(std::int64_t frame) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  void ChangedAll();

  Colours m_colours;
  QFont m_font;
  VisibleRows m_rows;
  int m_table_rows = 0;
  std::optional<FrameRange> m_highlight;
  std::optional<ButtonCell> m_cursor;
  const ButtonGesture* m_gesture = nullptr;
};

}  // namespace padloom
