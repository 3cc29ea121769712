#pragma once

#include <string>

namespace padloom {

// What a command asks of the file chooser.
struct ChooserRequest {
  int file_number = 1;        // the channel on which the chosen file is opened
  std::string caption;        // the window's caption
  std::string pattern;        // the file list's pattern, "*.smv" or "*.pat"
  bool save_mode = false;     // save mode: ".pat" appended, overwrite asked, new files created
};

// The file chooser as commands see it.
class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // Lets the user choose; returns the full path of the file now open on `request.file_number`
  // (the caller closes it), or an empty text when nothing was opened.
  virtual std::string Choose(const ChooserRequest& request) = 0;
};

}  // namespace padloom
