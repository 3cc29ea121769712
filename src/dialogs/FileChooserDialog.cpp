#include "dialogs/FileChooserDialog.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <array>

#include "chooser/ChooserTexts.h"
#include "dialogs/IndentedItemDelegate.h"
#include "widgets/Fonts.h"
#include "widgets/Twips.h"

namespace padloom {
namespace {

constexpr int kClientWidth = 7380;
constexpr int kClientHeight = 4110;

constexpr std::array<ControlPlace, 7> kChooserControls{{
    {"lblOpen", {270, 180, 1050, 285}},
    {"txtFileOpen", {1395, 90, 5865, 375}},
    {"dirDialog", {135, 720, 3075, 2520}},
    {"filDialog", {3330, 720, 3975, 2730}},
    {"drvDialog", {135, 3585, 3120, 360}},
    {"cmdOpen", {4005, 3510, 1590, 510}},
    {"cmdCancel", {5715, 3510, 1590, 510}},
}};

constexpr int kPathRole = Qt::UserRole;

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

template <typename Widget>
Widget* Place(Widget* widget, const char* name) {
  return Placed(widget, kChooserControls, QString::fromLatin1(name));
}

}  // namespace

FileChooserDialog::FileChooserDialog(chooser::FolderLister& lister, io::FileChannels& channels,
                                     Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_model(lister, channels, prompts) {
  setObjectName(QStringLiteral("frmFileOpen"));
  setWindowTitle(Text(chooser::kDefaultCaption));
  setFont(WindowFont());
  setFixedSize(Px(kClientWidth), Px(kClientHeight));
  CreateControls();
  ConnectControls();
  m_model.Load();
  Render();
  txtFileOpen->setFocus();
}

void FileChooserDialog::CreateControls() {
  lblOpen = Place(new QLabel(Text(chooser::kOpenLabel), this), "lblOpen");
  txtFileOpen = Place(new QLineEdit(this), "txtFileOpen");
  dirDialog = Place(new QListWidget(this), "dirDialog");
  filDialog = Place(new QListWidget(this), "filDialog");
  drvDialog = Place(new QComboBox(this), "drvDialog");
  cmdOpen = Place(new QPushButton(Text(chooser::kOpenCaption), this), "cmdOpen");
  cmdCancel = Place(new QPushButton(Text(chooser::kCancelCaption), this), "cmdCancel");

  cmdOpen->setDefault(true);
  dirDialog->setItemDelegate(new IndentedItemDelegate(dirDialog));
  dirDialog->installEventFilter(this);
  for (QListWidget* list : {dirDialog, filDialog}) {
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setUniformItemSizes(true);
  }
}

void FileChooserDialog::ConnectControls() {
  connect(drvDialog, &QComboBox::currentIndexChanged, this, [this](int index) {
    m_model.ChangeDrive(index);
    Render();
  });
  connect(dirDialog, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { OpenDirectoryItem(item); });
  // A click and a move by the keyboard both choose a file, as the classic file list's Click does.
  connect(filDialog, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ClickFile(filDialog->row(item)); });
  connect(filDialog, &QListWidget::currentRowChanged, this, [this](int row) { ClickFile(row); });
  connect(txtFileOpen, &QLineEdit::textEdited, this,
          [this](const QString& text) { m_model.SetNameText(text.toStdString()); });
  connect(cmdOpen, &QPushButton::clicked, this, [this] { ClickOpen(); });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FileChooserDialog::SetOpenCaption(const QString& caption) {
  cmdOpen->setText(caption);
  m_model.SetOpenCaption(caption.toStdString());
}

void FileChooserDialog::SetPattern(const QString& pattern) {
  m_model.SetPattern(pattern.toStdString());
  Render();
}

void FileChooserDialog::ChangeDirectory(const std::string& folder) {
  m_model.ChangeDirectory(folder);
  Render();
}

bool FileChooserDialog::eventFilter(QObject* watched, QEvent* event) {
  // Enter in the directory list opens the folder; it must not reach the default button.
  if (watched == dirDialog && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      OpenDirectoryItem(dirDialog->currentItem());
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void FileChooserDialog::OpenDirectoryItem(const QListWidgetItem* item) {
  if (item != nullptr) {
    ChangeDirectory(item->data(kPathRole).toString().toStdString());
  }
}

void FileChooserDialog::ClickFile(int row) {
  m_model.ClickFile(row);
  RenderName();
}

void FileChooserDialog::ClickOpen() {
  m_model.SetNameText(txtFileOpen->text().toStdString());
  if (m_model.Open() == chooser::OpenOutcome::kHide) {
    accept();
  }
}

void FileChooserDialog::Render() {
  {
    const QSignalBlocker blocker(drvDialog);
    drvDialog->clear();
    for (const std::string& drive : m_model.Drives()) {
      drvDialog->addItem(Text(drive));
    }
    drvDialog->setCurrentIndex(m_model.DriveIndex());
  }
  {
    const QSignalBlocker blocker(dirDialog);
    dirDialog->clear();
    const QIcon open_icon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed_icon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    for (const chooser::DirectoryEntry& entry : m_model.DirectoryEntries()) {
      auto* item = new QListWidgetItem(entry.open ? open_icon : closed_icon, Text(entry.label));
      item->setData(kPathRole, Text(entry.path));
      item->setData(IndentedItemDelegate::kDepthRole, entry.depth);
      dirDialog->addItem(item);
    }
    dirDialog->setCurrentRow(m_model.ListedEntry());
  }
  {
    const QSignalBlocker blocker(filDialog);
    filDialog->clear();
    for (const std::string& name : m_model.Files()) {
      filDialog->addItem(Text(name));
    }
  }
  RenderName();
}

void FileChooserDialog::RenderName() {
  const QString name = Text(m_model.NameText());
  if (txtFileOpen->text() != name) {
    txtFileOpen->setText(name);
  }
}

}  // namespace padloom
