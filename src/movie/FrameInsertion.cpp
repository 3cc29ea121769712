/*
 * Carries one press of Insert from the text fields to the file: recheck the movie, turn the fields
 * into a range, write it through Insert, tell the result and move the fields on. The choices in
 * m_choices last from press to press and supply both the policy and the source of the words;
 * ChooseScroll changes them and fits Duration to match. TellWriteTrouble holds the messages shared
 * with other edits, and TellInsertResult adds those of Insert alone.
 */
#include "movie/FrameInsertion.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "grid/ControllerWord.h"
#include "movie/DecimalText.h"
#include "movie/MovieTexts.h"

namespace padloom {

namespace texts = movie_texts;

namespace {

// A field's frame number; a text too long for 64 bits lies beyond every movie, whose frame count
// is a 32-bit value.
std::int64_t FrameOf(const std::string& text) {
  return decimal::ValueOf(text).value_or(std::numeric_limits<std::int64_t>::max());
}

}  // namespace

FrameInsertion::FrameInsertion(MovieCommands& commands, PatternGrid& grid, FrameFields& frames,
                               Prompts& prompts)
    : m_commands(commands), m_grid(grid), m_frames(frames), m_prompts(prompts) {}

FocusTarget FrameInsertion::ClickInsert() {
  // The length the range is checked against is the file's as it is now.
  if (int read_error = 0; !m_commands.Recheck(&read_error)) {
    if (read_error != 0) {
      m_prompts.Tell(texts::kFileIoErrorTitle, texts::ReadErrorText(read_error));
    }
    return FocusTarget::kNone;
  }
  // The end is empty exactly when the start or the duration is unusable, so this one test covers
  // both, and FrameOf below is given digits only.
  if (m_frames.end().empty()) {
    m_prompts.Tell(texts::kInvalidEntryTitle, texts::kInvalidEntryText);
    return FocusTarget::kStart;
  }
  const FrameRange range{FrameOf(m_frames.start()), FrameOf(m_frames.end())};
  InsertPolicy policy = m_choices.Policy();
  // The question goes into this press's own policy object, and its answer decides whether the
  // resets are written over.
  policy.overwrite_resets = [this](std::int64_t resets, std::int64_t first) {
    return m_prompts.Ask(texts::kOverwriteResetTitle, texts::OverwriteResetText(resets, first));
  };
  const InsertResult result =
      Insert(m_commands.movie(), range, m_choices.Source(m_grid, range.first), policy);
  TellInsertResult(result, m_commands.movie().path(), m_prompts);
  switch (result.kind) {
    case InsertResult::Kind::kWritten:
      // Duration stays, so pressing Insert again fills the next stretch: start 100 with duration
      // 10 ends at 109, and the start becomes 110. Setting the start also works out the new end.
      m_frames.SetStart(std::to_string(range.last + 1));
      return FocusTarget::kNone;
    case InsertResult::Kind::kBeyondMovie: {
      const FrameRange corrected = CorrectedRange(range.first, result.frame_count);
      m_frames.SetStart(std::to_string(corrected.first));
      m_frames.SetDuration(std::to_string(corrected.Count()));
      // The focus goes to Duration when the start came through the correction unchanged, as then
      // the duration is the number to look at.
      return corrected.first == range.first ? FocusTarget::kDuration : FocusTarget::kNone;
    }
    default:
      return FocusTarget::kNone;
  }
}

bool FrameInsertion::ChooseScroll(const std::string& text, std::int64_t frames_per_step,
                                  TextComposer& composer) {
  if (!m_choices.SetScroll(text, frames_per_step, composer)) {
    return false;
  }
  // PassFrames depends on the message SetScroll has just accepted, so it is asked only afterwards;
  // a refused message leaves Duration alone.
  m_frames.SetDuration(std::to_string(m_choices.PassFrames()));
  return true;
}

bool TellWriteTrouble(const InsertResult& result, const std::string& path,
                      const std::string& command, Prompts& prompts) {
  switch (result.kind) {
    case InsertResult::Kind::kLocked:
      prompts.Tell(texts::kInUseTitle, texts::InUseText(path));
      return true;
    case InsertResult::Kind::kCut:
      prompts.Tell(texts::kChangedTitle,
                   texts::CutDuringText(path, command, result.range.first, result.written_to,
                                        result.range.last));
      return true;
    case InsertResult::Kind::kReplaced:
      prompts.Tell(texts::kChangedTitle, texts::ReplacedDuringText(path, command));
      return true;
    case InsertResult::Kind::kReadFailed:
      prompts.Tell(texts::kFileIoErrorTitle, texts::ReadErrorText(result.error));
      return true;
    case InsertResult::Kind::kWriteFailed:
      prompts.Tell(texts::kFileIoErrorTitle, texts::WriteErrorText(result.error));
      return true;
    default:
      return false;
  }
}

bool TellInsertResult(const InsertResult& result, const std::string& path, Prompts& prompts) {
  // Trouble with the file is tried first; a false answer means nothing was shown yet, so the
  // refusals below cannot bring up a second message.
  if (TellWriteTrouble(result, path, "Insert", prompts)) {
    return true;
  }
  switch (result.kind) {
    case InsertResult::Kind::kInvalidRange:
      prompts.Tell(texts::kInvalidEntryTitle, texts::kInvalidEntryText);
      return true;
    case InsertResult::Kind::kBeyondMovie:
      prompts.Tell(texts::kInvalidRangeTitle, texts::RangeText(result.frame_count));
      return true;
    default:
      return false;
  }
}

}  // namespace padloom
