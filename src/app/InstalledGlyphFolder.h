#pragma once

#include <QStringList>
#include <string>

namespace padloom {

// The folder of the installed glyph set (UTF-8): the one the build installs into, else the one
// at the same place relative to the running program, so that a moved installation still finds
// its own; empty when neither exists. Needs the QCoreApplication to exist.
std::string InstalledGlyphFolder();

// The first of `candidates` that is an existing folder, cleaned, in UTF-8; empty when none is.
std::string FirstExistingFolder(const QStringList& candidates);

}  // namespace padloom
