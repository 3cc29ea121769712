#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "support/TempDir.h"

namespace padloom::testing {

// Where the fixtures put each field of an SNES9x movie, as 0-based offsets. Written out here, not
// taken from the program's layout header, so that a wrong offset there fails a test instead of
// agreeing with it.
namespace smv_at {
inline constexpr std::size_t kSignature = 0;     // 4 bytes: 53 4D 56 1A, "SMV" and 0x1A
inline constexpr std::size_t kVersion = 4;       // 32-bit: format version, 1, 4 or 5
inline constexpr std::size_t kIdentity = 8;      // 32-bit: the movie's identity, its record time
inline constexpr std::size_t kRerecords = 12;    // 32-bit: rerecord count
inline constexpr std::size_t kFrameCount = 16;   // 32-bit signed: frame count
inline constexpr std::size_t kMask = 20;         // 8-bit: controller mask, bit p - 1 = player p
inline constexpr std::size_t kStartFlags = 21;   // 8-bit: bit 0 set = starts from a reset
inline constexpr std::size_t kOption = 23;       // 8-bit: option byte, bit 2 = opposite directions
inline constexpr std::size_t kSavestate = 24;    // 32-bit: offset of the savestate
inline constexpr std::size_t kDataOffset = 28;   // 32-bit signed: offset of the controller data
inline constexpr std::size_t kHeaderSize = 32;   // version 1; its metadata follows
inline constexpr std::size_t kSampleCount = 32;  // versions 4, 5; 32-bit: input samples stored
inline constexpr std::size_t kPortTypes = 36;    // versions 4, 5; 2 x 8-bit: port 1, port 2 device
inline constexpr std::size_t kPortIds = 38;      // versions 4, 5; 2 x 4 x 8-bit: IDs, 0xFF none
inline constexpr std::size_t kExtendedHeaderSize = 64;  // versions 4 and 5; metadata follows
}  // namespace smv_at

// What a built movie holds in the bytes that no field of the builder writes.
enum class SmvFill {
  // As a recorder leaves a movie: zeros in the header but for the identity, rerecord count,
  // start flags, savestate offset and, for versions 4 and 5, sample count and ports; then the
  // author's name in UTF-16 up to the controller data. Every field has a default.
  kRecorded,
  // Zeros. Only the fields that locate the frames (signature, version, frame count, mask, data
  // offset) and those the test sets are written.
  kZeros,
  // A pattern that no field reproduces, for checks that bytes are passed on unread. Written
  // fields as for kZeros.
  kNoise,
};

// Builds the bytes of a small SNES9x movie field by field, and reads a movie's words back by the
// layout alone. The word of every present controller in every frame is FillerWord unless the test
// chooses another.
class SmvBuilder {
 public:
  using PlayerWordFn = std::function<std::uint16_t(std::int64_t frame, int player)>;

  SmvBuilder& Fill(SmvFill fill) { return Set(m_fill, fill); }
  SmvBuilder& Signature(std::uint32_t value) { return Set(m_signature, value); }
  SmvBuilder& Version(std::uint32_t value) { return Set(m_version, value); }
  SmvBuilder& FrameCount(std::int32_t value) { return Set(m_frame_count, value); }
  // The byte as written, bits 5 to 7 included; only bits 0 to 4 are players.
  SmvBuilder& Mask(std::uint8_t value) { return Set(m_mask, value); }
  SmvBuilder& Option(std::uint8_t value) { return Set(m_option, value); }
  SmvBuilder& Identity(std::uint32_t value) { return Set(m_identity, value); }
  SmvBuilder& RerecordCount(std::uint32_t value) { return Set(m_rerecords, value); }
  // The byte of how the movie starts (bit 0 power-on, bit 1 PAL).
  SmvBuilder& StartFlags(std::uint8_t value) { return Set(m_start_flags, value); }
  // The savestate offset written in the header, true or not.
  SmvBuilder& SavestateOffset(std::uint32_t value) { return Set(m_savestate, value); }
  // The controller data offset written in the header, true or not; with `with_data` false the
  // file ends with the header: no metadata and no words follow.
  SmvBuilder& DataOffset(std::uint32_t value, bool with_data = true) {
    m_data_offset = value;
    m_with_data = with_data;
    return *this;
  }
  // The first bytes after the header; the fill goes on from their end up to the data.
  SmvBuilder& Metadata(Bytes bytes) { return Set(m_metadata, std::move(bytes)); }
  // Versions 4 and 5 only, like the port fields below.
  SmvBuilder& SampleCount(std::uint32_t value) { return Set(m_sample_count, value); }
  SmvBuilder& Ports(std::uint8_t port1, std::uint8_t port2) {
    m_port_types = {port1, port2};
    return *this;
  }
  SmvBuilder& PortIds(std::array<std::uint8_t, 4> port1, std::array<std::uint8_t, 4> port2) {
    m_port_ids = {port1, port2};
    return *this;
  }
  // Makes every word of `frame`'s sample 0xFFFF, the console reset.
  SmvBuilder& Reset(std::int64_t frame) {
    m_resets.insert(frame);
    return *this;
  }
  // Stores `value` as the word in `slot` (0-based among the present players) of `frame`; wins
  // over a reset and over PlayerWords.
  SmvBuilder& Word(std::int64_t frame, int slot, std::uint16_t value) {
    m_words[{frame, slot}] = value;
    return *this;
  }
  // Stores `word(frame, player)` for every present player (1..5) instead of the filler.
  SmvBuilder& PlayerWords(PlayerWordFn word) { return Set(m_player_words, std::move(word)); }
  // Writes frames 0 to `count` - 1 only, whatever the frame count claims.
  SmvBuilder& StoredFrames(std::int64_t count) { return Set(m_stored_frames, count); }
  // Cuts the built file to its first `size` bytes.
  SmvBuilder& EndAt(std::size_t size) { return Set(m_end_at, size); }

  // The number of players in `mask`, bits 0 to 4.
  static int ControllersOf(std::uint8_t mask) {
    int count = 0;
    for (int bit = 0; bit < kPlayers; ++bit) {
      count += (mask >> bit) & 1;
    }
    return count;
  }
  // The slot of `player` (1..5) among the players of `mask`, or -1 when the player is absent.
  static int SlotOf(std::uint8_t mask, int player) {
    if (player < 1 || player > kPlayers || ((mask >> (player - 1)) & 1) == 0) {
      return -1;
    }
    return ControllersOf(static_cast<std::uint8_t>(mask & ((1u << (player - 1)) - 1)));
  }
  // The 0-based offset of the word in `slot` of `frame` of `movie`, by the mask and data offset
  // in its own header.
  static std::size_t WordOffsetIn(const Bytes& movie, std::int64_t frame, int slot) {
    const auto mask = static_cast<std::uint8_t>(GetLe(movie, smv_at::kMask, 1));
    return GetLe(movie, smv_at::kDataOffset, 4) +
           2 * static_cast<std::size_t>(frame * ControllersOf(mask) + slot);
  }
  // The word in `slot` of `frame` of `movie`; the movie must hold it.
  static std::uint16_t WordAt(const Bytes& movie, std::int64_t frame, int slot) {
    return static_cast<std::uint16_t>(GetLe(movie, WordOffsetIn(movie, frame, slot), 2));
  }
  // Writes `word` into `slot` of `frame` of `movie`, as an expected image of a write.
  static void PutWord(Bytes& movie, std::int64_t frame, int slot, std::uint16_t word) {
    PutLe(movie, WordOffsetIn(movie, frame, slot), word, 2);
  }
  // Bit 0 set, which no inserted word has, never 0xFFFF, and different from slot to slot and
  // from frame to frame.
  static std::uint16_t FillerWord(std::int64_t frame, int slot) {
    return static_cast<std::uint16_t>(((frame * 8 + slot) * 2 + 1) & 0x7FFF);
  }

  // The word of no button pressed, for PlayerWords.
  static std::uint16_t NoInput(std::int64_t, int) { return 0; }

  int Controllers() const { return ControllersOf(m_mask); }
  // The controller data offset that the header holds.
  std::uint32_t DataOffset() const {
    if (m_data_offset) {
      return *m_data_offset;
    }
    return static_cast<std::uint32_t>(HeaderSize() + std::max(kNameSize, m_metadata.size()));
  }
  // The 0-based offset of the word in `slot` of `frame`.
  std::size_t WordOffset(std::int64_t frame, int slot) const {
    return DataOffset() + 2 * static_cast<std::size_t>(frame * Controllers() + slot);
  }

  Bytes Build() const {
    const std::size_t data_offset = DataOffset();
    Bytes bytes(m_with_data ? std::max(HeaderSize(), data_offset) : HeaderSize(), 0);
    for (std::size_t at = 0; at < bytes.size(); ++at) {
      bytes[at] = Background(at);
    }
    for (std::size_t i = 0; i < m_metadata.size() && HeaderSize() + i < bytes.size(); ++i) {
      bytes[HeaderSize() + i] = m_metadata[i];
    }
    WriteHeader(bytes);
    if (m_with_data) {
      WriteFrames(bytes);
    }
    if (m_end_at && *m_end_at < bytes.size()) {
      bytes.resize(*m_end_at);
    }
    return bytes;
  }

 private:
  static constexpr int kPlayers = 5;
  static constexpr std::size_t kNameSize = 16;  // of the default metadata

  bool Extended() const { return m_version == 4 || m_version == 5; }
  std::size_t HeaderSize() const {
    return Extended() ? smv_at::kExtendedHeaderSize : smv_at::kHeaderSize;
  }

  template <typename T, typename V>
  SmvBuilder& Set(T& field, V&& value) {
    field = std::forward<V>(value);
    return *this;
  }

  std::uint8_t Background(std::size_t at) const {
    switch (m_fill) {
      case SmvFill::kNoise:
        return static_cast<std::uint8_t>(at * 37 + 11);
      case SmvFill::kZeros:
        return 0;
      case SmvFill::kRecorded:
        break;
    }
    // The author's name, "xxx..." in UTF-16.
    return at < HeaderSize() ? 0 : (at % 2 == 0 ? 'x' : 0);
  }

  // Writes `value` when the test set it, or its default over a recorded fill.
  template <typename T>
  void WriteField(Bytes& bytes, std::size_t at, const std::optional<T>& value, T recorded,
                  int width) const {
    if (value || m_fill == SmvFill::kRecorded) {
      PutLe(bytes, at, static_cast<std::uint32_t>(value.value_or(recorded)), width);
    }
  }

  void WriteHeader(Bytes& bytes) const {
    PutLe(bytes, smv_at::kSignature, m_signature, 4);
    PutLe(bytes, smv_at::kVersion, m_version, 4);
    WriteField(bytes, smv_at::kIdentity, m_identity, std::uint32_t{0x5F3A1C20}, 4);
    WriteField(bytes, smv_at::kRerecords, m_rerecords, std::uint32_t{4321}, 4);
    PutLe(bytes, smv_at::kFrameCount, static_cast<std::uint32_t>(m_frame_count), 4);
    PutLe(bytes, smv_at::kMask, m_mask, 1);
    WriteField(bytes, smv_at::kOption, m_option, std::uint8_t{0x04}, 1);  // opposite directions
    WriteField(bytes, smv_at::kStartFlags, m_start_flags, std::uint8_t{0x01}, 1);  // from a reset
    // No savestate: it would begin where the controller data does.
    WriteField(bytes, smv_at::kSavestate, m_savestate, DataOffset(), 4);
    PutLe(bytes, smv_at::kDataOffset, DataOffset(), 4);
    if (!Extended()) {
      return;
    }
    WriteField(bytes, smv_at::kSampleCount, m_sample_count,
               static_cast<std::uint32_t>(m_frame_count), 4);
    // One joypad on each port, controllers 0 and 1.
    const auto types = m_port_types.value_or(std::array<std::uint8_t, 2>{1, 1});
    const auto ids = m_port_ids.value_or(
        std::array<std::array<std::uint8_t, 4>, 2>{{{0, 0xFF, 0xFF, 0xFF}, {1, 0xFF, 0xFF, 0xFF}}});
    for (std::size_t port = 0; port < 2; ++port) {
      if (m_port_types || m_fill == SmvFill::kRecorded) {
        PutLe(bytes, smv_at::kPortTypes + port, types[port], 1);
      }
      for (std::size_t id = 0; id < 4 && (m_port_ids || m_fill == SmvFill::kRecorded); ++id) {
        PutLe(bytes, smv_at::kPortIds + 4 * port + id, ids[port][id], 1);
      }
    }
  }

  void WriteFrames(Bytes& bytes) const {
    std::vector<int> players;
    for (int player = 1; player <= kPlayers; ++player) {
      if (SlotOf(m_mask, player) >= 0) {
        players.push_back(player);
      }
    }
    const std::int64_t frames =
        m_stored_frames.value_or(m_frame_count < 0 ? 0 : std::int64_t{m_frame_count} + 1);
    bytes.reserve(WordOffset(frames, 0));
    for (std::int64_t frame = 0; frame < frames; ++frame) {
      for (int slot = 0; slot < Controllers(); ++slot) {
        std::uint16_t word = m_player_words
                                 ? m_player_words(frame, players[static_cast<std::size_t>(slot)])
                                 : FillerWord(frame, slot);
        if (m_resets.count(frame) != 0) {
          word = 0xFFFF;
        }
        if (const auto it = m_words.find({frame, slot}); it != m_words.end()) {
          word = it->second;
        }
        PutLe(bytes, WordOffset(frame, slot), word, 2);
      }
    }
  }

  SmvFill m_fill = SmvFill::kRecorded;
  std::uint32_t m_signature = 0x1A564D53;
  std::uint32_t m_version = 1;
  std::int32_t m_frame_count = 20;
  std::uint8_t m_mask = 0x01;
  std::optional<std::uint8_t> m_option;
  std::optional<std::uint32_t> m_identity;
  std::optional<std::uint32_t> m_rerecords;
  std::optional<std::uint8_t> m_start_flags;
  std::optional<std::uint32_t> m_savestate;
  std::optional<std::uint32_t> m_data_offset;
  bool m_with_data = true;
  Bytes m_metadata;
  std::optional<std::uint32_t> m_sample_count;
  std::optional<std::array<std::uint8_t, 2>> m_port_types;
  std::optional<std::array<std::array<std::uint8_t, 4>, 2>> m_port_ids;
  std::set<std::int64_t> m_resets;
  std::map<std::pair<std::int64_t, int>, std::uint16_t> m_words;
  PlayerWordFn m_player_words;
  std::optional<std::int64_t> m_stored_frames;
  std::optional<std::size_t> m_end_at;
};

}  // namespace padloom::testing
