#include "movie/MovieRewriter.h"

#include <algorithm>
#include <limits>

#include "io/ChannelNumbers.h"
#include "io/FileError.h"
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

RewriteResult::Kind MovieRewriter::HeadEdits(const RewritePlan& plan,
                                             const std::vector<std::uint8_t>& head,
                                             std::int64_t delta,
                                             std::vector<HeadEdit>* edits) const {
  const std::int64_t end = plan.begin + plan.old_size;
  for (const std::int64_t field : smv::kPointerOffsets) {
    if (plan.offsets_stay || field + 4 > plan.begin) {
      continue;
    }
    const std::int64_t value = Le32(head, field);
    if (value > plan.begin && value < end) {
      // It points into the bytes replaced: the header is not the one the plan was made for.
      return Kind::kChanged;
    }
    if (value < end) {
      continue;
    }
    const std::int64_t moved = value + delta;
    if (moved < 0 || moved > std::int64_t{std::numeric_limits<std::uint32_t>::max()}) {
      return Kind::kTooLarge;
    }
    HeadEdit edit{field, std::vector<std::uint8_t>(4)};
    PutLe32(edit.bytes, 0, static_cast<std::uint32_t>(moved));
    edits->push_back(std::move(edit));
  }
  for (const HeaderPatch& patch : plan.patches) {
    const auto at = head.begin() + static_cast<std::ptrdiff_t>(patch.offset);
    if (patch.offset + static_cast<std::int64_t>(patch.old_bytes.size()) > plan.begin ||
        !std::equal(patch.old_bytes.begin(), patch.old_bytes.end(), at)) {
      return Kind::kChanged;
    }
    edits->push_back({patch.offset, patch.new_bytes});
  }
  return Kind::kWritten;
}

int MovieRewriter::CopyRange(std::int64_t from, std::int64_t size, std::int64_t to,
                             const std::vector<HeadEdit>& edits, ContentHash& found,
                             ContentHash& left, bool* reading) {
  io::FileChannels& channels = m_movie.channels();
  const int source = m_movie.channel();
  for (std::int64_t done = 0; done < size;) {
    const auto piece = static_cast<std::size_t>(std::min<std::int64_t>(kChunkBytes, size - done));
    const std::span<std::uint8_t> chunk = Chunk(piece);
    const std::int64_t at = from + done;
    std::size_t got = 0;
    if (const int error = channels.ReadSpan(source, at + 1, chunk, &got); error != 0) {
      *reading = true;
      return error;
    }
    if (got < piece) {
      return io::kInputPastEnd;  // cut meanwhile
    }
    found.Add(chunk);
    for (const HeadEdit& edit : edits) {
      const std::int64_t edit_end = edit.offset + static_cast<std::int64_t>(edit.bytes.size());
      const std::int64_t first = std::max(edit.offset, at);
      const std::int64_t last = std::min(edit_end, at + static_cast<std::int64_t>(piece));
      for (std::int64_t byte = first; byte < last; ++byte) {
        chunk[static_cast<std::size_t>(byte - at)] =
            edit.bytes[static_cast<std::size_t>(byte - edit.offset)];
      }
    }
    left.Add(chunk);
    if (const int error = channels.WriteThrough(io::kRewriteChannel, to + done + 1, chunk);
        error != 0) {
      return error;
    }
    done += static_cast<std::int64_t>(piece);
  }
  return 0;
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
    const std::span<std::uint8_t> chunk = Chunk(piece);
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

std::span<std::uint8_t> MovieRewriter::Chunk(std::size_t bytes) {
  // Grown to the reads that come, not to kChunkBytes at once: a small movie's rewrite would
  // otherwise clear a megabyte it never reads into.
  if (m_chunk.size() < bytes) {
    m_chunk.resize(bytes);
  }
  return std::span(m_chunk).first(bytes);
}

RewriteResult MovieRewriter::Rewrite(const RewritePlan& plan) {
  io::FileChannels& channels = m_movie.channels();
  const int source = m_movie.channel();
  const std::int64_t end = plan.begin + plan.old_size;
  const std::int64_t new_size = static_cast<std::int64_t>(plan.bytes.size()) + plan.zeros;
  const std::int64_t delta = new_size - plan.old_size;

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
  // The header's fields that the plan checks or changes: its offsets, its patches, the prefix.
  std::int64_t head_size = smv::kBaseHeaderSize;
  for (const HeaderPatch& patch : plan.patches) {
    head_size =
        std::max(head_size, patch.offset + static_cast<std::int64_t>(patch.old_bytes.size()));
  }
  if (plan.prefix) {
    head_size = std::max(head_size, static_cast<std::int64_t>(plan.prefix->size()));
  }
  head_size = std::min(head_size, static_cast<std::int64_t>(size));
  std::vector<std::uint8_t> head(static_cast<std::size_t>(head_size));
  std::size_t got = 0;
  if (const int error = channels.ReadSpan(source, smv::PositionOf(0), head, &got); error != 0) {
    return Failed(Kind::kReadFailed, error);
  }
  head.resize(got);
  if (plan.prefix && (head.size() < plan.prefix->size() ||
                      !std::equal(plan.prefix->begin(), plan.prefix->end(), head.begin()))) {
    return Failed(Kind::kChanged);
  }
  if (head.size() < static_cast<std::size_t>(std::min<std::int64_t>(smv::kBaseHeaderSize, end))) {
    return Failed(Kind::kChanged);
  }
  std::vector<HeadEdit> edits;
  if (const Kind kind = HeadEdits(plan, head, delta, &edits); kind != Kind::kWritten) {
    return Failed(kind);
  }

  // The recorder learns first what the step would keep: one that cannot keep so much lets it go,
  // and the bytes replaced are then not gathered.
  MovieWriter& writer = m_movie.writer();
  if (WriteRecorder* recorder = writer.recorder(); recorder != nullptr) {
    recorder->ExpectRewrite(smv::PositionOf(plan.begin),
                            plan.old_size + static_cast<std::int64_t>(plan.bytes.size()));
  }
  const bool gather = writer.recorder() != nullptr && writer.recorder()->Listening();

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
  const auto copy_failed = [](int error, bool reading) {
    return error == io::kInputPastEnd
               ? Failed(Kind::kChanged)
               : Failed(reading ? Kind::kReadFailed : Kind::kWriteFailed, error);
  };
  // The bytes before the replaced ones, with the header's changes.
  bool reading = false;
  if (const int error = CopyRange(0, plan.begin, 0, edits, found, left, &reading); error != 0) {
    return copy_failed(error, reading);
  }
  // The bytes replaced are read for the stamp of the old file, and kept for a listening recorder.
  RewriteResult result;
  if (gather) {
    result.heard.old_bytes.reserve(static_cast<std::size_t>(plan.old_size));
  }
  for (std::int64_t at = plan.begin; at < end;) {
    const auto piece = static_cast<std::size_t>(std::min<std::int64_t>(kChunkBytes, end - at));
    const std::span<std::uint8_t> chunk = Chunk(piece);
    if (const int error = channels.ReadSpan(source, at + 1, chunk, &got); error != 0) {
      return Failed(Kind::kReadFailed, error);
    }
    if (got < piece) {
      return Failed(Kind::kChanged);  // cut meanwhile
    }
    found.Add(chunk);
    if (gather) {
      result.heard.old_bytes.insert(result.heard.old_bytes.end(), chunk.begin(), chunk.end());
    }
    at += static_cast<std::int64_t>(piece);
  }
  // The new bytes, then the zeros, streamed from a chunk of them.
  left.Add(plan.bytes);
  if (const int error =
          channels.WriteThrough(io::kRewriteChannel, smv::PositionOf(plan.begin), plan.bytes);
      error != 0) {
    return Failed(Kind::kWriteFailed, error);
  }
  if (plan.zeros > 0) {
    const std::vector<std::uint8_t> zeros(
        static_cast<std::size_t>(std::min<std::int64_t>(kChunkBytes, plan.zeros)), 0);
    const std::int64_t zeros_at = plan.begin + static_cast<std::int64_t>(plan.bytes.size());
    for (std::int64_t done = 0; done < plan.zeros;) {
      const auto piece =
          static_cast<std::size_t>(std::min<std::int64_t>(kChunkBytes, plan.zeros - done));
      const std::span<const std::uint8_t> chunk = std::span(zeros).first(piece);
      left.Add(chunk);
      if (const int error = channels.WriteThrough(io::kRewriteChannel, zeros_at + done + 1, chunk);
          error != 0) {
        return Failed(Kind::kWriteFailed, error);
      }
      done += static_cast<std::int64_t>(piece);
    }
  }
  // The bytes after the replaced ones, each chunk read once, hashed as both files hold it and
  // written at its new place.
  if (const int error = CopyRange(end, static_cast<std::int64_t>(size) - end, end + delta, {},
                                  found, left, &reading);
      error != 0) {
    return copy_failed(error, reading);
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

  result.delta = delta;
  result.heard.position = smv::PositionOf(plan.begin);
  // A recorder that let the step go learns only where the bytes moved from.
  if (gather) {
    result.heard.new_bytes = plan.bytes;
    result.heard.new_zeros = plan.zeros;
    result.heard.patches = plan.patches;
  }
  result.heard.offsets_stay = plan.offsets_stay;
  result.heard.found = found_stamp;
  result.heard.left = StampOf(left);
  result.reopen = m_movie.Renew(identity);
  if (!result.reopen.ok()) {
    result.kind = Kind::kReopenFailed;
    return result;
  }
  writer.TellRewrite(result.heard);
  return result;
}

}  // namespace padloom
