#pragma once

#include <cstdint>
#include <string>

// The texts of the window's edits of frames that the core's edits do not say themselves, letter
// for letter.
namespace padloom::frame_editing_texts {

// The commands as the messages of a refused or failed edit name them.
inline constexpr const char* kButtonCommand = "the edit of a button";
inline constexpr const char* kPasteCommand = "Paste";
inline constexpr const char* kSpliceCommand = "Splice";

// Copy puts at most this many frames on the clipboard: more is a job for padloom-cli dump.
inline constexpr std::int64_t kMostCopiedFrames = 100000;
inline constexpr const char* kCopyTitle = "Copy";
inline std::string TooManyToCopyText(std::int64_t frames) {
  return std::to_string(frames) + " frames are picked; Copy takes at most " +
         std::to_string(kMostCopiedFrames) +
         ". padloom-cli dump writes any number of frames as the same lines.";
}

// The chooser of Movie > Splice....
inline constexpr const char* kSpliceChooserCaption = "Splice from SMV file";

// What the Splice dialog says of the frames chosen.
inline constexpr const char* kBackwards = "The last frame lies before the first.";
inline std::string SpliceInsertSummary(std::int64_t count, std::int64_t at) {
  return std::to_string(count) + " frames go in before frame " + std::to_string(at) + ".";
}
inline std::string SpliceOverwriteSummary(std::int64_t count, std::int64_t first,
                                          std::int64_t last) {
  return std::to_string(count) + " frames overwrite frames " + std::to_string(first) + " to " +
         std::to_string(last) + ".";
}
inline std::string SplicePastEndSummary(std::int64_t first, std::int64_t last,
                                        std::int64_t frame_count) {
  return "Frames " + std::to_string(first) + " to " + std::to_string(last) +
         " would pass this movie's last frame, " + std::to_string(frame_count) + ".";
}

}  // namespace padloom::frame_editing_texts
