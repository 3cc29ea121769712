/*
 * Carries out the window's edits of the open movie, from the frame fields to the write and back.
 * An edit rechecks the movie, takes its range from the fields or its caller, hands the change to
 * one of the movie's edit functions and has the outcome told. Paste, insert, delete and splice
 * then move the fields to the affected frames, but only when the write succeeded, so a refused
 * edit leaves the selection alone. Frame numbers start at 0, and the layout's FrameCount serves
 * here as the number of the last frame.
 */
#include "view/FrameEditing.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "io/ChannelNumbers.h"
#include "movie/ButtonEdit.h"
#include "movie/FrameEditReport.h"
#include "movie/FrameEditTexts.h"
#include "movie/FrameLengthEdit.h"
#include "movie/FrameOverwrite.h"
#include "movie/FrameWordsRead.h"
#include "movie/MovieTexts.h"
#include "movie/Splice.h"
#include "view/CompareCommand.h"
#include "view/FrameEditingTexts.h"
#include "view/FrameSelection.h"
#include "view/FramesText.h"

namespace padloom {
namespace {

namespace texts = movie_texts;
namespace edit_texts = frame_edit_texts;

}  // namespace

// Inserting may go one past the last frame, which appends; overwriting must end within the movie.
// With `last` 99, ten frames inserted at 100 fit, while ten written over from 95 would end at 104
// and do not.
SpliceSummary SummaryOf(const SpliceChoice& choice, std::int64_t last) {
  const std::int64_t count = choice.from.Count();
  if (count <= 0) {
    return {frame_editing_texts::kBackwards, false};
  }
  if (choice.insert) {
    return {frame_editing_texts::SpliceInsertSummary(count, choice.at), choice.at <= last + 1};
  }
  const std::int64_t end = choice.at + count - 1;
  if (end > last) {
    return {frame_editing_texts::SplicePastEndSummary(choice.at, end, last), false};
  }
  return {frame_editing_texts::SpliceOverwriteSummary(count, choice.at, end), true};
}

FrameEditing::FrameEditing(MovieCommands& commands, FrameFields& frames, Prompts& prompts)
    : m_commands(commands), m_frames(frames), m_prompts(prompts) {}

bool FrameEditing::Check() {
  // Frames are counted in the file as it is now, as every command counts them.
  if (int read_error = 0; !m_commands.Recheck(&read_error)) {
    // Without an error code there is no read failure to tell, yet the command still stops.
    if (read_error != 0) {
      m_prompts.Tell(texts::kFileIoErrorTitle, texts::ReadErrorText(read_error));
    }
    return false;
  }
  return true;
}

// Only the first frame has to lie in the movie. With last frame 99, fields of 90-200 come back
// whole and 100-120 give none, so a caller that needs a real end clips it.
std::optional<FrameRange> FrameEditing::Picked() const {
  const Movie& movie = m_commands.movie();
  const std::optional<FrameRange> range = FieldsRange(m_frames);
  if (!movie.open() || !range || range->first < 0 || range->last < range->first ||
      range->first > movie.layout().FrameCount) {
    return std::nullopt;
  }
  return range;
}

void FrameEditing::ClickButtons(const ButtonChange& change) {
  if (!Check()) {
    return;
  }
  Movie& movie = m_commands.movie();
  // A single frame goes through ToggleButton, which is not given the wanted state; a longer range
  // passes `pressed`, so frames that began in different states end up alike.
  const InsertResult result =
      change.frames.Count() == 1
          ? ToggleButton(movie, change.frames.first, change.player, change.button)
          : SetButton(movie, change.frames, change.player, change.button, change.pressed);
  TellFrameEditResult(result, FrameEditKind::kButton, movie.path(),
                      frame_editing_texts::kButtonCommand, m_prompts);
}

std::optional<std::string> FrameEditing::CopyFrames() {
  const std::optional<FrameRange> picked = Picked();
  if (!picked || !Check()) {
    return std::nullopt;
  }
  const Movie& movie = m_commands.movie();
  // Clipped with the layout as Check left it: 90-200 in a movie whose last frame is 99 copies
  // 90-99. The size limit below applies to the clipped count.
  const FrameRange range{picked->first, std::min(picked->last, movie.layout().FrameCount)};
  if (range.Count() > frame_editing_texts::kMostCopiedFrames) {
    m_prompts.Tell(frame_editing_texts::kCopyTitle,
                   frame_editing_texts::TooManyToCopyText(range.Count()));
    return std::nullopt;
  }
  FrameWords words;
  if (const int error = ReadFrameWords(movie, range, &words); error != 0) {
    m_prompts.Tell(texts::kFileIoErrorTitle, texts::ReadErrorText(error));
    return std::nullopt;
  }
  return FramesText(words, range.first);
}

void FrameEditing::ClickPaste(const std::string& text, bool insert) {
  const std::optional<FrameRange> picked = Picked();
  if (!picked || !Check()) {
    return;
  }
  Movie& movie = m_commands.movie();
  // The whole text is parsed against the movie's players before anything is written, so a bad line
  // leaves the movie as it was.
  const FramesTextReading reading = ParseFramesText(text, movie.layout().players);
  if (!reading.ok()) {
    m_prompts.Tell(edit_texts::kNotFramesTitle,
                   reading.empty ? edit_texts::kNoFramesText
                                 : edit_texts::NotFrameLineText(reading.line, reading.why));
    return;
  }
  const std::int64_t at = picked->first;
  // Only the first picked frame counts; the text decides the length. Three frames pasted at 10
  // cover 10-12, wherever the picked range ended.
  const FrameRange written{at, at + reading.words.frames - 1};
  if (insert) {
    const std::string path = movie.path();
    const FrameLengthResult result = InsertFrameWords(
        movie, at, reading.words, edit_texts::PasteStep(written.first, written.last));
    if (!TellFrameLengthResult(result, LengthEdit::kInsert, path, m_commands, m_prompts)) {
      SelectFrames(m_frames, written);
    }
    return;
  }
  const InsertResult result =
      OverwriteFrames(movie, at, reading.words, edit_texts::PasteStep(written.first, written.last));
  if (!TellFrameEditResult(result, FrameEditKind::kFrames, movie.path(),
                           frame_editing_texts::kPasteCommand, m_prompts)) {
    SelectFrames(m_frames, written);
  }
}

std::optional<std::int64_t> FrameEditing::BlankFramesAt() {
  if (!Check()) {
    return std::nullopt;
  }
  const Movie& movie = m_commands.movie();
  // Picked after Check, so the range is judged by the layout as rechecked.
  const std::optional<FrameRange> picked = Picked();
  // With no frame picked the frames go after the last one.
  return picked ? picked->first : movie.layout().Frames();
}

// The sum is made in 64 bits because 2^31 does not fit in 32 signed bits. A movie of 1000 frames
// leaves room for 2147482648 more.
std::int64_t FrameEditing::MostBlankFrames() const {
  // Frames 0 to 2^31 - 1 at the most.
  const std::int64_t room = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1 -
                            m_commands.movie().layout().Frames();
  return std::max<std::int64_t>(room, 1);
}

void FrameEditing::ClickInsertBlank(std::int64_t at, std::int64_t count) {
  if (!Check()) {
    return;
  }
  Movie& movie = m_commands.movie();
  const std::string path = movie.path();
  const FrameLengthResult result = InsertBlankFrames(movie, at, count);
  if (!TellFrameLengthResult(result, LengthEdit::kInsert, path, m_commands, m_prompts)) {
    SelectFrames(m_frames, result.frames);
  }
}

void FrameEditing::ClickDelete() {
  const std::optional<FrameRange> picked = Picked();
  if (!picked || !Check()) {
    return;
  }
  Movie& movie = m_commands.movie();
  const std::string path = movie.path();
  const FrameLengthResult result = DeleteFrames(movie, *picked);
  if (TellFrameLengthResult(result, LengthEdit::kDelete, path, m_commands, m_prompts)) {
    return;
  }
  // The frame that moved up into the place of the first one deleted, or the new last frame.
  const std::int64_t next = std::min(picked->first, movie.layout().FrameCount);
  // Deleting 5-7 of frames 0-9 picks 5; deleting 5-9 leaves 4 as the last frame and picks that. A
  // value below 0 means no frame is left to pick, and the fields stay.
  if (next >= 0) {
    SelectFrames(m_frames, {next, next});
  }
}

void FrameEditing::ClickSplice(FileChooser& chooser, const SpliceAsk& ask) {
  if (!Check()) {
    return;
  }
  Movie& movie = m_commands.movie();
  ChooserRequest request;
  request.file_number = io::kCompareChannel;
  request.caption = frame_editing_texts::kSpliceChooserCaption;
  request.pattern = texts::kChooserPattern;
  request.access = ChooserAccess::kReadOnly;
  io::FileLease lease = chooser.Choose(request);
  if (!lease) {
    return;
  }
  // Shares the open movie's FileChannels and stays open until the method returns, because Splice
  // reads its frames after the dialog has answered.
  Movie other(movie.channels(), io::kCompareChannel);
  if (const auto problem = AdoptToCompare(other, std::move(lease))) {
    m_prompts.Tell(problem->title, problem->text);
    return;
  }
  const std::optional<FrameRange> picked = Picked();
  const SpliceOffer offer{other.path(), other.layout().FrameCount, picked ? picked->first : 0,
                          movie.layout().FrameCount};
  const std::optional<SpliceChoice> choice = ask(offer);
  if (!choice) {
    return;
  }
  const std::string path = movie.path();
  const SpliceResult result = Splice(movie, other, choice->from, choice->at, choice->insert);
  switch (result.kind) {
    case SpliceResult::Kind::kWritten:
      // Ten frames written at 50 pick 50-59, for an insert and an overwrite alike.
      SelectFrames(m_frames, {choice->at, choice->at + choice->from.Count() - 1});
      return;
    case SpliceResult::Kind::kInvalidRange:
      m_prompts.Tell(texts::kInvalidEntryTitle, texts::kInvalidEntryText);
      return;
    case SpliceResult::Kind::kSourceBeyondMovie:
      m_prompts.Tell(edit_texts::kPastEndTitle,
                     edit_texts::SourcePastEndText(other.path(), choice->from.first,
                                                   choice->from.last, result.source_frame_count));
      return;
    case SpliceResult::Kind::kSourceReadFailed:
      m_prompts.Tell(texts::kFileIoErrorTitle, texts::ReadErrorText(result.error));
      return;
    case SpliceResult::Kind::kNoCommonPlayer:
      m_prompts.Tell(edit_texts::kNoPlayerTitle, edit_texts::kNoPlayerText);
      return;
    case SpliceResult::Kind::kTargetRefused:
      // `insert` tells which of the two results describes the refusal: `inserted` for a length
      // edit, `write` for an overwrite.
      if (result.insert) {
        TellFrameLengthResult(result.inserted, LengthEdit::kInsert, path, m_commands, m_prompts);
      } else {
        TellFrameEditResult(result.write, FrameEditKind::kFrames, path,
                            frame_editing_texts::kSpliceCommand, m_prompts);
      }
      return;
  }
}

}  // namespace padloom
