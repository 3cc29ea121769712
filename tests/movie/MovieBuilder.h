#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "support/TempDir.h"

namespace padloom::testing {

// Builds the bytes of a small SNES9x movie field by field. Every controller word is filled with
// FillerWord: bit 0 set, which no inserted word has, and never 0xFFFF, which would be a reset.
class MovieBuilder {
 public:
  MovieBuilder& Signature(std::uint32_t value) { return Set(m_signature, value); }
  MovieBuilder& Version(std::uint32_t value) { return Set(m_version, value); }
  MovieBuilder& FrameCount(std::int32_t value) { return Set(m_frame_count, value); }
  MovieBuilder& Mask(std::uint8_t value) { return Set(m_mask, value); }
  MovieBuilder& Option(std::uint8_t value) { return Set(m_option, value); }
  // The controller data offset written in the header; with `with_data` false no words follow.
  MovieBuilder& DataOffset(std::uint32_t value, bool with_data = true) {
    m_data_offset = value;
    m_with_data = with_data;
    return *this;
  }
  MovieBuilder& SampleCount(std::uint32_t value) { return Set(m_sample_count, value); }
  MovieBuilder& Ports(std::uint8_t port1, std::uint8_t port2) {
    m_port1 = port1;
    m_port2 = port2;
    return *this;
  }
  // Makes every byte of `frame`'s sample 0xFF, the console reset.
  MovieBuilder& Reset(std::int64_t frame) {
    m_resets.insert(frame);
    return *this;
  }
  // Stores `value` as the word in `slot` of `frame` instead of the filler.
  MovieBuilder& Word(std::int64_t frame, int slot, std::uint16_t value) {
    m_words[{frame, slot}] = value;
    return *this;
  }

  int Controllers() const {
    int count = 0;
    for (int bit = 0; bit < 5; ++bit) {
      count += (m_mask >> bit) & 1;
    }
    return count;
  }
  bool Extended() const { return m_version == 4 || m_version == 5; }
  std::uint32_t DataOffset() const {
    return m_data_offset != 0 ? m_data_offset : (Extended() ? 64u : 32u) + kMetadataSize;
  }
  // The 0-based offset of the word in `slot` of `frame`.
  std::size_t WordOffset(std::int64_t frame, int slot) const {
    return DataOffset() + 2 * static_cast<std::size_t>(frame * Controllers() + slot);
  }
  static std::uint16_t FillerWord(std::int64_t frame, int slot) {
    return static_cast<std::uint16_t>(((frame * 8 + slot) * 2 + 1) & 0x7FFF);
  }

  Bytes Build() const {
    Bytes bytes(Extended() ? 64 : 32, 0);
    PutLe(bytes, 0x00, m_signature, 4);                                // signature "SMV" 0x1A
    PutLe(bytes, 0x04, m_version, 4);                                  // format version
    PutLe(bytes, 0x08, 0x5F3A1C20, 4);                                 // movie identity
    PutLe(bytes, 0x0C, 4321, 4);                                       // rerecord count
    PutLe(bytes, 0x10, static_cast<std::uint32_t>(m_frame_count), 4);  // frame count
    PutLe(bytes, 0x14, m_mask, 1);                                     // controller mask
    PutLe(bytes, 0x15, 0x01, 1);                                       // start flags: from reset
    PutLe(bytes, 0x16, 0x00, 1);                                       // reserved
    PutLe(bytes, 0x17, m_option, 1);                                   // option byte, bit 2 = L+R
    PutLe(bytes, 0x18, DataOffset(), 4);                               // savestate offset: none
    PutLe(bytes, 0x1C, DataOffset(), 4);                               // controller data offset
    if (Extended()) {
      PutLe(bytes, 0x20, m_sample_count.value_or(static_cast<std::uint32_t>(m_frame_count)),
            4);                           // sample count
      PutLe(bytes, 0x24, m_port1, 1);     // port 1 device
      PutLe(bytes, 0x25, m_port2, 1);     // port 2 device
      PutLe(bytes, 0x26, 0xFFFFFF00, 4);  // port 1 IDs: 0, none x 3
      PutLe(bytes, 0x2A, 0xFFFFFF01, 4);  // port 2 IDs: 1, none x 3
    }
    if (!m_with_data) {
      return bytes;
    }
    // Metadata, the author's name in UTF-16, up to the controller data.
    for (std::size_t at = bytes.size(); at < DataOffset(); ++at) {
      bytes.push_back(at % 2 == 0 ? 'x' : 0);
    }
    for (std::int64_t frame = 0; frame <= m_frame_count; ++frame) {
      for (int slot = 0; slot < Controllers(); ++slot) {
        std::uint16_t word = m_resets.count(frame) != 0 ? 0xFFFF : FillerWord(frame, slot);
        if (const auto it = m_words.find({frame, slot}); it != m_words.end()) {
          word = it->second;
        }
        PutLe(bytes, WordOffset(frame, slot), word, 2);
      }
    }
    return bytes;
  }

 private:
  static constexpr std::uint32_t kMetadataSize = 16;

  template <typename T, typename V>
  MovieBuilder& Set(T& field, V value) {
    field = static_cast<T>(value);
    return *this;
  }

  std::uint32_t m_signature = 0x1A564D53;
  std::uint32_t m_version = 1;
  std::int32_t m_frame_count = 20;
  std::uint8_t m_mask = 0x01;
  std::uint8_t m_option = 0x04;
  std::uint32_t m_data_offset = 0;
  bool m_with_data = true;
  std::optional<std::uint32_t> m_sample_count;
  std::uint8_t m_port1 = 1;
  std::uint8_t m_port2 = 1;
  std::set<std::int64_t> m_resets;
  std::map<std::pair<std::int64_t, int>, std::uint16_t> m_words;
};

}  // namespace padloom::testing
