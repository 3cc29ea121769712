#include "movie/MovieRewriter.h"

#include <algorithm>
#include <limits>

#include "io/ChannelNumbers.h"
#include "io/FileReplacement.h"
#include "movie/SmvFormat.h"

namespace padloom {
namespace {

using Kind = RewriteResult::Kind;

RewriteResult Failed(Kind kind, int error = 0) {
  RewriteResult result;
  result.kind = kind;
  result.error = error;
  return result;
}

std::uint32_t Le32(const std::vector<std::uint8_t>& bytes, std::int64_t offset) {
  std::uint32_t value = 0;
  for (std::int64_t i = 3; i >= 0; --i) {
    value = (value << 8) | bytes[static_cast<std::size_t>(offset + i)];
  }
  return value;
}

void PutLe32(std::vector<std::uint8_t>& bytes, std::int64_t offset, std::uint32_t value) {
  for (std::int64_t i = 0; i < 4; ++i) {
    bytes[static_cast<std::size_t>(offset + i)] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

}  // namespace

bool MovieRewriter::NewHead(const RewritePlan& plan, const std::vector<std::uint8_t>& head,
                            std::int64_t delta, std::vector<std::uint8_t>* out,
                            bool* changed) const {
  const std::int64_t end = plan.begin + plan.old_size;
  out->assign(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(plan.begin));
  out->insert(out->end(), plan.bytes.begin(), plan.bytes.end());
  for (const std::int64_t field : smv::kPointerOffsets) {
    if (field + 4 > plan.begin) {
      continue;
    }
    const std::int64_t value = Le32(head, field);
    if (value > plan.begin && value < end) {
      // It points into the bytes replaced: the header is not the one the plan was made for.
      *changed = true;
      return false;
    }
    if (value < end) {
      continue;
    }
    const std::int64_t moved = value + delta;
    if (moved < 0 || moved > std::int64_t{std::numeric_limits<std::uint32_t>::max()}) {
      return false;
    }
    PutLe32(*out, field, static_cast<std::uint32_t>(moved));
  }
  return true;
}

int MovieRewriter::StampNow(FileStamp* stamp) {
  io::FileChannels& channels = m_movie.channels();
  const int source = m_movie.channel();
  // Nothing cached is trusted: the bytes are the file's as they are now.
  if (const int error = channels.Refresh(source); error != 0) {
    return error;
  }
  std::uint64_t size = 0;
  if (const int error = channels.SizeOf(source, &size); error != 0) {
    return error;
  }
  ContentHash hash;
  for (std::uint64_t at = 0; at < size;) {
    const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(kChunkBytes, size - at));
    const std::span<std::uint8_t> chunk = std::span(m_chunk).first(piece);
    std::size_t got = 0;
    if (const int error = channels.ReadSpan(source, static_cast<std::int64_t>(at) + 1, chunk, &got);
        error != 0) {
      return error;
    }
    hash.Add(chunk.first(got));
    if (got < piece) {
      break;
    }
    at += piece;
  }
  *stamp = StampOf(hash);
  return 0;
}

RewriteResult MovieRewriter::Rewrite(const RewritePlan& plan) {
  io::FileChannels& channels = m_movie.channels();
  const int source = m_movie.channel();
  const std::int64_t end = plan.begin + plan.old_size;
  const std::int64_t delta = static_cast<std::int64_t>(plan.bytes.size()) - plan.old_size;
  m_chunk.resize(kChunkBytes);

  if (const int error = channels.Refresh(source); error != 0) {
    return Failed(Kind::kReadFailed, error);
  }
  std::uint64_t size = 0;
  if (const int error = channels.SizeOf(source, &size); error != 0) {
    return Failed(Kind::kReadFailed, error);
  }
  if (size < static_cast<std::uint64_t>(end)) {
    return Failed(Kind::kChanged);
  }
  std::vector<std::uint8_t> head(static_cast<std::size_t>(end));
  std::size_t got = 0;
  if (const int error = channels.ReadSpan(source, smv::PositionOf(0), head, &got); error != 0) {
    return Failed(Kind::kReadFailed, error);
  }
  if (got < head.size() || (plan.prefix && *plan.prefix != head)) {
    return Failed(Kind::kChanged);
  }
  std::vector<std::uint8_t> out;
  if (bool changed = false; !NewHead(plan, head, delta, &out, &changed)) {
    return Failed(changed ? Kind::kChanged : Kind::kTooLarge);
  }

  // A movie named through a symbolic link is written anew where the link leads, so that the link
  // stays and leads to the new file.
  std::string target;
  if (const int error = channels.LinkTarget(m_movie.path(), &target); error != 0) {
    return Failed(Kind::kReadFailed, error);
  }
  io::FileReplacement copy(channels, io::kRewriteChannel, target);
  if (const int error = copy.Begin(); error != 0) {
    return Failed(Kind::kWriteFailed, error);
  }
  // Whoever could read or write the movie can read or write the new file. A file system that
  // keeps no permissions refuses to copy them, and the new file has its own.
  static_cast<void>(channels.CopyMode(source, io::kRewriteChannel));
  ContentHash found;
  ContentHash left;
  found.Add(head);
  left.Add(out);
  if (const int error = channels.WriteThrough(io::kRewriteChannel, smv::PositionOf(0), out);
      error != 0) {
    return Failed(Kind::kWriteFailed, error);
  }
  // The bytes after the replaced ones, each chunk read once, hashed as both files hold it and
  // written at its new place.
  for (std::uint64_t at = static_cast<std::uint64_t>(end); at < size;) {
    const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(kChunkBytes, size - at));
    const std::span<std::uint8_t> chunk = std::span(m_chunk).first(piece);
    const auto from = static_cast<std::int64_t>(at);
    if (const int error = channels.ReadSpan(source, from + 1, chunk, &got); error != 0) {
      return Failed(Kind::kReadFailed, error);
    }
    if (got < piece) {
      return Failed(Kind::kChanged);  // cut meanwhile
    }
    found.Add(chunk);
    left.Add(chunk);
    if (const int error = channels.WriteThrough(io::kRewriteChannel, from + delta + 1, chunk);
        error != 0) {
      return Failed(Kind::kWriteFailed, error);
    }
    at += piece;
  }
  const FileStamp found_stamp = StampOf(found);
  if (plan.expected && *plan.expected != found_stamp) {
    return Failed(Kind::kChanged);
  }
  // The new file is made durable first, then the movie is read once more: what another program
  // wrote into it while it was copied would otherwise be lost with the old file.
  if (const int error = channels.Sync(io::kRewriteChannel); error != 0) {
    return Failed(Kind::kWriteFailed, error);
  }
  FileStamp now;
  if (const int error = StampNow(&now); error != 0) {
    return Failed(Kind::kReadFailed, error);
  }
  if (now != found_stamp) {
    return Failed(Kind::kChanged);
  }
  if (!m_movie.StillAtItsPath()) {
    return Failed(Kind::kReplaced);
  }
  io::FileIdentity identity;
  if (const int error = channels.IdentityOf(io::kRewriteChannel, &identity); error != 0) {
    return Failed(Kind::kWriteFailed, error);
  }
  // Where an open file refuses to be replaced (Windows, even by this program's own handle), the
  // movie lets go of its file for the rename and takes it back if the rename fails; a movie that
  // cannot be taken back is closed.
  const bool release = !channels.ReplacesOpenFiles();
  if (release) {
    m_movie.ReleaseFile();
  }
  if (const int error = copy.Commit(); error != 0) {
    if (release) {
      static_cast<void>(m_movie.Reclaim());
    }
    return Failed(Kind::kWriteFailed, error);
  }

  RewriteResult result;
  result.heard.position = smv::PositionOf(plan.begin);
  result.heard.old_bytes.assign(head.begin() + static_cast<std::ptrdiff_t>(plan.begin), head.end());
  result.heard.new_bytes = plan.bytes;
  result.heard.found = found_stamp;
  result.heard.left = StampOf(left);
  result.reopen = m_movie.Renew(identity);
  if (!result.reopen.ok()) {
    result.kind = Kind::kReopenFailed;
    return result;
  }
  m_movie.writer().TellRewrite(result.heard);
  return result;
}

}  // namespace padloom
