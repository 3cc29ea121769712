#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace padloom {

// Edit > Insert Blank Frames...: how many frames without a button to put before the selected
// frame. OK inserts them, Cancel and Esc change nothing.
class InsertBlankFramesDialog final : public QDialog {
  Q_OBJECT

 public:
  // Frames go before `before` (the movie's frames after it move); `most` is the most frames the
  // movie can take.
  InsertBlankFramesDialog(QWidget* parent, std::int64_t before, int most);

  QSpinBox& count() { return *m_count; }
  bool accepted() const { return m_accepted; }

 private:
  QSpinBox* m_count;
  bool m_accepted = false;
};

// Movie > Splice...: which frames of the other movie, where they go in the open one, and whether
// they overwrite the frames there or go in before them.
class SpliceDialog final : public QDialog {
  Q_OBJECT

 public:
  // `other` is the other movie's name as shown, `other_last` its last frame; `at` the frame where
  // the frames go first, `last` the open movie's last frame.
  SpliceDialog(QWidget* parent, const QString& other, int other_last, int at, int last);

  QSpinBox& first() { return *m_first; }
  QSpinBox& last() { return *m_last; }
  QSpinBox& at() { return *m_at; }
  QCheckBox& insert() { return *m_insert; }
  QPushButton& ok() { return *m_ok; }
  bool accepted() const { return m_accepted; }

 private:
  void Follow();

  QSpinBox* m_first;
  QSpinBox* m_last;
  QSpinBox* m_at;
  QCheckBox* m_insert;
  QLabel* m_what;
  QPushButton* m_ok;
  int m_target_last;
  bool m_accepted = false;
};

}  // namespace padloom
