/*
 * Computes the 64-bit XXH64 hash of bytes that arrive in pieces of any size. Add mixes whole
 * stripes into four lanes and holds the remainder in m_tail until later bytes complete it, so the
 * way the input is split does not change the result. Value folds the lanes, the total size and the
 * tail into a local value, so it can be read midway and more bytes added afterwards.
 */
#include "movie/ContentHash.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace padloom {
namespace {

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ULL;
constexpr std::uint64_t kPrime4 = 0x85EBCA77C2B2AE63ULL;
constexpr std::uint64_t kPrime5 = 0x27D4EB2F165667C5ULL;

// The bytes at `at` as a little-endian value, whatever the machine's order.
template <typename T>
T LoadLe(const std::uint8_t* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  if constexpr (std::endian::native == std::endian::big) {
    T swapped = 0;
    for (std::size_t i = 0; i < sizeof value; ++i) {
      swapped = static_cast<T>((swapped << 8) | ((value >> (8 * i)) & 0xFF));
    }
    value = swapped;
  }
  return value;
}

// Unsigned arithmetic wraps modulo 2^64, which the hash relies on.
std::uint64_t Round(std::uint64_t lane, std::uint64_t input) {
  lane += input * kPrime2;
  lane = std::rotl(lane, 31);
  return lane * kPrime1;
}

std::uint64_t Merge(std::uint64_t hash, std::uint64_t lane) {
  hash ^= Round(0, lane);
  return hash * kPrime1 + kPrime4;
}

}  // namespace

// Takes the completed tail; the bulk loop in Add repeats this same step on local lanes, so the two
// must change together.
void ContentHash::Stripe(const std::uint8_t* bytes) {
  for (std::size_t lane = 0; lane < m_lanes.size(); ++lane) {
    m_lanes[lane] = Round(m_lanes[lane], LoadLe<std::uint64_t>(bytes + 8 * lane));
  }
}

void ContentHash::Add(std::span<const std::uint8_t> bytes) {
  // An empty span may have no storage at all, and memcpy must not be given its null pointer.
  if (bytes.empty()) {
    return;
  }
  m_size += bytes.size();
  const std::uint8_t* at = bytes.data();
  std::size_t left = bytes.size();
  if (m_tail_size > 0) {
    // With 20 bytes held and 50 arriving, 12 complete the stripe; of the other 38, the loop below
    // takes 32 and 6 become the new tail.
    const std::size_t taken = std::min(left, kStripe - m_tail_size);
    std::memcpy(m_tail.data() + m_tail_size, at, taken);
    m_tail_size += taken;
    at += taken;
    left -= taken;
    if (m_tail_size < kStripe) {
      return;
    }
    Stripe(m_tail.data());
    m_tail_size = 0;
  }
  // The lanes stay in registers over the bulk: stored through `this` after each stripe, they
  // would be reloaded, as the bytes read may alias them.
  std::uint64_t lane0 = m_lanes[0];
  std::uint64_t lane1 = m_lanes[1];
  std::uint64_t lane2 = m_lanes[2];
  std::uint64_t lane3 = m_lanes[3];
  for (; left >= kStripe; at += kStripe, left -= kStripe) {
    lane0 = Round(lane0, LoadLe<std::uint64_t>(at));
    lane1 = Round(lane1, LoadLe<std::uint64_t>(at + 8));
    lane2 = Round(lane2, LoadLe<std::uint64_t>(at + 16));
    lane3 = Round(lane3, LoadLe<std::uint64_t>(at + 24));
  }
  m_lanes = {lane0, lane1, lane2, lane3};
  // The tail is empty by now, either from the start or because its stripe was just mixed in, so
  // the remainder goes to its front.
  if (left > 0) {
    std::memcpy(m_tail.data(), at, left);
    m_tail_size = left;
  }
}

std::uint64_t ContentHash::Value() const {
  std::uint64_t hash = 0;
  // With less than a stripe in total no input has reached the lanes, so they are left out and the
  // hash starts from a constant.
  if (m_size >= kStripe) {
    hash = std::rotl(m_lanes[0], 1) + std::rotl(m_lanes[1], 7) + std::rotl(m_lanes[2], 12) +
           std::rotl(m_lanes[3], 18);
    for (const std::uint64_t lane : m_lanes) {
      hash = Merge(hash, lane);
    }
  } else {
    hash = kPrime5;
  }
  hash += m_size;
  const std::uint8_t* at = m_tail.data();
  std::size_t left = m_tail_size;
  // The tail is taken in shrinking steps: 15 bytes go as one group of 8, one of 4 and three single
  // bytes.
  for (; left >= 8; at += 8, left -= 8) {
    hash ^= Round(0, LoadLe<std::uint64_t>(at));
    hash = std::rotl(hash, 27) * kPrime1 + kPrime4;
  }
  if (left >= 4) {
    hash ^= std::uint64_t{LoadLe<std::uint32_t>(at)} * kPrime1;
    hash = std::rotl(hash, 23) * kPrime2 + kPrime3;
    at += 4;
    left -= 4;
  }
  for (; left > 0; ++at, --left) {
    hash ^= std::uint64_t{*at} * kPrime5;
    hash = std::rotl(hash, 11) * kPrime1;
  }
  // Multiplication carries changes only upward, so these shifts bring the high bits back down to
  // the low ones.
  hash ^= hash >> 33;
  hash *= kPrime2;
  hash ^= hash >> 29;
  hash *= kPrime3;
  hash ^= hash >> 32;
  return hash;
}

}  // namespace padloom
