#include "dialogs/FileChooserDialog.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>

#include "chooser/ChooserTexts.h"
#include "dialogs/IndentedItemDelegate.h"
#include "widgets/FormDesign.h"

namespace padloom {
namespace {

constexpr std::array<ControlPlace, 7> kControls{{
    {"lblOpen", {270, 180, 1050, 285}},
    {"txtFileOpen", {1395, 90, 5865, 375}},
    {"dirDialog", {135, 720, 3075, 2520}},
    {"filDialog", {3330, 720, 3975, 2730}},
    {"drvDialog", {135, 3585, 3120, 360}},
    {"cmdOpen", {4005, 3510, 1590, 510}},
    {"cmdCancel", {5715, 3510, 1590, 510}},
}};
constexpr FormDesign<7> kDesign{"frmFileOpen", 7380, 4110, kControls};

// Only for showing: a name that is not valid UTF-8 shows replacement characters, while the model
// keeps its bytes.
QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

FileChooserDialog::FileChooserDialog(chooser::FolderLister& lister, io::FileChannels& channels,
                                     Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_model(lister, channels, prompts) {
  SetUpForm(*this, kDesign, Text(chooser::kDefaultCaption));
  CreateControls();
  ConnectControls();
  m_model.Load();
  Render();
  m_txt_file_open->setFocus();
}

void FileChooserDialog::CreateControls() {
  Place(new QLabel(Text(chooser::kOpenLabel), this), kDesign, "lblOpen");
  m_txt_file_open = Place(new QLineEdit(this), kDesign, "txtFileOpen");
  m_dir_dialog = Place(new QListWidget(this), kDesign, "dirDialog");
  m_fil_dialog = Place(new QListWidget(this), kDesign, "filDialog");
  m_drv_dialog = Place(new QComboBox(this), kDesign, "drvDialog");
  m_cmd_open = Place(new QPushButton(Text(m_model.OpenCaption()), this), kDesign, "cmdOpen");
  m_cmd_cancel = Place(new QPushButton(Text(chooser::kCancelCaption), this), kDesign, "cmdCancel");

  m_cmd_open->setDefault(true);
  m_dir_dialog->setItemDelegate(new IndentedItemDelegate(m_dir_dialog));
  m_dir_dialog->installEventFilter(this);
  for (QListWidget* list : {m_dir_dialog, m_fil_dialog}) {
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setUniformItemSizes(true);
  }
}

void FileChooserDialog::ConnectControls() {
  connect(m_drv_dialog, &QComboBox::currentIndexChanged, this, [this](int index) {
    m_model.ChangeDrive(index);
    Render();
  });
  connect(m_dir_dialog, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { OpenDirectoryRow(m_dir_dialog->row(item)); });
  // A click and a move by the keyboard both choose a file, as the classic file list's Click does.
  // Both select the row; the focus arriving by Tab only makes a row current, without selecting
  // it, and must not put a name into the box. Neither does Enter's activation of the current row.
  connect(m_fil_dialog, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ClickFile(m_fil_dialog->row(item)); });
  connect(m_fil_dialog, &QListWidget::itemSelectionChanged, this, [this] { ChooseSelectedFile(); });
  connect(m_txt_file_open, &QLineEdit::textEdited, this,
          [this](const QString& text) { m_model.SetNameText(text.toStdString()); });
  connect(m_cmd_open, &QPushButton::clicked, this, [this] { ClickOpen(); });
  connect(m_cmd_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FileChooserDialog::Configure(const ChooserRequest& request) {
  if (!request.caption.empty()) {
    setWindowTitle(Text(request.caption));
  }
  m_model.Configure(request);
  m_cmd_open->setText(Text(m_model.OpenCaption()));
  Render();
}

void FileChooserDialog::ChangeDirectory(const std::string& folder) {
  m_model.ChangeDirectory(folder);
  Render();
}

bool FileChooserDialog::eventFilter(QObject* watched, QEvent* event) {
  // Enter in the directory list opens the folder; it must not reach the default button.
  if (watched == m_dir_dialog && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      OpenDirectoryRow(m_dir_dialog->currentRow());
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// By row, not by the shown text, so that a folder whose name is not valid UTF-8 keeps its bytes.
void FileChooserDialog::OpenDirectoryRow(int row) {
  const std::vector<chooser::DirectoryEntry>& entries = m_model.DirectoryEntries();
  if (row >= 0 && static_cast<std::size_t>(row) < entries.size()) {
    ChangeDirectory(entries[static_cast<std::size_t>(row)].path);
  }
}

void FileChooserDialog::ClickFile(int row) {
  m_model.ClickFile(row);
  RenderName();
}

void FileChooserDialog::ChooseSelectedFile() {
  const QList<QListWidgetItem*> selected = m_fil_dialog->selectedItems();
  if (!selected.isEmpty()) {
    ClickFile(m_fil_dialog->row(selected.front()));
  }
}

void FileChooserDialog::ClickOpen() {
  // Edits reach the model as they are typed; a box that no longer shows the model's name was set
  // by other means and counts as typed. A listed name shown unchanged keeps its own bytes.
  const QString typed = m_txt_file_open->text();
  if (typed != Text(m_model.NameText())) {
    m_model.SetNameText(typed.toStdString());
  }
  if (m_model.Open() == chooser::OpenOutcome::kHide) {
    accept();
  }
}

void FileChooserDialog::Render() {
  {
    const QSignalBlocker blocker(m_drv_dialog);
    m_drv_dialog->clear();
    for (const std::string& drive : m_model.Drives()) {
      m_drv_dialog->addItem(Text(drive));
    }
    m_drv_dialog->setCurrentIndex(m_model.DriveIndex());
  }
  {
    const QSignalBlocker blocker(m_dir_dialog);
    m_dir_dialog->clear();
    const QIcon open_icon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed_icon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    for (const chooser::DirectoryEntry& entry : m_model.DirectoryEntries()) {
      auto* item = new QListWidgetItem(entry.open ? open_icon : closed_icon, Text(entry.label));
      item->setData(IndentedItemDelegate::kDepthRole, entry.depth);
      m_dir_dialog->addItem(item);
    }
    m_dir_dialog->setCurrentRow(m_model.ListedEntry());
  }
  {
    const QSignalBlocker blocker(m_fil_dialog);
    m_fil_dialog->clear();
    for (const std::string& name : m_model.Files()) {
      m_fil_dialog->addItem(Text(name));
    }
  }
  RenderName();
}

void FileChooserDialog::RenderName() {
  const QString name = Text(m_model.NameText());
  if (m_txt_file_open->text() != name) {
    m_txt_file_open->setText(name);
  }
}

}  // namespace padloom
