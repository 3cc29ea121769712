/*
 * Shows messages and yes/no questions in modal boxes that return once answered, converting titles
 * and line breaks alike for both.
 */
#include "app/QtPrompts.h"

#include <QMessageBox>
#include <QString>

namespace padloom {
namespace {

QString TitleOf(const std::string& title) {
  return QString::fromStdString(title.empty() ? std::string(kProgramTitle) : title);
}

// The program's texts break lines with CR LF; a label wants one line break.
QString TextOf(const std::string& text) {
  return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

void QtPrompts::Tell(const std::string& title, const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, TitleOf(title), TextOf(text), QMessageBox::Ok, m_parent);
  // Plain text keeps Qt from reading markup in a message, such as a name containing "<b>", as
  // formatting.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

bool QtPrompts::Ask(const std::string& title, const std::string& text) {
  QMessageBox box(QMessageBox::Question, TitleOf(title), TextOf(text),
                  QMessageBox::Yes | QMessageBox::No, m_parent);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Yes);
  // Escape or closing the box counts as No, while Enter takes the default, Yes.
  return box.exec() == QMessageBox::Yes;
}

}  // namespace padloom
