#pragma once

#include <QDialog>
#include <vector>

class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace padloom {

class PropertiesTool;

// Movie > Properties: every field of the open movie in a form, each label's tooltip saying what
// the field means; the read-only fields can be selected and copied, the author's line and the
// rerecord count edited. Apply writes them through the tool and shows the file's fields again;
// Close, Esc and the close box hide the dialog. It hides itself too once the movie is gone.
class PropertiesDialog final : public QDialog {
  Q_OBJECT

 public:
  // `tool` must outlive the dialog and have been loaded already.
  PropertiesDialog(PropertiesTool& tool, QWidget* parent);

  QLineEdit& author() { return *m_author; }
  QLineEdit& rerecords() { return *m_rerecords; }
  QPushButton& apply_button() { return *m_apply; }
  QPushButton& close_button() { return *m_close; }

 private:
  // Makes a row of the form for every field of the tool.
  void BuildRows();
  void ClickApply();
  void Render();

  PropertiesTool& m_tool;
  QFormLayout* m_form;
  std::vector<QLineEdit*> m_fields;  // one per row of the tool, in its order
  QLineEdit* m_author = nullptr;
  QLineEdit* m_rerecords = nullptr;
  QPushButton* m_apply;
  QPushButton* m_close;
};

}  // namespace padloom
