#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "grid/PlayerSet.h"
#include "io/ChannelNumbers.h"
#include "io/FileChannels.h"
#include "movie/Movie.h"
#include "movie/MovieLayout.h"
#include "movie/SmvFormat.h"

namespace padloom {

class SampleRemap;

using io::kCopyChannel;

// The name of the copy of the movie at `file_text` that keeps `kept`: the text without its ".smv"
// (in any case of letters; a text with another ending keeps it whole), then "(", the player list
// and ").smv".
std::string ConvertedFileName(const std::string& file_text, const PlayerSet& kept);

// How a conversion ended.
struct ConversionOutcome {
  enum class Kind {
    kWritten,         // the copy is complete and closed
    kFileError,       // a file operation failed with `error`
    kResetCollision,  // an ordinary sample of `frame` would have become a console reset
    kTargetNotFile,   // the target is a folder, a device, a pipe or a socket; nothing was written
  };
  Kind kind = Kind::kWritten;
  int error = 0;
  std::int64_t frame = 0;
  bool ok() const { return kind == Kind::kWritten; }
};

// True when a copy with the players `kept` can be made of a movie that holds `present`: some
// player is kept and the players differ.
bool CanConvert(const PlayerSet& present, const PlayerSet& kept);

// Copies the movie open on `source_channel` into a new file that holds the players `kept`: the
// header with the new mask (and, for versions 4 and 5, the sample count and ports the new pads
// need), then the frames of `layout` with the kept players' words, 0 for added players, and a
// console reset kept a reset. With the same players the header is copied verbatim but for the
// mask, and the frames without being looked at. The source is only read; the copy is written on
// channel kCopyChannel.
class MovieConversion {
 public:
  // The bytes of frame data that one read of the conversion moves at most: a chunk read and its
  // copy fit together in the processor's second-level cache.
  static constexpr std::size_t kChunkBytes = 1 << 18;
  // The chunks whose copies one write moves at most, 2 MiB: a file system that notes the file's
  // times in its journal spends several times the cost of a system call on every write.
  static constexpr std::size_t kChunksPerWrite = 8;

  // `layout`: where the source's input lies and which players it holds.
  MovieConversion(io::FileChannels& channels, int source_channel, const MovieLayout& layout,
                  const PlayerSet& kept);

  // Writes the copy beside `path` (see io::FileReplacement), makes it durable and only then gives
  // it the name `path`, replacing a regular file of that name; a name that leads to anything else
  // is refused. On failure nothing new stays in the folder and an earlier file named `path` is left
  // as it was.
  ConversionOutcome WriteCopy(const std::string& path);

 private:
  static constexpr auto kPatchedBytes = static_cast<std::size_t>(smv::kExtendedHeaderSize);

  ConversionOutcome WriteContent();
  int PlanHeader();
  int CopyHeader();
  ConversionOutcome CopyFrames();
  ConversionOutcome RemapFrames();
  // The frames of a copy of a source without players, `chunk` frames of `sample` bytes a write.
  ConversionOutcome WriteZeroFrames(std::int64_t chunk, std::size_t sample);
  // Reads the `count` frames from `first` on and puts their copy in `out`.
  ConversionOutcome RemapChunk(const SampleRemap& remap, std::int64_t first, std::size_t count,
                               std::span<std::uint8_t> out);
  struct Buffer {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::uint8_t* start = nullptr;  // the first byte of `bytes` at the start of a cache line
    std::size_t size = 0;           // the bytes from `start` on
  };
  // The first `size` bytes of `buffer` from the start of a cache line, grown to hold them; their
  // values are unspecified.
  static std::span<std::uint8_t> Chunk(Buffer& buffer, std::size_t size);

  io::FileChannels& m_channels;
  int m_source;
  PlayerSet m_present;
  PlayerSet m_kept;
  std::int64_t m_frames;
  std::int64_t m_frame_count;
  std::int64_t m_controller_offset;
  // The bytes of the header's first 64 that the copy writes in place of the source's.
  std::array<std::optional<std::uint8_t>, kPatchedBytes> m_patch{};
  // The source's bytes of one chunk and the copy's.
  Buffer m_in;
  Buffer m_out;
};

// Convert: writes the copy of `movie`, as its last check read it, with the players `kept` to
// `target` (whole or not at all; see MovieConversion::WriteCopy). The movie is only read.
ConversionOutcome Convert(const Movie& movie, const PlayerSet& kept, const std::string& target);

}  // namespace padloom
