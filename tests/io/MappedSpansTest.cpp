// Spans of real files mapped through the channels: what a store through them changes, what the
// system maps for them, and that a release leaves nothing of the file mapped.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "io/ChannelBackends.h"
#include "io/FileChannels.h"
#include "io/FileError.h"
#include "support/TempDir.h"

namespace {

using padloom::io::FileChannels;
using padloom::io::kNoError;
using padloom::testing::Bytes;
using padloom::testing::ReadFileBytes;

constexpr std::uint64_t kPiece = std::uint64_t{1} << 21;

// The ranges of the process's address space that map the file at `path`, with the file offset
// each begins at, as /proc/self/maps lists them.
struct MappedRange {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  std::uint64_t offset = 0;
};
std::vector<MappedRange> RangesOf(const std::string& name) {
  // The system lists the file by its path through no symbolic link.
  const std::string path = std::filesystem::canonical(name).string();
  std::vector<MappedRange> ranges;
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (!line.ends_with(path)) {
      continue;
    }
    MappedRange range;
    char dash = 0;
    std::string permissions;
    std::istringstream fields(line);
    fields >> std::hex >> range.start >> dash >> range.end >> permissions >> range.offset;
    ranges.push_back(range);
  }
  return ranges;
}

template <typename Backend>
class MappedSpansTest : public padloom::testing::ChannelTest<Backend> {};
TYPED_TEST_SUITE(MappedSpansTest, padloom::testing::ChannelBackends,
                 padloom::testing::ChannelBackendNames);

// Each span is mapped within whole aligned 2 MiB pieces of the file, at an address aligned as its
// offset, so that the system never makes a cached folio of the file writable in part; the stores
// change exactly the span's bytes, and its release unmaps all of what was mapped.
TYPED_TEST(MappedSpansTest, ASpanIsMappedInWholeAlignedPiecesAndReleasedWhole) {
  const std::uint64_t page = this->m_backend.files().PageSize();
  const std::uint64_t file_size = 2 * kPiece + 3 * page + 17;
  Bytes image(file_size);
  for (std::size_t i = 0; i < image.size(); ++i) {
    image[i] = static_cast<std::uint8_t>(i % 253 + 1);
  }
  const std::string path = this->MakeFile("mapped.bin", image);
  ASSERT_EQ(this->m_channels.Open(1, path), kNoError);
  struct Span {
    const char* what;
    std::uint64_t offset;  // 0-based
    std::size_t size;
  };
  const Span spans[] = {
      {"one byte at the start", 0, 1},
      {"inside the first piece, off its pages", 3 * page + 5, 100},
      {"across the first bound", kPiece - 7, 20},
      {"a whole piece, from a bound", kPiece, kPiece},
      {"to the file's last byte", kPiece + 5, static_cast<std::size_t>(file_size - kPiece - 5)},
  };
  std::uint8_t mark = 0xA0;
  for (const Span& span : spans) {
    SCOPED_TRACE(span.what);
    FileChannels::Mapping mapping;
    ASSERT_EQ(
        this->m_channels.Map(1, static_cast<std::int64_t>(span.offset) + 1, span.size, &mapping),
        kNoError);
    ASSERT_EQ(mapping.bytes().size(), span.size);
    const std::vector<MappedRange> ranges = RangesOf(path);
    ASSERT_EQ(ranges.size(), 1u);
    const MappedRange& range = ranges.front();
    EXPECT_EQ(range.offset % kPiece, 0u);
    EXPECT_EQ(range.start % kPiece, 0u);
    EXPECT_EQ((range.end - range.start) % kPiece, 0u);
    EXPECT_LE(range.offset, span.offset);
    EXPECT_GE(range.offset + (range.end - range.start), span.offset + span.size);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(mapping.bytes().data()) - range.start,
              span.offset - range.offset);
    mapping.bytes().front() = mark;
    mapping.bytes().back() = static_cast<std::uint8_t>(mark + 1);
    image[span.offset] = mark;
    image[span.offset + span.size - 1] = static_cast<std::uint8_t>(mark + 1);
    mark = static_cast<std::uint8_t>(mark + 2);
    ASSERT_EQ(mapping.Release(), kNoError);
    EXPECT_TRUE(RangesOf(path).empty());
    EXPECT_EQ(ReadFileBytes(path), image);
  }
  ASSERT_EQ(this->m_channels.Close(1), kNoError);
}

}  // namespace
