#pragma once

#include <QDialog>
#include <QtGlobal>

class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace padloom {

class CompareTool;

// The dialog frmCompare over a CompareTool: the two movies, the summary of their input, the
// header fields that differ and the stretches of frames whose input differs. Activating a
// stretch's row (a double-click, or Enter) acts on the tool and tells the frames it selected;
// Close, Esc and the close box hide the dialog.
class CompareDialog final : public QDialog {
  Q_OBJECT

 public:
  // `tool` must outlive the dialog.
  CompareDialog(CompareTool& tool, QWidget* parent);

 signals:
  // A row's activation selected frames `first` to `last` of the open movie.
  void StretchActivated(qint64 first, qint64 last);

 private:
  void ActivateRow(int row);

  CompareTool& m_tool;
  QLabel* m_lbl_first;
  QLabel* m_lbl_second;
  QLabel* m_lbl_summary;
  QListWidget* m_lst_header;
  QTreeWidget* m_tbl_stretches;
  QLabel* m_lbl_truncated;
  QPushButton* m_cmd_close;
};

}  // namespace padloom
