#include "movie/HeaderEdit.h"

#include <algorithm>
#include <array>
#include <vector>

#include "io/FileError.h"
#include "movie/AuthorLine.h"
#include "movie/DecimalText.h"
#include "movie/MovieProperties.h"
#include "movie/MovieRewriter.h"
#include "movie/SmvFormat.h"

namespace padloom {
namespace {

using Kind = HeaderEditResult::Kind;

HeaderEditResult Result(Kind kind, int error = 0) {
  HeaderEditResult result;
  result.kind = kind;
  result.error = error;
  return result;
}

// Writes `new_bytes` over `old_bytes` at 0-based `offset` of the header or the metadata, in place,
// under the lock that `command` holds: only those bytes, never past the file's end.
HeaderEditResult WriteInPlace(Movie& movie, MovieWriter::Command& command, std::int64_t offset,
                              std::span<const std::uint8_t> old_bytes,
                              std::span<const std::uint8_t> new_bytes) {
  std::uint64_t size = 0;
  if (const int error = movie.channels().SizeOf(movie.channel(), &size); error != 0) {
    return Result(Kind::kReadFailed, error);
  }
  // A file cut meanwhile is not grown back by the write.
  if (size < static_cast<std::uint64_t>(offset) + new_bytes.size()) {
    return Result(Kind::kCut);
  }
  int error = movie.writer().Replace(smv::PositionOf(offset), old_bytes, new_bytes);
  // What was written is made durable also after a failure, so that it is there or told.
  if (const int synced = command.Finish(); error == 0) {
    error = synced;
  }
  if (error != 0) {
    return Result(Kind::kWriteFailed, error);
  }
  if (!movie.StillAtItsPath()) {
    return Result(Kind::kReplaced);
  }
  if (!movie.StillHoldsItsData()) {
    return Result(Kind::kCut);
  }
  return Result(Kind::kWritten);
}

HeaderEditResult LockFailure(const MovieWriter::Command& command) {
  return Result(command.error() == io::kPermissionDenied ? Kind::kLocked : Kind::kWriteFailed,
                command.error());
}

HeaderEditResult FromRewrite(const RewriteResult& rewrite) {
  HeaderEditResult result;
  result.error = rewrite.error;
  switch (rewrite.kind) {
    case RewriteResult::Kind::kWritten:
      result.kind = Kind::kWritten;
      result.rewritten = true;
      result.grown = rewrite.delta;
      break;
    case RewriteResult::Kind::kReadFailed:
      result.kind = Kind::kReadFailed;
      break;
    case RewriteResult::Kind::kWriteFailed:
      result.kind = Kind::kWriteFailed;
      break;
    case RewriteResult::Kind::kChanged:
      result.kind = Kind::kChanged;
      break;
    case RewriteResult::Kind::kTooLarge:
      result.kind = Kind::kTooLarge;
      break;
    case RewriteResult::Kind::kReplaced:
      result.kind = Kind::kGone;
      break;
    case RewriteResult::Kind::kReopenFailed:
      result.kind = Kind::kReopenFailed;
      result.reopen = rewrite.reopen;
      result.rewritten = true;
      break;
  }
  return result;
}

}  // namespace

std::optional<std::uint32_t> RerecordCountOf(const std::string& text) {
  if (!decimal::IsDigits(text)) {
    return std::nullopt;
  }
  const std::optional<std::int64_t> value = decimal::ValueOf(text);
  if (!value || *value > std::int64_t{UINT32_MAX}) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(*value);
}

HeaderEditResult SetRerecordCount(Movie& movie, std::uint32_t count) {
  std::array<std::uint8_t, 4> new_bytes{};
  for (std::size_t i = 0; i < new_bytes.size(); ++i) {
    new_bytes[i] = static_cast<std::uint8_t>(count >> (8 * i));
  }
  MovieWriter::Command command(movie.writer(), header_texts::kRerecordStep);
  if (command.error() != 0) {
    return LockFailure(command);
  }
  // Read under the lock, so that the bytes the history keeps are the ones the write replaces.
  std::array<std::uint8_t, 4> old_bytes{};
  std::size_t got = 0;
  if (const int error = movie.ReadSpan(smv::PositionOf(smv::kRerecordOffset), old_bytes, &got);
      error != 0) {
    return Result(Kind::kReadFailed, error);
  }
  if (got < old_bytes.size()) {
    return Result(Kind::kCut);
  }
  if (old_bytes == new_bytes) {
    return Result(Kind::kUnchanged);
  }
  return WriteInPlace(movie, command, smv::kRerecordOffset, old_bytes, new_bytes);
}

HeaderEditResult SetAuthor(Movie& movie, const std::u16string& units) {
  io::FileChannels& channels = movie.channels();
  const PropertiesReading reading = ReadMovieProperties(channels, movie.channel(), movie.header());
  if (!reading.ok()) {
    return Result(reading.error == io::kInputPastEnd ? Kind::kCut : Kind::kReadFailed,
                  reading.error);
  }
  std::uint64_t size = 0;
  if (const int error = channels.SizeOf(movie.channel(), &size); error != 0) {
    return Result(Kind::kReadFailed, error);
  }
  const MetadataPlace place = PlaceOf(reading.properties, size);
  if (!place.placed) {
    return Result(Kind::kUnreadable);
  }
  const std::int64_t space = place.end - place.begin;
  MovieWriter::Command command(movie.writer(), header_texts::kAuthorStep);
  if (command.error() != 0) {
    return LockFailure(command);
  }
  // The header and the metadata as far as a reader reads it, under the lock: a line that does not
  // fit is longer than the space, which is then read whole.
  const std::int64_t shown = std::min(space, MovieProperties::kMetadataReadLimit);
  std::vector<std::uint8_t> head(static_cast<std::size_t>(place.begin + shown));
  std::size_t got = 0;
  if (const int error = movie.ReadSpan(smv::PositionOf(0), head, &got); error != 0) {
    return Result(Kind::kReadFailed, error);
  }
  if (got < head.size()) {
    return Result(Kind::kCut);
  }
  const std::span<const std::uint8_t> present =
      std::span<const std::uint8_t>(head).subspan(static_cast<std::size_t>(place.begin));
  AuthorBytes stored = AuthorBytesFor(units, present, space);
  if (stored.in_place) {
    const std::span<const std::uint8_t> old_bytes = present.first(stored.bytes.size());
    if (std::equal(old_bytes.begin(), old_bytes.end(), stored.bytes.begin())) {
      return Result(Kind::kUnchanged);
    }
    return WriteInPlace(movie, command, place.begin, old_bytes, stored.bytes);
  }
  // Too long for the room it has: the movie is written anew with room for it.
  RewritePlan plan;
  plan.begin = place.begin;
  plan.old_size = space;
  plan.bytes = std::move(stored.bytes);
  plan.prefix = std::move(head);
  MovieRewriter rewriter(movie);
  return FromRewrite(rewriter.Rewrite(plan));
}

}  // namespace padloom
