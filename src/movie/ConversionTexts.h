#pragma once

#include <cstdint>
#include <string>

#include "movie/MovieConversion.h"

// The texts of the Controllers command and its dialog.
namespace padloom::conversion_texts {

inline constexpr const char* kExplain =
    "This option is used to enable or disable controllers to the movie file itself.  Contents will "
    "be copied to another file with desired controller settings.";
inline constexpr const char* kCaption = "Controllers";
inline constexpr const char* kCurrentFile = "Current File:";
inline constexpr const char* kCurrentControllers = "Current Controllers:";
inline constexpr const char* kConvert = "&Convert";
inline constexpr const char* kCancel = "Cancel";

// The caption of the box of `player` (1..5).
inline std::string PlayerBox(int player) {
  return "Player " + std::to_string(player) + " Enabled";
}

// A failed Convert, followed by the new file's full path; shown under the program's title.
inline constexpr const char* kErrorOpeningFile = "Error opening file ";

// A Convert refused because an ordinary sample of `frame` would read as a console reset.
inline std::string ResetCollision(std::int64_t frame) {
  return "Frame " + std::to_string(frame) +
         " would become a console reset in the new file; the movie was not converted.";
}

// A Convert refused because the copy's name leads to something that is not a regular file.
inline std::string TargetNotFile(const std::string& new_file_name) {
  return new_file_name +
         " is not a regular file (a folder, a device, a pipe or a socket); it was left as it "
         "is and the movie was not converted.";
}

// What a failed Convert of the copy `new_file_name` tells, under the program's title.
inline std::string FailureText(const ConversionOutcome& outcome, const std::string& new_file_name) {
  switch (outcome.kind) {
    case ConversionOutcome::Kind::kResetCollision:
      return ResetCollision(outcome.frame);
    case ConversionOutcome::Kind::kTargetNotFile:
      return TargetNotFile(new_file_name);
    default:
      return kErrorOpeningFile + new_file_name;
  }
}

inline constexpr const char* kOpenNewFileTitle = "Open new file now?";
// The question after a successful Convert.
inline std::string OpenNewFile(const std::string& new_file_name) {
  return "New file " + new_file_name + " created successfully!\r\n" +
         "Would you like to open this file now?";
}

inline constexpr const char* kFileIoErrorTitle = "File I/O Error";
inline constexpr const char* kReopenFailed = "There was an error opening the file.";

}  // namespace padloom::conversion_texts
