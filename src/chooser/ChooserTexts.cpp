/*
 * Puts together the chooser's message texts: a path set into a fixed question, and a fixed
 * sentence for each file error it knows.
 */
#include "chooser/ChooserTexts.h"

#include "common/NumberText.h"
#include "io/FileError.h"

namespace padloom::chooser {
std::string OverwriteQuestion(const std::string& path) {
  return "Warning - the file " + path + " already exists." + "\r\n" + "Do you want to overwrite?";
}

std::string OpenErrorText(int error) {
  switch (error) {
    case io::kFileNotFound:
      return "File not found";
    case io::kFileAlreadyOpen:
      return "File already open";
    case io::kDiskFull:
      return "Disk full";
    case io::kPathFileAccess:
      return "Path/File access error";
    case io::kPathNotFound:
      return "Path not found";
    case io::kFileInUse:
      return "File in use by another program, which does not share it";
    default:
      // The number goes into the text, so that errors without a sentence of their own can still be
      // told apart.
      std::string text = "Error #";
      text += BlankSignedDigits(error);
      text += " when opening the file";
      return text;
  }
}

}  // namespace padloom::chooser
