#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace padloom {

// A 64-bit hash of a stream of bytes, fed in spans of any size: the same bytes give the same
// value however they are split. Four lanes of 64-bit multiply-rotate rounds take 32 bytes at a
// time, so that hashing a movie costs a fraction of reading it. Not for adversaries: it tells a
// file from the same file changed, as a check beside its size.
class ContentHash {
 public:
  // Feeds `bytes` after everything fed before.
  void Add(std::span<const std::uint8_t> bytes);
  // The hash of every byte fed so far; feeding may go on afterwards.
  std::uint64_t Value() const;
  // How many bytes were fed.
  std::uint64_t size() const { return m_size; }

 private:
  static constexpr std::size_t kStripe = 32;
  void Stripe(const std::uint8_t* bytes);

  // The lanes start from the first two of the primes the rounds multiply by.
  static constexpr std::uint64_t kSeed1 = 0x9E3779B185EBCA87ULL;
  static constexpr std::uint64_t kSeed2 = 0xC2B2AE3D27D4EB4FULL;
  std::array<std::uint64_t, 4> m_lanes{kSeed1 + kSeed2, kSeed2, 0, 0 - kSeed1};
  std::array<std::uint8_t, kStripe> m_tail{};
  std::size_t m_tail_size = 0;
  std::uint64_t m_size = 0;
};

// What a file held, as a later look can check it again without keeping its bytes: its size and
// the hash of all of them.
struct FileStamp {
  std::uint64_t size = 0;
  std::uint64_t hash = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the bytes `hash` was fed.
inline FileStamp StampOf(const ContentHash& hash) {
  return {hash.size(), hash.Value()};
}

}  // namespace padloom
