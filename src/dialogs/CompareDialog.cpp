/*
 * Shows the result of comparing two movies and lets the user jump to a stretch of frames that
 * differs. The constructor reads its texts and rows from the CompareTool once, so later changes in
 * the tool do not appear in an open dialog. Rows of the stretch list stand in the tool's order,
 * and a row's index is what links the two. An activated row goes through ActivateRow to the tool,
 * and the frames the tool returns go out as the StretchActivated signal.
 */
#include "dialogs/CompareDialog.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

#include "view/CompareTexts.h"
#include "view/CompareTool.h"

namespace padloom {
namespace {

namespace texts = compare_texts;

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setWordWrap(true);
  return label;
}

// Rows of the stretch list shown without scrolling before the list scrolls.
constexpr int kVisibleStretchRows = 12;
// Rows of the header list shown before it scrolls.
constexpr int kVisibleHeaderRows = 6;
// Characters of the dialog's text a line holds at the least.
constexpr int kMinimumColumns = 64;

}  // namespace

CompareDialog::CompareDialog(CompareTool& tool, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_tool(tool),
      m_lbl_first(MakeLabel(this, "lblFirst", Text(tool.FirstText()))),
      m_lbl_second(MakeLabel(this, "lblSecond", Text(tool.SecondText()))),
      m_lbl_summary(MakeLabel(this, "lblSummary", Text(tool.Summary()))),
      m_lst_header(new QListWidget(this)),
      m_tbl_stretches(new QTreeWidget(this)),
      m_lbl_truncated(MakeLabel(this, "lblTruncated", Text(tool.TruncatedNote()))),
      m_cmd_close(new QPushButton(QString::fromLatin1(texts::kClose), this)) {
  setObjectName(QStringLiteral("frmCompare"));
  setWindowTitle(QString::fromLatin1(texts::kDialogTitle));

  auto* header_box = new QGroupBox(QString::fromLatin1(texts::kHeaderCaption), this);
  m_lst_header->setObjectName(QStringLiteral("lstHeader"));
  const std::vector<std::string> header = tool.HeaderRows();
  for (const std::string& row : header) {
    m_lst_header->addItem(Text(row));
  }
  auto* header_same =
      MakeLabel(header_box, "lblHeaderSame", QString::fromLatin1(texts::kHeaderSame));
  // As tall as its rows, up to a few; a longer list scrolls.
  const int header_rows = std::min<int>(static_cast<int>(header.size()), kVisibleHeaderRows);
  // Measured after the rows are added, since the height comes from row 0. Nine differing fields
  // give a list six rows tall, two give two rows; the frame is counted twice, for the top and
  // bottom edges.
  m_lst_header->setFixedHeight(m_lst_header->sizeHintForRow(0) * std::max(header_rows, 1) +
                               2 * m_lst_header->frameWidth());
  // Exactly one of the two is shown: the list when fields differ, or the label when none do.
  m_lst_header->setVisible(!header.empty());
  header_same->setVisible(header.empty());
  auto* header_layout = new QVBoxLayout(header_box);
  header_layout->addWidget(m_lst_header);
  header_layout->addWidget(header_same);
  m_lst_header->setParent(header_box);

  auto* stretch_box = new QGroupBox(QString::fromLatin1(texts::kStretchesCaption), this);
  m_tbl_stretches->setObjectName(QStringLiteral("tblStretches"));
  m_tbl_stretches->setParent(stretch_box);
  m_tbl_stretches->setRootIsDecorated(false);
  // Lets the view measure one row and use that height for the rest, which matters when there are
  // many stretches.
  m_tbl_stretches->setUniformRowHeights(true);
  m_tbl_stretches->setAllColumnsShowFocus(true);
  m_tbl_stretches->setHeaderLabels(
      {QString::fromLatin1(texts::kFramesColumn), QString::fromLatin1(texts::kDiffersColumn)});
  QList<QTreeWidgetItem*> items;
  // The position in this loop becomes the row number handed back to the tool on activation.
  // Sorting or filtering the tree would break that link.
  for (std::size_t row = 0; row < tool.StretchRows(); ++row) {
    auto* item = new QTreeWidgetItem({Text(tool.FramesText(row)), Text(tool.HowText(row))});
    if (!tool.RangeOf(row)) {
      // None of its frames are the open movie's: there is nothing to show in the input view.
      item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
    items.append(item);
  }
  // Adds the rows in one call, and the tree takes ownership of them.
  m_tbl_stretches->addTopLevelItems(items);
  m_tbl_stretches->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  m_tbl_stretches->header()->setStretchLastSection(true);
  if (!items.isEmpty()) {
    // Gives the keyboard a row to start from, as the list receives the focus below.
    m_tbl_stretches->setCurrentItem(items.front());
  }
  const int row_height = m_tbl_stretches->fontMetrics().height() + 6;
  // A minimum, not a fixed height: with a font 14 pixels high a row counts as 20, and twelve rows
  // ask for 240.
  m_tbl_stretches->setMinimumHeight(row_height * kVisibleStretchRows);
  auto* hint = MakeLabel(stretch_box, "lblHint", QString::fromLatin1(texts::kActivateHint));
  m_lbl_truncated->setParent(stretch_box);
  m_lbl_truncated->setVisible(!tool.TruncatedNote().empty());
  auto* stretch_layout = new QVBoxLayout(stretch_box);
  stretch_layout->addWidget(m_tbl_stretches, 1);
  stretch_layout->addWidget(m_lbl_truncated);
  stretch_layout->addWidget(hint);
  // Without differing stretches the whole box goes, including the hint and the truncation note
  // inside it.
  stretch_box->setVisible(tool.StretchRows() > 0);

  m_cmd_close->setObjectName(QStringLiteral("cmdClose"));
  // Enter in the list activates a row; it must not also press Close.
  m_cmd_close->setAutoDefault(false);
  m_cmd_close->setDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(m_cmd_close);

  auto* all = new QVBoxLayout(this);
  all->addWidget(m_lbl_first);
  all->addWidget(m_lbl_second);
  all->addWidget(m_lbl_summary);
  all->addWidget(header_box);
  // The stretch factor gives this box the spare height when the dialog grows, so the list shows
  // more rows.
  all->addWidget(stretch_box, 1);
  all->addLayout(buttons);

  connect(m_cmd_close, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_tbl_stretches, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item, int) {
    ActivateRow(m_tbl_stretches->indexOfTopLevelItem(item));
  });
  m_tbl_stretches->setFocus();
  // Wide enough for a path and a line of players without wrapping in most cases.
  setMinimumWidth(fontMetrics().averageCharWidth() * kMinimumColumns);
}

// A negative row, which indexOfTopLevelItem gives for an item it does not find, must stop here:
// cast to std::size_t it would become a huge index. The tool acts before the signal goes out, and
// a row for which it returns no range emits nothing.
void CompareDialog::ActivateRow(int row) {
  if (row < 0) {
    return;
  }
  if (const std::optional<FrameRange> range = m_tool.Activate(static_cast<std::size_t>(row))) {
    emit StretchActivated(range->first, range->last);
  }
}

}  // namespace padloom
