#pragma once

#include <cstdint>
#include <string>

#include "movie/HeaderComparison.h"
#include "view/MovieCompare.h"

// The texts that comparing two movies shows, in the window and from padloom-cli diff, letter for
// letter.
namespace padloom::compare_texts {

// The chooser of the other movie.
inline constexpr const char* kChooserCaption = "Compare with SMV file";
inline constexpr const char* kChooserPattern = "*.smv";
// The dialog.
inline constexpr const char* kDialogTitle = "Compare Movies";
inline constexpr const char* kHeaderCaption = "Header fields that differ";
inline constexpr const char* kStretchesCaption = "Frames whose input differs";
inline constexpr const char* kFramesColumn = "Frames";
inline constexpr const char* kDiffersColumn = "Differs in";
inline constexpr const char* kHeaderSame = "The headers hold the same values.";
inline constexpr const char* kClose = "&Close";
inline constexpr const char* kActivateHint =
    "Double-click a row or press Enter to show its frames in Movie Input.";
// The two movies, the open one first.
inline std::string FirstText(const std::string& path) {
  return "First (the open movie): " + path;
}
inline std::string SecondText(const std::string& path) {
  return "Second: " + path;
}

// A message about the movie at `path`: its path, then what went wrong with it.
inline std::string AboutMovie(const std::string& path, const std::string& text) {
  return path + ": " + text;
}

// "frames 1200-1260", or "frame 7" for a stretch of one frame.
inline std::string FramesText(const FrameRange& frames) {
  return frames.first == frames.last
             ? "frame " + std::to_string(frames.first)
             : "frames " + std::to_string(frames.first) + "-" + std::to_string(frames.last);
}

// How the frames of `stretch` differ: "players 1, 2", "resets differ", "only in the first movie",
// joined by "; " when several hold.
inline std::string HowText(const DifferingStretch& stretch) {
  std::string text;
  const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : "; ") + part; };
  if (CountOf(stretch.players) > 0) {
    add("players " + PlayerList(stretch.players));
  }
  if (stretch.resets) {
    add("resets differ");
  }
  if (stretch.only_first) {
    add("only in the first movie");
  }
  if (stretch.only_second) {
    add("only in the second movie");
  }
  return text;
}

// One line of a stretch: "frames 1200-1260: players 1, 2".
inline std::string StretchText(const DifferingStretch& stretch) {
  return FramesText(stretch.frames) + ": " + HowText(stretch);
}

// A field's value in one movie, or "absent" where its header has no such field.
inline std::string ValueOrAbsent(const std::optional<HeaderFact>& fact) {
  return fact ? FactText(*fact) : std::string("absent");
}

// One line of a header field that differs: "rerecord count: 4321 -> 4400", the first movie's
// value first.
inline std::string HeaderText(const HeaderDifference& difference) {
  return difference.label + ": " + ValueOrAbsent(difference.first) + " -> " +
         ValueOrAbsent(difference.second);
}

// What the input comparison found, in one line.
inline std::string SummaryText(const InputComparison& input) {
  if (input.same()) {
    return "The input is the same in all " + std::to_string(input.frames) + " frames.";
  }
  const bool one_frame = input.differing_frames == 1;
  const bool one_stretch = input.stretch_count == 1;
  return "The input differs from frame " + std::to_string(*input.first_difference) + ": " +
         std::to_string(input.differing_frames) + (one_frame ? " frame" : " frames") + " in " +
         std::to_string(input.stretch_count) + (one_stretch ? " stretch" : " stretches") + ".";
}

// The note under a list of stretches that was cut at the cap.
inline std::string TruncatedText(const InputComparison& input) {
  return "Only the first " + std::to_string(input.stretches.size()) + " of " +
         std::to_string(input.stretch_count) + " stretches are listed.";
}

}  // namespace padloom::compare_texts
