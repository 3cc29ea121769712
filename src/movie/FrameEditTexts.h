#pragma once

#include <cstdint>
#include <string>

// The texts of the edits of frames in place (pasted frames, a splice, one button), letter for
// letter.
namespace padloom::frame_edit_texts {

// The steps of the history, each naming the frames it wrote.
inline std::string FramesOf(std::int64_t first, std::int64_t last) {
  return std::to_string(first) + "-" + std::to_string(last);
}
inline std::string PasteStep(std::int64_t first, std::int64_t last) {
  return "Paste frames " + FramesOf(first, last);
}
inline std::string SpliceStep(std::int64_t first, std::int64_t last) {
  return "Splice frames " + FramesOf(first, last);
}
// `button` is the button's caption in the grid ("A", "<").
inline std::string ToggleStep(const std::string& button, int player, std::int64_t frame) {
  return "Toggle button " + button + " of player " + std::to_string(player) + " at frame " +
         std::to_string(frame);
}
inline std::string SetStep(const std::string& button, int player, std::int64_t first,
                           std::int64_t last, bool pressed) {
  return "Set button " + button + " of player " + std::to_string(player) + " to " +
         (pressed ? "pressed" : "released") + " at frames " + FramesOf(first, last);
}

// The titles of the boxes.
inline constexpr const char* kPastEndTitle = "Invalid frame range";
inline constexpr const char* kResetTitle = "Console reset";
inline constexpr const char* kNoPlayerTitle = "No controller in common";
inline constexpr const char* kNotFramesTitle = "Not frames of a movie";

// Frames `first` to `last` asked of a movie whose last frame is `frame_count`.
inline std::string PastEndText(std::int64_t first, std::int64_t last, std::int64_t frame_count) {
  return "Frames " + std::to_string(first) + " to " + std::to_string(last) +
         " reach past the end of the movie: its last frame is " + std::to_string(frame_count) +
         ". Nothing was written.";
}
// The same of the other movie of a splice, at `path`.
inline std::string SourcePastEndText(const std::string& path, std::int64_t first, std::int64_t last,
                                     std::int64_t frame_count) {
  return "Frames " + std::to_string(first) + " to " + std::to_string(last) +
         " reach past the end of the movie " + path + ": its last frame is " +
         std::to_string(frame_count) + ". Nothing was written.";
}
// A one-button edit at a reset frame.
inline std::string ResetButtonText(std::int64_t frame) {
  return "Frame " + std::to_string(frame) +
         " is a console reset; its buttons cannot be edited. Nothing was written.";
}
// A splice between movies that share no controller.
inline constexpr const char* kNoPlayerText =
    "The two movies hold no controller in common, so no input can go from one to the other. "
    "Nothing was written.";
// A button or a player that the movie has no cell for.
inline constexpr const char* kNoSuchButtonText =
    "The movie holds no such button: a button is one of the twelve of a controller the movie "
    "holds. Nothing was written.";

// Text that is not lines of frames as padloom-cli dump prints them.
inline constexpr const char* kNoFramesText =
    "The text holds no frames: it must be lines as padloom-cli dump prints them, one per frame.";
inline std::string NotFrameLineText(std::int64_t line, const std::string& why) {
  return "Line " + std::to_string(line) + " is not a frame as padloom-cli dump prints it: " + why +
         ". Nothing was pasted.";
}

}  // namespace padloom::frame_edit_texts
