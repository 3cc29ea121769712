/*
 * Runs the window's side of opening, closing and rechecking a movie, and of switching its
 * Left+Right/Up+Down option. ClickOpen and OpenPath both lead to OpenChosen, which has Movie adopt
 * the file, may offer the option and then fits the player boxes to the layout. Close is the way
 * back, and also clears the frame fields and enables and checks the player boxes. Abandon tells a
 * message and then calls Close. ToggleUDLR starts with Recheck, which may itself close the movie
 * or change the boxes.
 */
#include "movie/MovieCommands.h"

#include "chooser/ChooserTexts.h"
#include "grid/PlayerSet.h"
#include "movie/ConversionTexts.h"
#include "movie/MovieTexts.h"
#include "movie/OptionEdit.h"

namespace padloom {

namespace texts = movie_texts;

MovieCommands::MovieCommands(Movie& movie, PatternGrid& grid, FrameFields& frames, Prompts& prompts)
    : m_movie(movie), m_grid(grid), m_frames(frames), m_prompts(prompts) {}

void MovieCommands::ClickOpen(FileChooser& chooser) {
  // With a movie open the click only closes it; choosing another takes a second click.
  if (m_movie.open()) {
    Close();
    return;
  }
  ChooserRequest request;
  request.file_number = m_movie.channel();
  request.caption = texts::kChooserCaption;
  request.pattern = texts::kChooserPattern;
  io::FileLease movie = chooser.Choose(request);
  if (!movie) {
    return;
  }
  OpenChosen(std::move(movie));
}

bool MovieCommands::OpenPath(const std::string& path, OpenFailure failure, Movie::Access access,
                             OptionOffer offer) {
  int error = 0;
  io::FileLease lease = m_movie.OpenFile(path, access, &error);
  if (!lease) {
    if (failure == OpenFailure::kReopenText) {
      m_prompts.Tell(conversion_texts::kFileIoErrorTitle, conversion_texts::kReopenFailed);
    } else {
      m_prompts.Tell(chooser::kFileIoErrorTitle, chooser::OpenErrorText(error));
    }
    return false;
  }
  return OpenChosen(std::move(lease), offer);
}

bool MovieCommands::OpenChosen(io::FileLease lease, OptionOffer offer) {
  const MovieOpening opening = m_movie.Adopt(std::move(lease));
  switch (opening.verdict) {
    // A missing signature, or a failure to read it, leaves the window as it was.
    case MovieOpening::Verdict::kNotMovie:
      m_prompts.Tell(texts::kInvalidFileTitle, texts::kNotSmvText);
      return false;
    case MovieOpening::Verdict::kUnreadable:
      m_prompts.Tell(texts::kFileIoErrorTitle, texts::ReadErrorText(opening.error));
      return false;
    // The signature was right: the window returns to no movie.
    case MovieOpening::Verdict::kReadFailed:
      // When no movie was open before, the Movie::Close inside Abandon has nothing to do, but the
      // frame fields and player boxes are still reset.
      return Abandon(texts::kFileIoErrorTitle, texts::ReadErrorText(opening.error));
    case MovieOpening::Verdict::kRefused:
      return Abandon(texts::kInvalidFileTitle, opening.text);
    case MovieOpening::Verdict::kOpen:
      break;
  }
  // The offer comes before FollowPlayers: OfferOption returns false only after Abandon has closed
  // the movie and reset the boxes, which must then stay that way. With kDecline the && stops
  // before any question.
  if (offer == OptionOffer::kAsk && !m_movie.header().AllowUDLR() && !OfferOption()) {
    return false;
  }
  FollowPlayers();
  return true;
}

void MovieCommands::FollowPlayers() {
  const PlayerSet& present = m_movie.layout().players;
  for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
    if (present[static_cast<std::size_t>(player - 1)]) {
      // A present player's box is enabled but its check is left alone. With players 1 and 3
      // present, player 2 reads present[1], which is false, and takes the other branch.
      m_grid.SetEnabled(player, true);
    } else {
      // Unchecked before ClickPlayer, so that the click finds the box cleared and empties the
      // player's rows.
      m_grid.SetChecked(player, false);
      m_grid.SetEnabled(player, false);
      m_grid.ClickPlayer(player);
    }
  }
}

int MovieCommands::Close(bool keep_file_text) {
  // Read before the movie closes, because Movie::Close empties the path. With no movie open
  // FileText gives the text kept earlier, so a second close with `keep_file_text` does not lose
  // it.
  m_kept_text = keep_file_text ? FileText() : std::string();
  const int error = m_movie.Close();
  m_frames.Clear();
  for (int player = 1; player <= PatternGrid::kPlayers; ++player) {
    m_grid.SetEnabled(player, true);
    m_grid.SetChecked(player, true);
  }
  // Nothing sets this back to false, not even opening another movie, so LengthLabel passes it
  // along with open().
  m_closed = true;
  return error;
}

std::string MovieCommands::LengthLabel() const {
  return texts::LengthLabel(m_movie.open(), m_closed, m_movie.header().FrameCount);
}

const char* MovieCommands::OpenCaption() const {
  return texts::OpenButtonCaption(m_movie.open());
}

bool MovieCommands::Abandon(const char* title, const std::string& text) {
  m_prompts.Tell(title, text);
  Close();
  return false;
}

bool MovieCommands::Recheck(int* read_error) {
  *read_error = 0;
  const std::string path = m_movie.path();
  const MovieCheck check = m_movie.Check();
  switch (check.kind) {
    // No message is told here, and `*read_error` stays 0, so a caller cannot tell this case from a
    // movie that was just closed except by open().
    case MovieCheck::Kind::kNotOpen:
      return false;
    case MovieCheck::Kind::kReadError:
      *read_error = check.error;
      return false;
    case MovieCheck::Kind::kReplaced:
      return Abandon(texts::kChangedTitle, texts::ReplacedText(path));
    case MovieCheck::Kind::kUnusable:
      return Abandon(texts::kChangedTitle, texts::UnusableText(path, check.why));
    case MovieCheck::Kind::kUsable:
      break;
  }
  // The new header may name other players, and the boxes of those now absent must not stay
  // checked.
  if (check.header_changed) {
    FollowPlayers();
  }
  return true;
}

bool MovieCommands::OfferOption() {
  // A No still counts as success: the movie opens with its option off.
  if (!m_prompts.Ask(texts::kAllowTitle, texts::kAllowText)) {
    return true;
  }
  const OptionResult result = SetOption(m_movie, true, kAllowOptionStep);
  if (result.kind == OptionResult::Kind::kLocked) {
    // Nothing was written, and the movie can be edited all the same once the other has finished.
    m_prompts.Tell(texts::kInUseTitle, texts::InUseText(m_movie.path()));
    return true;
  }
  if (!result.ok()) {
    return Abandon(texts::kFileIoErrorTitle, texts::ReadErrorText(result.error));
  }
  return true;
}

void MovieCommands::ToggleUDLR() {
  int read_error = 0;
  if (!Recheck(&read_error)) {
    // Zero means that Recheck has told its own message or that no movie is open, so nothing is
    // added.
    if (read_error != 0) {
      m_prompts.Tell(texts::kFileIoErrorTitle, texts::kToggleErrorText);
    }
    return;
  }
  // The header was just read again, so the option is the file's.
  const bool on = m_movie.header().AllowUDLR();
  // Only switching the option off is confirmed; when it is off, the && skips the question and the
  // write follows at once.
  if (on && !m_prompts.Ask(texts::kDisableTitle, texts::kDisableText)) {
    return;
  }
  const OptionResult result = SetOption(m_movie, !on, kToggleOptionStep);
  if (result.kind == OptionResult::Kind::kLocked) {
    m_prompts.Tell(texts::kInUseTitle, texts::InUseText(m_movie.path()));
  } else if (result.kind == OptionResult::Kind::kReplaced) {
    m_prompts.Tell(texts::kChangedTitle,
                   texts::ReplacedDuringText(m_movie.path(), kToggleOptionStep));
  } else if (!result.ok()) {
    // The movie stays open after a failed toggle, whereas OfferOption closes it when its write
    // fails.
    m_prompts.Tell(texts::kFileIoErrorTitle, texts::kToggleErrorText);
  }
}

}  // namespace padloom
