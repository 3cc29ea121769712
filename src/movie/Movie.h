#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "io/ChannelNumbers.h"
#include "io/FileChannels.h"
#include "io/FileLease.h"
#include "io/FileSystem.h"
#include "movie/MovieHeader.h"
#include "movie/MovieLayout.h"
#include "movie/MovieWriter.h"

namespace padloom {

// What taking over a movie file found.
struct MovieOpening {
  enum class Verdict {
    kOpen,        // the movie is open and can be edited
    kNotMovie,    // the signature is missing; nothing changed
    kUnreadable,  // reading the signature failed with `error`; nothing changed
    kReadFailed,  // the signature is right but reading the rest failed with `error`
    kRefused,     // the movie cannot be edited; `text` says why
  };
  Verdict verdict = Verdict::kOpen;
  int error = 0;
  std::string text;
  bool ok() const { return verdict == Verdict::kOpen; }
};

// What the check that begins every command found.
struct MovieCheck {
  enum class Kind {
    kUsable,     // the movie can be edited; `header_changed` when the header was read anew
    kNotOpen,    // no movie is open
    kReadError,  // reading the file failed with `error`: the disk's trouble, not the movie's
    kReplaced,   // the path names another file now, or none
    kUnusable,   // the file changed and can no longer be edited; `why` says how
  };
  Kind kind = Kind::kUsable;
  int error = 0;
  std::string why;
  bool header_changed = false;
  bool ok() const { return kind == Kind::kUsable; }
};

// The movie being edited: owns its file on one channel (closed when the movie closes or goes), the
// header as last read, and the layout that header gives. Every write goes through writer().
class Movie {
 public:
  // How a movie file is opened: for reading and writing, or for reading only (a caller that only
  // reads; any write then fails with the file's bad-mode error).
  enum class Access { kReadWrite, kReadOnly };

  // A movie on `channel` of `channels`, which must outlive it; none is open yet.
  explicit Movie(io::FileChannels& channels, int channel = io::kMovieChannel);
  // Closes the file of a movie still open.
  ~Movie();
  Movie(const Movie&) = delete;
  Movie& operator=(const Movie&) = delete;

  // Opens the file at `path` on the movie's channel with `access` and hands it over for Adopt; an
  // empty lease, with the file error in `*error`, when it fails. Opening for reading first keeps
  // it from ever creating a file.
  io::FileLease OpenFile(const std::string& path, Access access, int* error);
  // Takes over the file of `lease` (open on the movie's channel), tests its signature and reads
  // and checks its header; open() afterwards exactly when the verdict is kOpen, and the file is
  // closed on every other verdict.
  MovieOpening Adopt(io::FileLease lease);
  // Closes the file; 0 or the file error of the close, after which the movie is closed all the
  // same. Tells the writer's recorder that the movie is gone. Closing no movie does nothing.
  int Close();

  // Takes over the file that now has the movie's name in place of the one open, after a command
  // wrote the movie anew beside it and renamed it there: closes the old file, opens the path again
  // for reading and writing and reads its header, keeping what the writer's recorder heard. The
  // file must be the one of `identity` (a replacement meanwhile counts as kReplaced) and its header
  // usable. On any other verdict than kUsable the movie is closed, as Close closes it.
  MovieCheck Renew(const io::FileIdentity& identity);
  // Closes the movie's file but not the movie, for a rename onto its name where an open file
  // refuses to be replaced; Renew, or Reclaim when the rename failed, opens it again.
  void ReleaseFile();
  // Opens the movie's own file again after ReleaseFile, checked as Renew checks the new one.
  MovieCheck Reclaim() { return Renew(m_identity); }

  // The check every command makes before it reads or writes: forgets every byte read before, and
  // makes sure the path still names the file that was opened and that its header is still
  // usable. A changed but usable header is taken (header_changed). Closes nothing: the caller
  // decides what becomes of a movie that fails it.
  MovieCheck Check();

  bool open() const { return m_open; }
  // The path the movie was opened by; empty while none is open.
  const std::string& path() const { return m_path; }
  // The header as last read or written; all zero while no movie is open.
  const MovieHeader& header() const { return m_header; }
  // Where the input lies, from the header; no frames while no movie is open.
  const MovieLayout& layout() const { return m_layout; }

  // True when the path still names the file that was opened: nobody replaced, moved or deleted
  // it. A failed look counts as not.
  bool StillAtItsPath() const;
  // True when the file still holds all of the controller data its header claims.
  bool StillHoldsItsData() const;

  // Takes `option` as the header's option byte: it was just written, or written back.
  void NoteOption(std::uint8_t option) { m_header.option = option; }

  // Reads up to `buffer.size()` bytes at 1-based `position`; `*done` is how many the file held
  // there. 0, also for a short read, or the file error.
  int ReadSpan(std::int64_t position, std::span<std::uint8_t> buffer, std::size_t* done) const;

  // The one road of every write into the movie.
  MovieWriter& writer() { return m_writer; }
  io::FileChannels& channels() const { return m_channels; }
  int channel() const { return m_channel; }

 private:
  void Take(const MovieHeader& header);
  // Leaves the movie closed, its file already closed or not: nothing is open any more.
  void Abandon();

  io::FileChannels& m_channels;
  int m_channel;
  MovieWriter m_writer;
  bool m_open = false;
  std::string m_path;
  io::FileIdentity m_identity;  // the file that the path named when it was opened
  MovieHeader m_header;
  MovieLayout m_layout;
};

}  // namespace padloom
