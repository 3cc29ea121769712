#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "io/ChannelNumbers.h"
#include "io/FileChannels.h"
#include "movie/PlayerMask.h"
#include "movie/SmvFormat.h"

namespace padloom {

using io::kCopyChannel;

// The name of the copy of the movie at `file_text` that keeps `kept`: the text without its last
// four characters (the ".smv"; all of it when shorter), then "(", the player list and ").smv".
std::string ConvertedFileName(const std::string& file_text, const PlayerSet& kept);

// How a conversion ended.
struct ConversionOutcome {
  enum class Kind {
    kWritten,         // the copy is complete and closed
    kFileError,       // a file operation failed with `error`
    kResetCollision,  // an ordinary sample of `frame` would have become a console reset
  };
  Kind kind = Kind::kWritten;
  int error = 0;
  std::int64_t frame = 0;
  bool ok() const { return kind == Kind::kWritten; }
};

// Copies the movie open on channel 1 into a new file that holds the players `kept`: the header
// with the new mask (and, for versions 4 and 5, the sample count and ports the new pads need),
// then frames 0 to `frame_count` with the kept players' words, 0 for added players, and a console
// reset kept a reset. Channel 1 is only read; channel 2 is closed on every path.
class MovieConversion {
 public:
  // `present`: the source's players; `controller_offset`: 1-based position of its first word.
  MovieConversion(io::FileChannels& channels, const PlayerSet& present, const PlayerSet& kept,
                  std::int32_t frame_count, std::int64_t controller_offset);

  // Writes the copy to `path`, replacing any file of that name, so the copy ends where its last
  // frame ends. On failure the bytes written so far stay in the new file.
  ConversionOutcome WriteCopy(const std::string& path);

 private:
  static constexpr auto kPatchedBytes = static_cast<std::size_t>(smv::kExtendedHeaderSize);
  // One frame's words in slot order.
  using FrameWords = std::array<std::uint16_t, 5>;

  int PlanHeader();
  int CopyHeader();
  ConversionOutcome CopyFrames();
  int ReadFrame(std::int64_t frame, std::int64_t count, FrameWords* words);
  FrameWords Remap(const FrameWords& old_words, bool reset) const;
  int WriteFrame(std::int64_t frame, std::int64_t count, const FrameWords& words);
  // True for a console reset: a sample of at least one word, every byte 0xFF.
  static bool IsReset(const FrameWords& words, std::int64_t count);

  io::FileChannels& m_channels;
  PlayerSet m_present;
  PlayerSet m_kept;
  std::int32_t m_frame_count;
  std::int64_t m_controller_offset;
  // The bytes of the header's first 64 that the copy writes in place of the source's.
  std::array<std::optional<std::uint8_t>, kPatchedBytes> m_patch{};
};

}  // namespace padloom
