#pragma once

#include <cstdint>
#include <string>

#include "chooser/FileChooser.h"
#include "common/Prompts.h"
#include "grid/PatternGrid.h"
#include "io/ChannelNumbers.h"
#include "io/FileChannels.h"
#include "io/FileLease.h"
#include "movie/FrameFields.h"
#include "movie/MovieHeader.h"
#include "movie/MovieSession.h"
#include "movie/MovieWriter.h"

namespace padloom {

using io::kMovieChannel;

// The movie on channel 1: the one road that opens it (from the chooser, a path or a conversion's
// copy), the one that closes it, the check every command makes before it touches the file, and
// the Left+Right/Up+Down option.
class MovieCommands {
 public:
  // How a failure to open the file itself is told.
  enum class OpenFailure {
    kChooserText,  // as the file chooser tells it ("File not found", ...)
    kReopenText,   // "There was an error opening the file.", for a conversion's copy
  };
  // How OpenPath opens the file: for reading and writing as the window does, or for reading only,
  // for a caller that will only read (any write then fails with the file's bad-mode error).
  enum class OpenAccess { kReadWrite, kReadOnly };

  // Every reference must outlive the commands.
  MovieCommands(PatternGrid& grid, FrameFields& frames, MovieSession& session,
                io::FileChannels& channels, Prompts& prompts);

  // The Click of the Open/Close button: chooses and opens a movie, or closes the open one.
  void ClickOpen(FileChooser& chooser);
  // Opens the movie at `path` as if the chooser had opened it, with `access`; false when it was not
  // opened, which was told with `failure`'s text for the open itself.
  bool OpenPath(const std::string& path, OpenFailure failure = OpenFailure::kChooserText,
                OpenAccess access = OpenAccess::kReadWrite);
  // Opens the movie that the chooser opened on the movie channel: tests the signature, reads and
  // checks the header, asks about the option and puts the window into the movie-open state.
  // False when it was refused or failed, which was told.
  bool OpenChosen(io::FileLease lease);
  // Closes the movie and returns the window to the no-movie state; the file box is emptied unless
  // `keep_file_text`. Ends the history of the movie. 0 or the file error of the close, after which
  // the movie is closed all the same.
  int Close(bool keep_file_text = false);

  // Called by every command before it reads or writes the movie: forgets every byte read before,
  // and makes sure the path still names the file that was opened and that its header is still
  // usable. When the file changed but is still usable the header is read again (the window then
  // shows the new length). False when the command must not go on: either the movie was closed for
  // it, which was told and leaves `*read_error` 0, or a read failed with `*read_error`, which the
  // command tells in its own words.
  bool Recheck(int* read_error);

  // The Click of "Toggle U+D/L+R".
  void ToggleUDLR();

  // The road of every write into the movie.
  MovieWriter& writer() { return m_writer; }

 private:
  // Puts the window into the movie-open state for `header`, without a question.
  void ApplyHeader(const MovieHeader& header);
  void ApplyPlayers(std::uint8_t mask);
  // Asks whether to turn the option on, and writes it on Yes; false when the write failed.
  bool OfferOption();
  // Writes `option` as the movie's option byte; 0 or the file error.
  int WriteOption(std::uint8_t option, const std::string& step);
  // Tells `text` under `title` and closes the movie; false.
  bool Abandon(const char* title, const std::string& text);

  PatternGrid& m_grid;
  FrameFields& m_frames;
  MovieSession& m_session;
  io::FileChannels& m_channels;
  Prompts& m_prompts;
  MovieWriter m_writer;
};

}  // namespace padloom
