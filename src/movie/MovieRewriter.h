#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "movie/ContentHash.h"
#include "movie/Movie.h"
#include "movie/MovieWriter.h"

namespace padloom {

// What writing a movie anew asks for: the `old_size` bytes at 0-based `begin` become `bytes`
// followed by `zeros` bytes of zero, and each of `patches` (all before `begin`) is written in place
// where the file holds its old bytes.
struct RewritePlan {
  std::int64_t begin = 0;
  std::int64_t old_size = 0;
  std::vector<std::uint8_t> bytes;
  std::int64_t zeros = 0;
  std::vector<HeaderPatch> patches;
  // The header's offsets keep their values: nothing they point at moves (the frames are the last
  // thing in a movie, so a change of its length moves no savestate and no controller data).
  bool offsets_stay = false;
  // The movie's first bytes as the caller read them: the rewrite refuses when the file holds
  // others there by the time it reads them.
  std::optional<std::vector<std::uint8_t>> prefix;
  // The whole file as the caller expects it: the rewrite refuses a file that differs.
  std::optional<FileStamp> expected;
};

// How writing a movie anew ended.
struct RewriteResult {
  enum class Kind {
    kWritten,       // the new file has the movie's name and is open as the movie
    kReadFailed,    // reading the movie failed with `error`; nothing changed
    kWriteFailed,   // writing the new file, or giving it the name, failed with `error`; nothing
                    // changed
    kChanged,       // the movie is not what the plan expects, or another program changed it while
                    // it was read; nothing changed
    kTooLarge,      // an offset of the header would no longer fit its 32 bits; nothing changed
    kReplaced,      // the path names another file than the open movie; nothing changed
    kReopenFailed,  // the new file has the name, but `reopen` says why it could not be opened as
                    // the movie, which is closed
  };
  Kind kind = Kind::kWritten;
  int error = 0;
  MovieCheck reopen;
  // When written: what the rewrite did, as the recorder heard it; the bytes replaced are gathered
  // only for a recorder that listens.
  MovieRewrite heard;
  std::int64_t delta = 0;  // when written: the bytes after the replaced ones moved by this many
  bool ok() const { return kind == Kind::kWritten; }
};

// Writes the open movie anew with some of its bytes replaced by more or fewer, as Convert writes
// its copy: into a new file beside it (io::FileReplacement, on io::kRewriteChannel) that takes the
// movie's name only once it is whole and durable, so that the name holds the old file or the new
// one, never a part. The header's offsets that point past the replaced bytes move with the bytes
// (smv::kPointerOffsets) unless the plan keeps them; its patches go in place; every other byte is
// copied as it is, in chunks, so that memory stays flat whatever the movie's size. The recorder is
// told first how much the step will keep (WriteRecorder::ExpectRewrite), and the bytes replaced
// are gathered only while it listens. Before the rename the movie is read again whole: a change by
// another program meanwhile refuses the rewrite. Then the movie is the new file (Movie::Renew) and
// the writer's recorder hears the rewrite. The caller holds the writer's lock
// (MovieWriter::Command) of the movie.
class MovieRewriter {
 public:
  // The bytes that one read or write of the rewrite moves at most.
  static constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

  // `movie` must outlive the rewriter.
  explicit MovieRewriter(Movie& movie) : m_movie(movie) {}

  RewriteResult Rewrite(const RewritePlan& plan);

 private:
  // A change of the bytes before the replaced ones: `bytes` at 0-based `offset`.
  struct HeadEdit {
    std::int64_t offset = 0;
    std::vector<std::uint8_t> bytes;
  };
  // The changes of the new file's first bytes, from the movie's `head`: its offsets moved by
  // `delta` and the plan's patches; kWritten, kTooLarge when an offset would not fit, or kChanged
  // when the head is not the one the plan was made for (an offset points into the bytes
  // replaced, a patch finds other bytes).
  RewriteResult::Kind HeadEdits(const RewritePlan& plan, const std::vector<std::uint8_t>& head,
                                std::int64_t delta, std::vector<HeadEdit>* edits) const;
  // Copies the `size` bytes at 0-based `from` of the movie to 0-based `to` of the new file, in
  // chunks, each hashed into `found` and, with `edits` applied, into `left`; 0, the file error of
  // a read (`*reading`) or of a write, or kInputPastEnd when the movie ends before them.
  int CopyRange(std::int64_t from, std::int64_t size, std::int64_t to,
                const std::vector<HeadEdit>& edits, ContentHash& found, ContentHash& left,
                bool* reading);
  // Reads the movie whole again: 0 and its stamp in `*stamp`, or the file error.
  int StampNow(FileStamp* stamp);

  // The first `bytes` (at most kChunkBytes) of the buffer that the reads and writes share.
  std::span<std::uint8_t> Chunk(std::size_t bytes);

  Movie& m_movie;
  std::vector<std::uint8_t> m_chunk;
};

}  // namespace padloom
