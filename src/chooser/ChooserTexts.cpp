#include "chooser/ChooserTexts.h"

#include "io/FileError.h"

namespace padloom::chooser {
namespace {

// A number that is not negative is written with one leading blank in messages.
std::string SignedDigits(int number) {
  return (number < 0 ? "" : " ") + std::to_string(number);
}

}  // namespace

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
    default:
      return "Error #" + SignedDigits(error) + " when opening the file";
  }
}

}  // namespace padloom::chooser
