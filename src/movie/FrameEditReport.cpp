/*
 * Turns the result of an edit of frames in place into one message, or none when the edit was
 * written. Refusals that need words of their own are told here, and the rest is left to
 * TellWriteTrouble, which the reports of Insert share.
 */
#include "movie/FrameEditReport.h"

#include "movie/FrameEditTexts.h"
#include "movie/FrameInsertion.h"
#include "movie/MovieTexts.h"

namespace padloom {

bool TellFrameEditResult(const InsertResult& result, FrameEditKind kind, const std::string& path,
                         const std::string& command, Prompts& prompts) {
  namespace texts = movie_texts;
  namespace edit_texts = frame_edit_texts;
  switch (result.kind) {
    case InsertResult::Kind::kWritten:
      return false;
    case InsertResult::Kind::kBeyondMovie:
      prompts.Tell(
          edit_texts::kPastEndTitle,
          edit_texts::PastEndText(result.range.first, result.range.last, result.frame_count));
      return true;
    case InsertResult::Kind::kResetsKept:
      prompts.Tell(edit_texts::kResetTitle, edit_texts::ResetButtonText(result.first_reset));
      return true;
    case InsertResult::Kind::kNothingToWrite:
      // The same result has two causes: a single button had no cell in the movie, or the two
      // movies of a splice share no controller.
      if (kind == FrameEditKind::kButton) {
        prompts.Tell(texts::kInvalidEntryTitle, edit_texts::kNoSuchButtonText);
      } else {
        prompts.Tell(edit_texts::kNoPlayerTitle, edit_texts::kNoPlayerText);
      }
      return true;
    case InsertResult::Kind::kInvalidRange:
      prompts.Tell(texts::kInvalidEntryTitle, texts::kInvalidEntryText);
      return true;
    default:
      return TellWriteTrouble(result, path, command, prompts);
  }
}

}  // namespace padloom
