// The hash that stamps a whole movie: the same bytes however they are fed, and another value
// for bytes that differ anywhere.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "movie/ContentHash.h"

namespace padloom {
namespace {

std::vector<std::uint8_t> Bytes(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t at = 0; at < size; ++at) {
    bytes[at] = static_cast<std::uint8_t>(at * 131 + 7);
  }
  return bytes;
}

std::uint64_t HashOf(std::span<const std::uint8_t> bytes) {
  ContentHash hash;
  hash.Add(bytes);
  return hash.Value();
}

TEST(ContentHash, TheSameBytesGiveTheSameValueHoweverTheyAreSplit) {
  const std::vector<std::uint8_t> bytes = Bytes(1000);
  const std::uint64_t whole = HashOf(bytes);
  // Pieces that end inside, at and across the 32-byte stripes.
  for (const std::size_t piece : {1u, 3u, 31u, 32u, 33u, 64u, 999u}) {
    SCOPED_TRACE(piece);
    ContentHash hash;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
      hash.Add(std::span(bytes).subspan(at, std::min(piece, bytes.size() - at)));
    }
    EXPECT_EQ(hash.Value(), whole);
    EXPECT_EQ(hash.size(), bytes.size());
  }
}

// An edit that deletes frames hashes its new bytes, none, after a header that ends inside a
// stripe: an empty span (of no storage) must add nothing, and touch no memory.
TEST(ContentHash, AnEmptySpanAddsNothingInsideAStripe) {
  const std::vector<std::uint8_t> bytes = Bytes(45);
  const std::vector<std::uint8_t> none;
  ContentHash hash;
  hash.Add(std::span(bytes).first(13));
  hash.Add(none);
  hash.Add(std::span<const std::uint8_t>());
  hash.Add(std::span(bytes).subspan(13));
  hash.Add(none);
  EXPECT_EQ(hash.Value(), HashOf(bytes));
  EXPECT_EQ(hash.size(), bytes.size());
}

TEST(ContentHash, EveryChangedByteAndEveryLengthGivesAnotherValue) {
  std::vector<std::uint8_t> bytes = Bytes(200);
  const std::uint64_t whole = HashOf(bytes);
  std::set<std::uint64_t> seen{whole};
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    bytes[at] ^= 0x01;
    EXPECT_TRUE(seen.insert(HashOf(bytes)).second) << "a bit changed at " << at;
    bytes[at] ^= 0x01;
  }
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    EXPECT_TRUE(seen.insert(HashOf(std::span(bytes).first(size))).second)
        << "the first " << size << " bytes";
  }
  const std::vector<std::uint8_t> zeros(64, 0);
  EXPECT_NE(HashOf(std::span(zeros).first(32)), HashOf(zeros)) << "zeros of two lengths";
}

}  // namespace
}  // namespace padloom
