#pragma once

#include <cstdint>
#include <string>

// The texts of the edits that change a movie's length (frames inserted or deleted), letter for
// letter.
namespace padloom::frame_length_texts {

// The steps of the history, and the commands as messages name them.
inline std::string DeleteStep(std::int64_t first, std::int64_t last) {
  return "Delete frames " + std::to_string(first) + "-" + std::to_string(last);
}
inline std::string InsertBlankStep(std::int64_t count, std::int64_t at) {
  return "Insert " + std::to_string(count) + (count == 1 ? " blank frame" : " blank frames") +
         " at " + std::to_string(at);
}

inline constexpr const char* kInvalidRangeTitle = "Invalid frame range";
// The movie's last frame, as the texts below name it.
inline std::string LastFrameText(std::int64_t frame_count) {
  return frame_count < 0 ? std::string("The movie holds no frames")
                         : "The movie's last frame is frame " + std::to_string(frame_count);
}
// A range to delete that ends past the movie's last frame.
inline std::string DeleteBeyondText(std::int64_t frame_count) {
  return LastFrameText(frame_count) + ": frames past it cannot be deleted. Nothing was written.";
}
// Frames to insert before a frame past the one after the last.
inline std::string InsertBeyondText(std::int64_t frame_count) {
  const std::int64_t after = frame_count < 0 ? 0 : frame_count + 1;
  return LastFrameText(frame_count) + ": frames can be inserted before frames 0 to " +
         std::to_string(after) + " (" + std::to_string(after) +
         " adds them after the last). Nothing was written.";
}
// A range that is none: a negative frame, an end before the start, no frames at all.
inline constexpr const char* kInvalidFramesText =
    "Please enter a frame of 0 or more and a count of 1 or more; nothing was written.";
// The frame count or the sample count would no longer fit its 32-bit field.
inline constexpr const char* kTooLargeText =
    "A movie holds at most 2147483648 frames (frames 0 to 2147483647) and 4294967295 samples; "
    "the movie would pass that. Nothing was written.";
// The movie changed while it was written anew beside its name.
inline std::string ChangedDuringText(const std::string& path) {
  return "The movie " + path +
         " was changed by another program while Padloom wrote it anew with frames inserted or "
         "deleted. Nothing was written; try again.";
}

}  // namespace padloom::frame_length_texts
