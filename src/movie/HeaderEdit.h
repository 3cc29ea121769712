#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "movie/HeaderEditTexts.h"
#include "movie/Movie.h"

namespace padloom {

// What an edit of a field of the header did.
struct HeaderEditResult {
  enum class Kind {
    kWritten,      // the field holds the new value
    kUnchanged,    // it held it already; nothing was written
    kUnreadable,   // the header's offsets give the author's line no place; nothing was written
    kLocked,       // another Padloom went on writing the movie; nothing was written
    kReadFailed,   // reading the movie failed with `error`; nothing was written
    kWriteFailed,  // a write, or making it durable, failed with `error`; in place, the bytes before
                   // the failure stay written; a rewrite changed nothing
    kCut,          // another program cut the file shorter than the bytes written; it was not made
                   // longer
    kReplaced,     // the path names another file, or none, since the bytes were written in place:
                   // what was written is not at the movie's name
    kGone,         // the path named another file, or none, before the movie was written anew;
                   // nothing changed
    kChanged,      // another program changed the movie while it was written anew; nothing changed
    kTooLarge,     // the movie's offsets would pass 32 bits with a longer line; nothing changed
    kReopenFailed,  // the movie was written anew but not opened again (`reopen` says why); it is
                    // closed
  };
  Kind kind = Kind::kWritten;
  int error = 0;
  MovieCheck reopen;
  // The movie was written anew with this many more bytes of metadata for the line.
  bool rewritten = false;
  std::int64_t grown = 0;
  bool ok() const { return kind == Kind::kWritten || kind == Kind::kUnchanged; }
};

// The rerecord count that `text` gives: plain decimal digits of a value from 0 to 4294967295.
std::optional<std::uint32_t> RerecordCountOf(const std::string& text);

// Writes `count` as the movie's rerecord count (the 4 bytes at its offset, in place) as one command
// named header_texts::kRerecordStep of the movie's writer: holding its lock, heard by its recorder,
// ending durable. Works on the movie as its last check found it.
HeaderEditResult SetRerecordCount(Movie& movie, std::uint32_t count);

// Writes the author's line of UTF-16 `units` (as ParseAuthorLine gives them) into the movie's
// metadata, as one command named header_texts::kAuthorStep: in place when it fits, padded as the
// movie pads it (AuthorBytesFor); else the movie is written anew with room for it (MovieRewriter)
// and is the new file afterwards. Works on the movie as its last check found it.
HeaderEditResult SetAuthor(Movie& movie, const std::u16string& units);

}  // namespace padloom
