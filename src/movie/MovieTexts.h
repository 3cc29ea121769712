#pragma once

#include <cstdint>
#include <string>

#include "common/NumberText.h"

// The texts that the movie commands show, letter for letter.
namespace padloom::movie_texts {

inline constexpr const char* kFileIoErrorTitle = "File I/O Error";
inline constexpr const char* kInvalidFileTitle = "Invalid File";
inline constexpr const char* kInvalidEntryTitle = "Invalid entry";
inline constexpr const char* kInvalidRangeTitle = "Invalid frame range";

// Opening a movie.
inline constexpr const char* kChooserCaption = "Open SMV file";
inline constexpr const char* kChooserPattern = "*.smv";
inline constexpr const char* kNotSmvText = "File is not a valid SMV file";
// A failed read, with its file error number.
inline std::string ReadErrorText(int error) {
  return "Error " + std::to_string(error) + " when trying to read file";
}
// The movie length label of an open movie.
inline std::string LengthCaption(std::int64_t frame_count) {
  return "Movie Length: " + BlankSignedDigits(frame_count) + " frames";
}
inline constexpr const char* kOtherDeviceText =
    "This movie uses a mouse, Super Scope or Justifier; Padloom edits joypad input only.";
inline constexpr const char* kSampleCountText =
    "This movie holds more input samples than frames; Padloom edits joypad input only.";

// The Left+Right/Up+Down option.
inline constexpr const char* kAllowTitle = "Allow Left+Right/Up+Down?";
inline constexpr const char* kAllowText =
    "Allow Left+Right/Up+Down is not currently enabled for this movie.\r\n"
    "It is recommended to enable this feature when adding input in this program.\r\n"
    "Would you like to enable it now?";
inline constexpr const char* kDisableTitle = "Disable Left+Right/Up+Down?";
inline constexpr const char* kDisableText =
    "It is recommended to leave this feature enabled when adding input in this program.\r\n"
    "Are you sure you want to disable it?";
inline constexpr const char* kToggleErrorText = "Error writing data to file";

// Insert.
inline constexpr const char* kInvalidEntryText =
    "Please enter valid numbers for Starting frame and/or Duration";
// A range that ends beyond the movie's `frame_count`.
inline std::string RangeText(std::int64_t frame_count) {
  return "This movie is only " + BlankSignedDigits(frame_count) +
         " frames - input cannot be inserted beyond that frame";
}
// A failed write, with its file error number.
inline std::string WriteErrorText(int error) {
  return "Error " + std::to_string(error) + " when writing to the file";
}
inline constexpr const char* kOverwriteResetTitle = "Overwrite reset?";
// The question before overwriting `resets` reset frames, the first at frame `first`.
inline std::string OverwriteResetText(std::int64_t resets, std::int64_t first) {
  const bool one = resets == 1;
  return "This range holds " + std::to_string(resets) + (one ? " reset frame" : " reset frames") +
         ", the first at frame " + std::to_string(first) + ".\r\n" +
         "Inserting input there replaces the console reset.\r\n" + "Would you like to overwrite " +
         (one ? "it" : "them") + "?";
}

}  // namespace padloom::movie_texts
