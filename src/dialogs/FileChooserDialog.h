#pragma once

#include <QDialog>
#include <string>

#include "chooser/ChooserModel.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace padloom {

// The file chooser's window frmFileOpen. It binds the controls to a ChooserModel and renders the
// model; it hides itself after a successful Open (accepted) or on Cancel, Esc or close (rejected).
class FileChooserDialog final : public QDialog {
  Q_OBJECT

 public:
  // The lister, channels and prompts must outlive the dialog. The lists start at the current
  // directory.
  FileChooserDialog(chooser::FolderLister& lister, io::FileChannels& channels, Prompts& prompts,
                    QWidget* parent = nullptr);

  // The model behind the window; its FileNumber and strFileName are the caller's fields.
  chooser::ChooserModel& model() { return m_model; }
  // Takes the caller's request: the window caption unless empty, and what the model takes; the
  // caption of cmdOpen follows the mode.
  void Configure(const ChooserRequest& request);
  // Opens `folder` in the directory list, as a double-click on it would.
  void ChangeDirectory(const std::string& folder);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void ConnectControls();
  void Render();
  void RenderName();
  void OpenDirectoryRow(int row);
  void ClickFile(int row);
  void ChooseSelectedFile();
  void ClickOpen();

  chooser::ChooserModel m_model;

  QLineEdit* m_txt_file_open = nullptr;
  QListWidget* m_dir_dialog = nullptr;
  QListWidget* m_fil_dialog = nullptr;
  QComboBox* m_drv_dialog = nullptr;
  QPushButton* m_cmd_open = nullptr;
  QPushButton* m_cmd_cancel = nullptr;
};

}  // namespace padloom
