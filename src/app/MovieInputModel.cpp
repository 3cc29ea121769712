/*
 * Serves the frames in view to the table as rows that are looked up by frame number: table row r
 * stands for frame top + r. SetMovie empties the table, Show then sets the row count and reads,
 * and Reload reads the same frames again. Highlight, cursor and gesture are laid over the rows in
 * data() without changing what was read, and their setters only announce new data.
 */
#include "app/MovieInputModel.h"

#include <algorithm>
#include <utility>

#include "app/MarkedBitsDelegate.h"
#include "view/RowText.h"
#include "view/ViewTexts.h"

namespace padloom {
namespace {

// Stands in for a file until SetMovie: each read succeeds with zero bytes, so the model can be
// built with no movie open.
SpanRead NoFile() {
  return [](std::int64_t, std::span<std::uint8_t>, std::size_t* done) {
    *done = 0;
    return 0;
  };
}

}  // namespace

MovieInputModel::MovieInputModel(const Colours& colours, const QFont& font, QObject* parent)
    : QAbstractTableModel(parent),
      m_colours(colours),
      m_font(font),
      m_rows(InputReader(InputLayout{}, NoFile())) {}

// The row count goes back to 0, so the table stays empty until Show is called. Highlight, cursor
// and gesture are not touched; the caller clears those that belong to the old movie.
void MovieInputModel::SetMovie(const InputLayout& layout, SpanRead read) {
  beginResetModel();
  m_rows = VisibleRows(InputReader(layout, std::move(read)));
  m_table_rows = 0;
  endResetModel();
}

int MovieInputModel::Show(std::int64_t top, std::int64_t count) {
  // The table keeps as many rows as fit the view, so that scrolling changes data, not rows.
  const int rows = static_cast<int>(
      std::clamp<std::int64_t>(std::min(count, layout().Frames()), 0, InputReader::kMaxRows));
  if (rows != m_table_rows) {
    // A new row count needs a reset, and the read happens inside it so that views never see the
    // new count with the old rows. With the count unchanged, announcing new data is enough.
    beginResetModel();
    m_table_rows = rows;
    const int error = m_rows.Show(top, count);
    endResetModel();
    return error;
  }
  const int error = m_rows.Show(top, count);
  ChangedAll();
  return error;
}

int MovieInputModel::Reload() {
  const int error = m_rows.Reload();
  ChangedAll();
  return error;
}

void MovieInputModel::SetHighlight(std::optional<FrameRange> range) {
  if (range != m_highlight) {
    m_highlight = range;
    ChangedAll();
  }
}

void MovieInputModel::SetCursor(std::optional<ButtonCell> cell) {
  if (cell != m_cursor) {
    m_cursor = cell;
    ChangedAll();
  }
}

// No comparison with the old pointer, unlike the setters above: the same gesture may hold a new
// state.
void MovieInputModel::SetGesture(const ButtonGesture* gesture) {
  m_gesture = gesture;
  ChangedAll();
}

void MovieInputModel::ChangedAll() {
  // Without rows the lower corner would be index(-1, ...), which is not a valid index.
  if (m_table_rows > 0) {
    emit dataChanged(index(0, 0), index(m_table_rows - 1, columnCount() - 1));
  }
}

std::int64_t MovieInputModel::FrameAt(int row) const {
  const InputRow* shown = m_rows.Find(m_rows.top() + row);
  // The row is tested as well as the lookup, since a negative row would name a frame above the
  // top.
  return row >= 0 && shown != nullptr ? shown->frame : -1;
}

bool MovieInputModel::IsHighlighted(std::int64_t frame) const {
  return m_highlight && frame >= m_highlight->first && frame <= m_highlight->last;
}

int MovieInputModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_table_rows;
}

int MovieInputModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 1 + layout().ControllerCount;
}

QVariant MovieInputModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) {
    return {};
  }
  const InputRow* row = m_rows.Find(m_rows.top() + index.row());
  if (row == nullptr) {
    return {};
  }
  // Column 0 holds the frame number and so gets slot -1; column 1 is slot 0.
  const int slot = index.column() - 1;
  const bool input = slot >= 0 && row->kind == RowKind::kInput && slot < row->count;
  std::uint16_t word = input ? row->words[static_cast<std::size_t>(slot)] : 0;
  if (input && m_gesture != nullptr) {
    // Replaced before the marks are worked out, so that the text and the start of its marks come
    // from the same word.
    word = m_gesture->Shown(row->frame, slot, word);
  }
  const bool marked = input && HasNoButtonBits(word);
  const bool highlighted = IsHighlighted(row->frame);
  switch (role) {
    case Qt::DisplayRole:
      if (slot < 0) {
        return QString::fromStdString(FrameText(row->frame));
      }
      return QString::fromStdString(input ? WordText(word) : CellText(*row, slot));
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::AlignVCenter | (slot < 0 ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::FontRole:
      return m_font;
    case MarkedBitsDelegate::kMarksStartRole:
      // Only the marks stand out, not the buttons beside them.
      return marked ? static_cast<int>(WordText(word).find('[')) : -1;
    case MarkedBitsDelegate::kCursorButtonRole:
      return m_cursor && m_cursor->frame == row->frame && m_cursor->slot == slot ? m_cursor->button
                                                                                 : -1;
    case MarkedBitsDelegate::kMarksColourRole:
      return highlighted ? m_colours.highlight_text : m_colours.marked_text;
    case Qt::BackgroundRole:
      // The highlight is tested first and so covers the colour of a reset row.
      if (highlighted) {
        return m_colours.highlight;
      }
      if (row->kind == RowKind::kReset) {
        return m_colours.reset;
      }
      return {};
    case Qt::ForegroundRole:
      if (highlighted) {
        return m_colours.highlight_text;
      }
      if (row->kind == RowKind::kMissing || row->kind == RowKind::kUnreadable) {
        return m_colours.missing_text;
      }
      return {};
    default:
      return {};
  }
}

QVariant MovieInputModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  if (section == 0) {
    return QString::fromLatin1(view_texts::kFrameHeader);
  }
  const int slot = section - 1;
  if (slot < 0 || slot >= layout().ControllerCount) {
    return {};
  }
  // The number comes from the layout's player list, because a slot's position need not match the
  // player who uses it.
  return QStringLiteral("Player %1").arg(layout().slot_players[static_cast<std::size_t>(slot)]);
}

Qt::ItemFlags MovieInputModel::flags(const QModelIndex& index) const {
  // Rows are shown, not edited or selected in place: the window picks frames itself.
  return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

}  // namespace padloom
