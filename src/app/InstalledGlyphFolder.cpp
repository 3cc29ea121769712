/*
 * Picks a folder by asking the file system about each candidate in order of preference: the
 * build-time path, then the program-relative one.
 */
#include "app/InstalledGlyphFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace padloom {

std::string InstalledGlyphFolder() {
  const QDir program_folder(QCoreApplication::applicationDirPath());
  return FirstExistingFolder({
      QStringLiteral(PADLOOM_INSTALLED_GLYPH_DIR),
      program_folder.filePath(QStringLiteral(PADLOOM_GLYPH_DIR_FROM_PROGRAM)),
  });
}

std::string FirstExistingFolder(const QStringList& candidates) {
  for (const QString& folder : candidates) {
    // isDir() is false for a plain file as well as for a missing path.
    if (QFileInfo(folder).isDir()) {
      return QDir::cleanPath(folder).toStdString();
    }
  }
  return {};
}

}  // namespace padloom
