/*
 * Shows a movie's properties as a form whose rows, values and edits live in a PropertiesTool.
 * BuildRows makes one field per row and keeps the fields in the tool's order, which Render relies
 * on to pair them up again. An edit goes to the tool first; Render then copies the tool's state
 * back into the fields and updates Apply, so the widgets only mirror the tool. Apply also goes
 * through the tool, and the dialog closes itself if no movie is loaded afterwards.
 */
#include "dialogs/PropertiesDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "movie/PropertiesTool.h"

namespace padloom {
namespace {

constexpr Qt::WindowFlags kToolFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// The object name of the field of `key`: "txtAuthor" for "author", "txtRomCrc32" for "rom_crc32".
QString FieldName(const std::string& key) {
  QString name = QStringLiteral("txt");
  bool upper = true;
  for (const char c : key) {
    if (c == '_') {
      upper = true;
      continue;
    }
    name += upper ? QChar(c).toUpper() : QChar(c);
    upper = false;
  }
  return name;
}

// Sets a field's text only when it differs, so that the cursor stays where the user left it.
void SetText(QLineEdit* field, const std::string& text) {
  const QString value = QString::fromStdString(text);
  if (field->text() != value) {
    // Keeps textChanged from going out when the field is merely refreshed.
    const QSignalBlocker blocker(field);
    field->setText(value);
    // setText leaves the cursor at the end; moving it to the start shows the beginning of a value
    // too long for the field.
    field->setCursorPosition(0);
  }
}

}  // namespace

PropertiesDialog::PropertiesDialog(PropertiesTool& tool, QWidget* parent)
    : QDialog(parent, kToolFlags), m_tool(tool), m_form(new QFormLayout) {
  setObjectName(QStringLiteral("frmProperties"));
  setWindowTitle(QStringLiteral("Movie Properties"));
  m_form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  // The fields are created before the buttons, and Qt's default tab order follows creation, so Tab
  // goes through the fields first.
  BuildRows();

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Apply | QDialogButtonBox::Close, this);
  m_apply = buttons->button(QDialogButtonBox::Apply);
  m_close = buttons->button(QDialogButtonBox::Close);
  m_apply->setObjectName(QStringLiteral("cmdApply"));
  m_close->setObjectName(QStringLiteral("cmdClose"));
  // Enter in a field applies it; only Close, Esc and the close box leave.
  m_apply->setDefault(true);
  // An autoDefault button takes over as the default while it has the focus; without this, Enter on
  // Close would leave the dialog.
  m_close->setAutoDefault(false);
  connect(m_apply, &QPushButton::clicked, this, &PropertiesDialog::ClickApply);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(m_form);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  Render();
}

void PropertiesDialog::BuildRows() {
  const QFontMetrics metrics = fontMetrics();
  for (const PropertiesTool::Row& row : m_tool.rows()) {
    auto* field = new QLineEdit(this);
    field->setObjectName(FieldName(row.key));
    field->setMinimumWidth(metrics.averageCharWidth() * 44);
    const QString meaning = QString::fromStdString(row.meaning);
    const bool editable =
        row.edit == PropertiesTool::Edit::kAuthor || row.edit == PropertiesTool::Edit::kRerecords;
    field->setReadOnly(!editable);
    field->setToolTip(meaning);
    QString caption = QString::fromStdString(row.caption);
    // Access keys: A&uthor and &Rerecord count, beside &Apply and &Close.
    if (row.edit == PropertiesTool::Edit::kAuthor) {
      m_author = field;
      // Replaces the caption's first letter with "A&", so the tool's caption for this row must
      // begin with an A.
      caption = QStringLiteral("A&") + caption.mid(1);
      // textEdited fires for the user's edits but not for setText, so the Render call in the
      // handler cannot lead back into it.
      connect(field, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_tool.SetAuthor(text.toStdString());
        Render();
      });
    } else if (row.edit == PropertiesTool::Edit::kRerecords) {
      m_rerecords = field;
      caption = QStringLiteral("&") + caption;
      connect(field, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_tool.SetRerecords(text.toStdString());
        Render();
      });
    }
    auto* label = new QLabel(caption + QStringLiteral(":"), this);
    label->setToolTip(meaning);
    // The buddy is what makes an access key in the label move the focus to this field.
    label->setBuddy(field);
    m_form->addRow(label, field);
    m_fields.push_back(field);
  }
}

void PropertiesDialog::ClickApply() {
  m_tool.ClickApply();
  if (!m_tool.loaded()) {
    // The movie is gone: there is nothing left to show.
    reject();
    return;
  }
  Render();
}

void PropertiesDialog::Render() {
  const std::vector<PropertiesTool::Row>& rows = m_tool.rows();
  // The fields are made once, in the constructor, so the loop stops at the shorter list: a row
  // beyond the fields is not shown, and a field beyond the rows keeps its text.
  for (std::size_t at = 0; at < rows.size() && at < m_fields.size(); ++at) {
    QLineEdit* field = m_fields[at];
    // The two editable fields show author() and rerecords(), the counterparts of the setters their
    // handlers call, rather than the row's value.
    if (field == m_author) {
      SetText(field, m_tool.author());
    } else if (field == m_rerecords) {
      SetText(field, m_tool.rerecords());
    } else {
      SetText(field, rows[at].value);
    }
  }
  m_apply->setEnabled(m_tool.CanApply());
}

}  // namespace padloom
