#pragma once

#include <string>

#include "io/ChannelNumbers.h"
#include "io/FileLease.h"

namespace padloom {

// How the chooser treats the name the user gives.
enum class ChooserMode {
  kOpen,  // the file must exist; nothing is ever created
  kSave,  // the default extension is appended when missing, an existing file is replaced only
          // after a question (and only when the lease is committed), a new one is created
};

// How open mode hands the chosen file over.
enum class ChooserAccess {
  kReadWrite,  // for reading and writing at byte positions
  kReadOnly,   // for reading only: a file that may not be written opens too
};

// What a command asks of the file chooser.
struct ChooserRequest {
  int file_number = io::kMovieChannel;  // the channel on which the chosen file is opened
  std::string caption;                  // the window's caption; empty keeps the chooser's own
  std::string pattern;                  // the file list's pattern; empty keeps "*.smv"
  ChooserMode mode = ChooserMode::kOpen;
  // Save mode: appended unless the name ends in it, in any case. Open mode: tried when the name
  // has no extension and no file of that name exists, so that what Save wrote is found again.
  std::string default_extension;
  // Open mode: how the chosen file is handed over. Save mode always hands it over for reading
  // and writing, as it may have to create it.
  ChooserAccess access = ChooserAccess::kReadWrite;
};

// The file chooser as commands see it.
class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // Lets the user choose; returns the file now open on `request.file_number` with its full path,
  // or an empty lease when nothing was opened (then nothing is open on that channel).
  virtual io::FileLease Choose(const ChooserRequest& request) = 0;
};

}  // namespace padloom
