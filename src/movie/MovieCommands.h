#pragma once

#include <string>

#include "chooser/FileChooser.h"
#include "common/Prompts.h"
#include "grid/PatternGrid.h"
#include "io/FileLease.h"
#include "movie/FrameFields.h"
#include "movie/Movie.h"

namespace padloom {

// The form's side of the movie: the Open/Close button and the file box, the road that opens a
// movie (from the chooser, a path or a conversion's copy) and the one that closes it with their
// cascades on the grid and the frame fields, the check every command makes before it touches the
// file, and the Left+Right/Up+Down menu item. The grid's enabled player boxes follow the movie's
// layout; nothing reads them back.
class MovieCommands {
 public:
  // How a failure to open the file itself is told.
  enum class OpenFailure {
    kChooserText,  // as the file chooser tells it ("File not found", ...)
    kReopenText,   // "There was an error opening the file.", for a conversion's copy
  };
  // Whether opening a movie whose option is off offers to turn it on.
  enum class OptionOffer {
    kAsk,      // as the window does
    kDecline,  // as a caller that must not write when it only opens: no question, no write
  };

  // Every reference must outlive the commands.
  MovieCommands(Movie& movie, PatternGrid& grid, FrameFields& frames, Prompts& prompts);

  // The Click of the Open/Close button: chooses and opens a movie, or closes the open one.
  void ClickOpen(FileChooser& chooser);
  // Opens the movie at `path` as if the chooser had opened it, with `access`; false when it was not
  // opened, which was told with `failure`'s text for the open itself.
  bool OpenPath(const std::string& path, OpenFailure failure = OpenFailure::kChooserText,
                Movie::Access access = Movie::Access::kReadWrite,
                OptionOffer offer = OptionOffer::kAsk);
  // Opens the movie that the chooser opened on the movie channel: tests the signature, reads and
  // checks the header, offers the option and puts the window into the movie-open state. False
  // when it was refused or failed, which was told.
  bool OpenChosen(io::FileLease lease, OptionOffer offer = OptionOffer::kAsk);
  // Closes the movie and returns the window to the no-movie state; the file box is emptied unless
  // `keep_file_text`. Ends the history of the movie. 0 or the file error of the close, after which
  // the movie is closed all the same.
  int Close(bool keep_file_text = false);

  // Called by every command before it reads or writes the movie (Movie::Check). When the file is
  // gone or no longer usable the movie is closed, which is told, and `*read_error` is 0; a failed
  // read leaves the movie open with `*read_error`, which the command tells in its own words. A
  // changed but usable header is taken, and the player boxes follow it. False when the command
  // must not go on.
  bool Recheck(int* read_error);

  // The Click of "Toggle U+D/L+R".
  void ToggleUDLR();

  Movie& movie() { return m_movie; }
  const Movie& movie() const { return m_movie; }
  // A movie was open once and has been closed since.
  bool closed() const { return m_closed; }
  // The text of the movie file box: the open movie's path, or what a close kept of it.
  const std::string& FileText() const { return m_movie.open() ? m_movie.path() : m_kept_text; }
  // The movie length label and the caption of the Open/Close button.
  std::string LengthLabel() const;
  const char* OpenCaption() const;

 private:
  // The player boxes follow the players the movie holds: the others are unchecked (clearing
  // their rows) and disabled.
  void FollowPlayers();
  // Asks whether to turn the option on, and writes it on Yes; false when the write failed.
  bool OfferOption();
  // Tells `text` under `title` and closes the movie; false.
  bool Abandon(const char* title, const std::string& text);

  Movie& m_movie;
  PatternGrid& m_grid;
  FrameFields& m_frames;
  Prompts& m_prompts;
  bool m_closed = false;
  std::string m_kept_text;
};

}  // namespace padloom
