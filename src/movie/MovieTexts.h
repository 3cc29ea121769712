#pragma once

#include <cstdint>
#include <string>

#include "common/NumberText.h"
#include "io/FileError.h"
#include "movie/MovieLayout.h"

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
// Said after a failure whose file another program holds open (on Windows, without sharing it).
inline constexpr const char* kInUseNote =
    ": another program has the file open and does not let Padloom change or replace it. Nothing "
    "was lost; close the file there and try again.";
// A failed read, with its file error number.
inline std::string ReadErrorText(int error) {
  return "Error " + std::to_string(error) + " when trying to read file" +
         (error == io::kFileInUse ? kInUseNote : "");
}
// The movie length label of an open movie.
inline std::string LengthCaption(std::int64_t frame_count) {
  return "Movie Length: " + BlankSignedDigits(frame_count) + " frames";
}
// The label's design caption, which it keeps until a movie has been open.
inline constexpr const char* kLengthLabel = "Movie Length:";
// The caption of the Open/Close button while a movie is open or not.
inline constexpr const char* kOpenCaption = "&Open";
inline constexpr const char* kCloseCaption = "Cl&ose";
inline constexpr const char* kOtherDeviceText =
    "This movie uses a mouse, Super Scope or Justifier; Padloom edits joypad input only.";
inline constexpr const char* kSampleCountText =
    "This movie holds more input samples than frames; Padloom edits joypad input only.";
// A port whose device type Padloom does not know.
inline std::string UnknownDeviceText(int port, int type) {
  return "Port " + std::to_string(port) + " of this movie names a device of type " +
         std::to_string(type) + ", which Padloom does not know; Padloom edits joypad input only.";
}
// A header whose controller data would begin inside the header of `header_end` bytes.
inline std::string DataInHeaderText(std::uint32_t data_offset, std::int64_t header_end) {
  return "The header places the controller data at offset " + std::to_string(data_offset) +
         ", inside the header, which takes the first " + std::to_string(header_end) + " bytes.";
}
// A header whose controller data would end past the end of a file of `size` bytes.
inline std::string DataPastEndText(std::int64_t frame_count, std::int64_t controllers,
                                   std::uint32_t data_offset, std::int64_t data_end,
                                   std::uint64_t size) {
  return "The header claims " + std::to_string(FramesStored(frame_count)) + " frames of " +
         std::to_string(controllers) + " controllers from offset " + std::to_string(data_offset) +
         ", ending at offset " + std::to_string(data_end) + ", but the file holds only " +
         std::to_string(size) + " bytes.";
}

// A movie that another program changed since the last command.
inline constexpr const char* kChangedTitle = "Movie changed";
// The path names another file now, or none.
inline std::string ReplacedText(const std::string& path) {
  return "The movie " + path +
         " was replaced, moved or deleted by another program. Nothing was written; the movie "
         "has been closed.";
}
// The file is still there but can no longer be edited, for the reason `why`.
inline std::string UnusableText(const std::string& path, const std::string& why) {
  return "The movie " + path +
         " was changed by another program and can no longer be edited: " + why +
         " Nothing was written; the movie has been closed.";
}

// Another Padloom, the window or padloom-cli, holds the movie's writer lock.
inline constexpr const char* kInUseTitle = "Movie in use";
inline std::string InUseText(const std::string& path) {
  return "Another Padloom is writing the movie " + path +
         ". Nothing was written; try again when it has finished.";
}
// What `command` found when another program cut the movie while it wrote: frames `first` to
// `written_to` - 1 hold what it wrote, frames `written_to` to `last` do not.
inline std::string CutDuringText(const std::string& path, const std::string& command,
                                 std::int64_t first, std::int64_t written_to, std::int64_t last) {
  const std::string written = written_to > first
                                  ? "frames " + std::to_string(first) + " to " +
                                        std::to_string(written_to - 1) + " were written, "
                                  : std::string("nothing was written, ");
  return "The movie " + path + " was cut short by another program during " + command + ": " +
         written + "frames " + std::to_string(written_to) + " to " + std::to_string(last) +
         " were not.";
}
// What `command` found when the path no longer named the movie it wrote.
inline std::string ReplacedDuringText(const std::string& path, const std::string& command) {
  return "The movie " + path + " was replaced, moved or deleted by another program during " +
         command + ": what was written is not in the file of that name.";
}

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
  return "Error " + std::to_string(error) + " when writing to the file" +
         (error == io::kFileInUse ? kInUseNote : "");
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

// What the movie length label shows: the design caption at start, the length of the movie while
// one is `open`, nothing once one has been `closed`.
inline std::string LengthLabel(bool open, bool closed, std::int64_t frame_count) {
  return open ? LengthCaption(frame_count) : closed ? std::string() : std::string(kLengthLabel);
}
// The caption of the Open/Close button while a movie is `open` or not.
inline const char* OpenButtonCaption(bool open) {
  return open ? kCloseCaption : kOpenCaption;
}

}  // namespace padloom::movie_texts
