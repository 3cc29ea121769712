/*
 * Opens, adopts, rechecks and closes the one movie file on m_channel, keeping path, file identity,
 * header and layout in step with it. OpenFile yields a lease, and Adopt turns that lease into an
 * open movie only once the header is usable and the identity is known. Check then compares the
 * file with that state before a command, while Renew takes up a file renamed onto the path. Take
 * sets header and layout together, and Abandon clears the whole state for Close and for a Renew
 * that fails.
 */
#include "movie/Movie.h"

#include "io/FileError.h"
#include "movie/MovieTexts.h"

namespace padloom {

Movie::Movie(io::FileChannels& channels, int channel)
    : m_channels(channels), m_channel(channel), m_writer(channels, channel) {}

Movie::~Movie() {
  static_cast<void>(Close());
}

io::FileLease Movie::OpenFile(const std::string& path, Access access, int* error) {
  *error = m_channels.OpenForReading(m_channel, path);
  // A read-only open is done after the first call. For kReadWrite the channel is closed and opened
  // again, and an error from any of the three calls ends in the empty lease below.
  if (*error == 0 && access == Access::kReadWrite) {
    *error = m_channels.Close(m_channel);
    if (*error == 0) {
      // The file may have gone since it was opened for reading: it is not made again.
      *error = m_channels.OpenExisting(m_channel, path);
    }
  }
  if (*error != 0) {
    return {};
  }
  return io::FileLease(m_channels, m_channel, path);
}

MovieOpening Movie::Adopt(io::FileLease lease) {
  MovieOpening opening;
  const HeaderReading reading = ReadMovieHeader(m_channels, m_channel);
  if (reading.verdict == HeaderReading::Verdict::kNotMovie) {
    opening.verdict = MovieOpening::Verdict::kNotMovie;
    return opening;
  }
  // A read that failed before the signature was known says nothing about the file. One that failed
  // after it is carried on in `error` and ends as kReadFailed.
  if (reading.verdict == HeaderReading::Verdict::kReadError && !reading.signature_read) {
    opening.verdict = MovieOpening::Verdict::kUnreadable;
    opening.error = reading.error;
    return opening;
  }
  io::FileIdentity identity;
  int error = reading.verdict == HeaderReading::Verdict::kReadError ? reading.error : 0;
  // The identity is asked for before a refusal is looked at, so a refused file whose identity
  // cannot be read ends as kReadFailed.
  if (error == 0) {
    error = m_channels.IdentityOf(m_channel, &identity);
  }
  if (error != 0) {
    opening.verdict = MovieOpening::Verdict::kReadFailed;
    opening.error = error;
    return opening;
  }
  if (reading.verdict == HeaderReading::Verdict::kRefused) {
    opening.verdict = MovieOpening::Verdict::kRefused;
    opening.text = reading.text;
    return opening;
  }
  // Every return above leaves the lease unkept, so the lease closes the file as it ends, and no
  // member has changed. From Keep on, closing the file is this object's duty.
  m_writer.Forget();
  lease.Keep();
  m_open = true;
  m_path = lease.path();
  m_identity = identity;
  Take(reading.header);
  return opening;
}

int Movie::Close() {
  if (!m_open) {
    return 0;
  }
  // Abandon only forgets the state and closes nothing, so the channel is closed first and its
  // error held until the state is cleared.
  const int error = m_channels.Close(m_channel);
  Abandon();
  return error;
}

void Movie::Abandon() {
  m_writer.Forget();
  m_open = false;
  m_path.clear();
  m_identity = {};
  Take(MovieHeader{});
  // Take has just computed a layout from the zero header, so the empty layout must be set after
  // it.
  m_layout = MovieLayout{};
}

// m_open, m_path and m_identity stay as they are, because Renew needs them to open the file again.
void Movie::ReleaseFile() {
  if (m_open) {
    static_cast<void>(m_channels.Close(m_channel));
  }
}

MovieCheck Movie::Renew(const io::FileIdentity& identity) {
  namespace texts = movie_texts;
  MovieCheck check;
  if (!m_open) {
    check.kind = MovieCheck::Kind::kNotOpen;
    return check;
  }
  // The old file has no name any more; what it holds was made durable before it lost it.
  static_cast<void>(m_channels.Close(m_channel));
  int error = 0;
  io::FileLease lease = OpenFile(m_path, Access::kReadWrite, &error);
  io::FileIdentity now;
  if (error == 0) {
    error = m_channels.IdentityOf(m_channel, &now);
  }
  if (error != 0) {
    check.kind =
        error == io::kFileNotFound ? MovieCheck::Kind::kReplaced : MovieCheck::Kind::kReadError;
    check.error = error;
    Abandon();
    return check;
  }
  // Reclaim passes m_identity itself as `identity`, so this comparison must come before Abandon or
  // the assignment further down changes it.
  if (!(now == identity)) {
    check.kind = MovieCheck::Kind::kReplaced;
    Abandon();
    return check;
  }
  const HeaderReading reading = ReadMovieHeader(m_channels, m_channel);
  if (!reading.ok()) {
    check.kind = reading.verdict == HeaderReading::Verdict::kReadError
                     ? MovieCheck::Kind::kReadError
                     : MovieCheck::Kind::kUnusable;
    check.error = reading.error;
    check.why = reading.verdict == HeaderReading::Verdict::kNotMovie
                    ? std::string(texts::kNotSmvText)
                    : reading.text;
    Abandon();
    return check;
  }
  lease.Keep();
  m_identity = now;
  // Compared before Take, which overwrites m_header.
  check.header_changed = !(reading.header == m_header);
  Take(reading.header);
  return check;
}

void Movie::Take(const MovieHeader& header) {
  m_header = header;
  m_layout = LayoutOf(header);
}

MovieCheck Movie::Check() {
  namespace texts = movie_texts;
  MovieCheck check;
  if (!m_open) {
    check.kind = MovieCheck::Kind::kNotOpen;
    return check;
  }
  if (const int error = m_channels.Refresh(m_channel); error != 0) {
    check.kind = MovieCheck::Kind::kReadError;
    check.error = error;
    return check;
  }
  // The identity is tested before the header, so another file at the path counts as kReplaced
  // whatever its header holds.
  if (!StillAtItsPath()) {
    check.kind = MovieCheck::Kind::kReplaced;
    return check;
  }
  const HeaderReading reading = ReadMovieHeader(m_channels, m_channel);
  switch (reading.verdict) {
    case HeaderReading::Verdict::kUsable:
      break;
    case HeaderReading::Verdict::kReadError:
      // A file cut shorter than its header is a changed file; any other failure is the disk's.
      check.error = reading.error;
      if (reading.error != io::kInputPastEnd) {
        check.kind = MovieCheck::Kind::kReadError;
        return check;
      }
      check.kind = MovieCheck::Kind::kUnusable;
      check.why = texts::ReadErrorText(reading.error);
      return check;
    case HeaderReading::Verdict::kNotMovie:
      check.kind = MovieCheck::Kind::kUnusable;
      check.why = texts::kNotSmvText;
      return check;
    case HeaderReading::Verdict::kRefused:
      check.kind = MovieCheck::Kind::kUnusable;
      check.why = reading.text;
      return check;
  }
  if (!(reading.header == m_header)) {
    Take(reading.header);
    check.header_changed = true;
  }
  return check;
}

bool Movie::StillAtItsPath() const {
  io::FileIdentity now;
  io::FileIdentity opened;
  return m_open && m_channels.IdentityAt(m_path, &now) == 0 &&
         m_channels.IdentityOf(m_channel, &opened) == 0 && now == opened;
}

bool Movie::StillHoldsItsData() const {
  std::uint64_t size = 0;
  // A longer file passes too; only one that ends short of DataEnd fails.
  return m_open && m_channels.SizeOf(m_channel, &size) == 0 &&
         size >= static_cast<std::uint64_t>(m_layout.DataEnd());
}

int Movie::ReadSpan(std::int64_t position, std::span<std::uint8_t> buffer,
                    std::size_t* done) const {
  return m_channels.ReadSpan(m_channel, position, buffer, done);
}

}  // namespace padloom
