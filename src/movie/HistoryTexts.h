#pragma once

#include <cstdint>
#include <string>

#include "movie/MovieTexts.h"

// The texts of Undo and Redo, letter for letter, and which message a failed replay shows.
namespace padloom::history_texts {

inline constexpr const char* kUndo = "Undo";
inline constexpr const char* kRedo = "Redo";
// Added to the Undo item's text once the history has let steps go to stay within its bound.
inline constexpr const char* kDroppedSuffix = " (older steps dropped)";
// The Undo item's text when the last step `name` wrote more than the history may keep.
inline std::string TooBigText(const std::string& name) {
  return std::string(kUndo) + " (" + name + " was too big to keep)";
}

// Where a step's bytes lie, as the user knows them.
inline std::string FrameWhere(std::int64_t frame) {
  return "frame " + std::to_string(frame);
}
inline constexpr const char* kOptionWhere = "the option byte";
inline constexpr const char* kRerecordWhere = "the rerecord count";
inline constexpr const char* kAuthorWhere = "the author's line";
// A step that wrote the movie anew checks the whole file, and names no place in it.
inline constexpr const char* kMovieWhere = "the movie";
inline std::string ByteWhere(std::int64_t position) {
  return "the byte at offset " + std::to_string(position - 1);
}

// What another program did, told when Undo (`undo`) or Redo of step `name` refuses to write.
inline std::string Consequence(bool undo) {
  return undo ? " Nothing was written; this step and the ones before it can no longer be undone."
              : " Nothing was written; this step and the ones after it can no longer be redone.";
}
inline std::string Since(const std::string& name, bool undo) {
  return " since " + name + (undo ? " was done." : " was undone.");
}
inline std::string ChangedText(const std::string& where, const std::string& name, bool undo) {
  return "Another program has changed " + where + Since(name, undo) + Consequence(undo);
}
// The same for Undo when a later step, too big to keep (`dropped`), may have written there.
inline std::string ChangedByDroppedText(const std::string& where, const std::string& name,
                                        const std::string& dropped) {
  return "Either " + dropped + ", which was too big to undo, or another program has changed " +
         where + Since(name, true) + Consequence(true);
}
inline std::string CutText(const std::string& where, const std::string& name, bool undo) {
  return "Another program has cut the movie short, before " + where + "," + Since(name, undo) +
         Consequence(undo);
}
inline std::string LayoutText(const std::string& name, bool undo) {
  return "Another program has changed which controllers the movie holds or where their input "
         "begins" +
         Since(name, undo) + Consequence(undo);
}

// What a step wrote, which decides the message of a failure while it is undone or redone: the
// same message as the command whose write it takes back or writes again.
enum class StepKind {
  kFrames,  // controller words, written by Insert
  kOption,  // the option byte, written by Toggle or at Open
};
// The message of a failed read (`reading`) or write with file error `error`, for a step of `kind`.
inline std::string FailureText(StepKind kind, bool reading, int error) {
  if (kind == StepKind::kOption) {
    return movie_texts::kToggleErrorText;
  }
  return reading ? movie_texts::ReadErrorText(error) : movie_texts::WriteErrorText(error);
}

}  // namespace padloom::history_texts
