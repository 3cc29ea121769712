/*
 * Turns typed header entries into values and writes them to the open movie, telling the user of
 * what fails on the way. Reading the entries touches no movie; applying them runs up to two
 * separate edits, the author before the rerecord count, each after its own check of the movie. The
 * first failure ends the run, but an author already written stays written.
 */
#include "movie/HeaderCommands.h"

#include "movie/AuthorLine.h"
#include "movie/HeaderEditTexts.h"
#include "movie/MovieTexts.h"

namespace padloom {
namespace {

namespace texts = movie_texts;

// Tells what went wrong with `result` of the command `step`; true when nothing did.
bool TellResult(MovieCommands& commands, Prompts& prompts, const HeaderEditResult& result,
                const std::string& path, const char* step) {
  switch (result.kind) {
    case HeaderEditResult::Kind::kWritten:
    // An edit that found nothing to change counts as success, so the next entry still gets its
    // turn.
    case HeaderEditResult::Kind::kUnchanged:
      return true;
    case HeaderEditResult::Kind::kUnreadable:
      prompts.Tell(texts::kInvalidFileTitle, header_texts::kAuthorUnreadableText);
      break;
    case HeaderEditResult::Kind::kTooLarge:
      prompts.Tell(texts::kInvalidFileTitle, header_texts::kTooLargeText);
      break;
    case HeaderEditResult::Kind::kLocked:
      prompts.Tell(texts::kInUseTitle, texts::InUseText(path));
      break;
    case HeaderEditResult::Kind::kReadFailed:
      prompts.Tell(texts::kFileIoErrorTitle, texts::ReadErrorText(result.error));
      break;
    case HeaderEditResult::Kind::kWriteFailed:
      prompts.Tell(texts::kFileIoErrorTitle, texts::WriteErrorText(result.error));
      break;
    case HeaderEditResult::Kind::kCut:
      prompts.Tell(texts::kChangedTitle, header_texts::CutHeaderText(path, step));
      break;
    case HeaderEditResult::Kind::kReplaced:
      prompts.Tell(texts::kChangedTitle, texts::ReplacedDuringText(path, step));
      break;
    case HeaderEditResult::Kind::kGone:
      prompts.Tell(texts::kChangedTitle, texts::ReplacedText(path));
      // Told first and closed after; the false result then keeps the caller from starting another
      // edit on the closed movie.
      commands.Close();
      break;
    case HeaderEditResult::Kind::kChanged:
      prompts.Tell(texts::kChangedTitle, header_texts::ChangedDuringRewriteText(path));
      break;
    case HeaderEditResult::Kind::kReopenFailed:
      prompts.Tell(texts::kFileIoErrorTitle, header_texts::ReopenFailedText(path, result.reopen));
      commands.Close();
      break;
  }
  return false;
}

// The check that begins each command; false when the command must not go on (told).
bool Recheck(MovieCommands& commands, Prompts& prompts) {
  int read_error = 0;
  if (commands.Recheck(&read_error)) {
    return true;
  }
  // With `read_error` still 0, the refusal gets no message from here.
  if (read_error != 0) {
    prompts.Tell(texts::kFileIoErrorTitle, texts::ReadErrorText(read_error));
  }
  return false;
}

}  // namespace

bool ReadHeaderEntries(Prompts& prompts, const std::optional<std::string>& author,
                       const std::optional<std::string>& rerecords, HeaderEntries* entries) {
  *entries = {};
  // An absent entry stays absent in `entries` and is later skipped, which differs from an entry
  // that is present but empty: that one is parsed.
  if (author) {
    AuthorLine line = ParseAuthorLine(*author);
    if (!line.ok()) {
      prompts.Tell(texts::kInvalidEntryTitle, line.problem);
      return false;
    }
    entries->author = std::move(line.units);
  }
  if (rerecords) {
    entries->rerecords = RerecordCountOf(*rerecords);
    // The author may already be in `entries` when this fails, so they are to be used only after a
    // true result.
    if (!entries->rerecords) {
      prompts.Tell(texts::kInvalidEntryTitle, header_texts::kRerecordText);
      return false;
    }
  }
  return true;
}

HeaderApplied ApplyHeaderEntries(MovieCommands& commands, Prompts& prompts,
                                 const HeaderEntries& entries) {
  HeaderApplied applied;
  Movie& movie = commands.movie();
  if (entries.author) {
    if (!Recheck(commands, prompts)) {
      applied.ok = false;
      return applied;
    }
    // A copy taken before the edit, so that the messages name the movie by the path it had then.
    const std::string path = movie.path();
    const HeaderEditResult result = SetAuthor(movie, *entries.author);
    if (!TellResult(commands, prompts, result, path, header_texts::kAuthorStep)) {
      applied.ok = false;
      return applied;
    }
    applied.author = result;
  }
  if (entries.rerecords) {
    // Checked again, since the author edit may have written to the movie since the first check.
    if (!Recheck(commands, prompts)) {
      // `applied.author` keeps the result of an author edit that went through, so `ok` being false
      // does not mean that nothing was written.
      applied.ok = false;
      return applied;
    }
    const std::string path = movie.path();
    const HeaderEditResult result = SetRerecordCount(movie, *entries.rerecords);
    if (!TellResult(commands, prompts, result, path, header_texts::kRerecordStep)) {
      applied.ok = false;
      return applied;
    }
    applied.rerecords = result;
  }
  return applied;
}

}  // namespace padloom
