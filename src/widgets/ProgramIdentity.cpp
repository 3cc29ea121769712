/*
 * Hands the program's name, version and application id to Qt's static application settings,
 * turning each Latin-1 constant into a QString.
 */
#include "widgets/ProgramIdentity.h"

#include <QGuiApplication>

namespace padloom {

void SetApplicationIdentity() {
  QCoreApplication::setApplicationName(QString::fromLatin1(kProgramCommand));
  QCoreApplication::setApplicationVersion(QString::fromLatin1(kProgramVersion));
  QCoreApplication::setOrganizationName(QStringLiteral("Padloom"));
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kApplicationId));
}

}  // namespace padloom
