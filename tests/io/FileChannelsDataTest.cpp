// Values read and written through the channels on real files, on every backend.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "io/ChannelBackends.h"
#include "io/FileChannels.h"
#include "io/FileError.h"
#include "io/OsFileSystem.h"
#include "support/TempDir.h"

namespace {

using padloom::io::FileChannels;
using padloom::io::kBadRecordNumber;
using padloom::io::kInputPastEnd;
using padloom::io::kNoError;
using padloom::io::OsFileSystem;
using padloom::testing::Bytes;
using padloom::testing::GetLe;
using padloom::testing::PutLe;
using padloom::testing::ReadFileBytes;
using padloom::testing::ReadWidth;
using padloom::testing::WriteWidth;

// Signed like the positions, so that sums and differences such as `kBlock - 1` stay in one type.
// Block n covers the 0-based offsets from n * kBlock up to, but not including, (n + 1) * kBlock.
constexpr std::int64_t kBlock = static_cast<std::int64_t>(FileChannels::kBlockSize);

// Bytes that are never 0, so that a byte read as "missing" cannot pass for a present one.
Bytes Numbered(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) {
    // The values run from 1 to 251 and then repeat. 65536 is no multiple of 251, so the same place
    // in neighbouring blocks holds different bytes: offset 0 holds 1, offset 65536 holds 26. A
    // read from the wrong block therefore shows.
    bytes[i] = static_cast<std::uint8_t>(i % 251 + 1);
  }
  return bytes;
}

template <typename Backend>
class ChannelDataTest : public padloom::testing::ChannelTest<Backend> {};
TYPED_TEST_SUITE(ChannelDataTest, padloom::testing::ChannelBackends,
                 padloom::testing::ChannelBackendNames);

TYPED_TEST(ChannelDataTest, ReadsLittleEndianValuesAtOneBasedPositions) {
  const std::string path =
      this->MakeFile("values.bin", {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88});
  ASSERT_EQ(this->m_channels.OpenForReading(1, path), kNoError);
  struct Row {
    int width;
    std::int64_t position;
    std::uint32_t value;
  };
  // Position 2 with width 4 covers the bytes 0x22 to 0x55 and gives 0x55443322, so a value need
  // not start at a multiple of its width. The rows {1, 8}, {2, 7} and {4, 5} end exactly on the
  // file's last byte, which must not count as past the end.
  const Row rows[] = {
      {1, 1, 0x11},   {1, 8, 0x88},       {2, 1, 0x2211},     {2, 2, 0x3322},
      {2, 7, 0x8877}, {4, 1, 0x44332211}, {4, 2, 0x55443322}, {4, 5, 0x88776655},
  };
  for (const Row& row : rows) {
    const auto read = ReadWidth(this->m_channels, 1, row.width, row.position);
    EXPECT_EQ(read.error, kNoError) << "width " << row.width << " at " << row.position;
    EXPECT_EQ(read.value, row.value) << "width " << row.width << " at " << row.position
                                     << ": position 1 is the first byte, the low byte first";
  }
}

TYPED_TEST(ChannelDataTest, WritesLittleEndianValuesOfEachWidth) {
  const std::string path = this->m_dir.File("written.bin");
  // Nothing holds this name yet: Open has to create the file, where OpenForReading above was given
  // one that exists.
  ASSERT_EQ(this->m_channels.Open(1, path), kNoError);
  ASSERT_EQ(this->m_channels.Write8(1, 1, 0xA1), kNoError);
  ASSERT_EQ(this->m_channels.Write16(1, 2, 0xB2C3), kNoError);
  ASSERT_EQ(this->m_channels.Write32(1, 4, 0xD4E5F607), kNoError);
  ASSERT_EQ(this->m_channels.Write16(1, 8, 0xFFFE), kNoError);
  EXPECT_EQ(this->m_channels.Read32(1, 4).value, 0xD4E5F607u) << "the channel reads its own write";
  // Position 3 holds 0xB2, the high byte of the Write16 at 2, and position 4 holds 0x07, the low
  // byte of the Write32, which together read as 0x07B2.
  EXPECT_EQ(this->m_channels.Read16(1, 3).value, 0x07B2u) << "a read across two earlier writes";
  ASSERT_EQ(this->m_channels.Close(1), kNoError);
  const Bytes expected = {
      0xA1,                    // Write8 at 1
      0xC3, 0xB2,              // Write16 at 2
      0x07, 0xF6, 0xE5, 0xD4,  // Write32 at 4
      0xFE, 0xFF,              // Write16 at 8
  };
  EXPECT_EQ(ReadFileBytes(path), expected);
}

// The smallest 64-bit value is among the positions because subtracting 1 from it, to get a 0-based
// offset, would overflow; the range has to be checked before that step.
TYPED_TEST(ChannelDataTest, PositionsBelowOneGive63AndTouchNothing) {
  const Bytes original = {1, 2, 3, 4};
  const std::string path = this->MakeFile("four.bin", original);
  ASSERT_EQ(this->m_channels.Open(1, path), kNoError);
  for (const std::int64_t position :
       {std::int64_t{0}, std::int64_t{-1}, std::numeric_limits<std::int64_t>::min()}) {
    for (const int width : {1, 2, 4}) {
      const auto read = ReadWidth(this->m_channels, 1, width, position);
      EXPECT_EQ(read.error, kBadRecordNumber) << "read of width " << width << " at " << position;
      // The value is 0 as well as the error being set, so no byte of the file leaks into a refused
      // read.
      EXPECT_EQ(read.value, 0u);
      EXPECT_EQ(WriteWidth(this->m_channels, 1, width, position, 0xFFFFFFFF), kBadRecordNumber)
          << "write of width " << width << " at " << position;
    }
  }
  // The close writes back whatever the channel still holds, so the comparison after it would also
  // show a refused write that had been kept in memory.
  ASSERT_EQ(this->m_channels.Close(1), kNoError);
  EXPECT_EQ(ReadFileBytes(path), original);
}

TYPED_TEST(ChannelDataTest, ValuesAcrossTheCacheBlockBoundary) {
  // The 16 extra bytes put the end of the file behind the second boundary, so the last row, at
  // offsets 131070 to 131073, and the byte checked after it lie wholly inside the file.
  Bytes expected = Numbered(static_cast<std::size_t>(2 * kBlock + 16));
  const std::string path = this->MakeFile("blocks.bin", expected);
  struct Row {
    int width;
    std::int64_t offset;  // 0-based, so that the boundary offsets read plainly
  };
  const Row rows[] = {
      {2, kBlock - 1},      // one byte on either side of the first boundary
      {4, kBlock - 3},      // three before, one after
      {4, kBlock - 2},      // two and two
      {4, kBlock - 1},      // one before, three after
      {4, 2 * kBlock - 2},  // the second boundary
  };
  std::uint32_t next_value = 0xA5B6C7D8;
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "width " << row.width << " at offset " << row.offset);
    const std::int64_t position = row.offset + 1;
    // Each row opens the file anew, so its first read sees what the earlier rows wrote back, not
    // what a channel still held.
    ASSERT_EQ(this->m_channels.Open(1, path), kNoError);
    const auto before = ReadWidth(this->m_channels, 1, row.width, position);
    EXPECT_EQ(before.error, kNoError);
    EXPECT_EQ(before.value, GetLe(expected, static_cast<std::size_t>(row.offset), row.width))
        << "a value that straddles two blocks is read whole";
    ASSERT_EQ(WriteWidth(this->m_channels, 1, row.width, position, next_value), kNoError);
    // `expected` carries over from row to row: the first four rows overlap around the first
    // boundary, and each must find the bytes the one before it left.
    PutLe(expected, static_cast<std::size_t>(row.offset), next_value, row.width);
    // Each byte apart, so that both halves are checked from whichever block is held.
    for (std::int64_t at = position - 1; at <= position + row.width; ++at) {
      // The loop takes in one byte on either side of the value, to catch a write that is too wide.
      // For width 2 at offset 65535 it reads positions 65535 to 65538, of which the middle two
      // were written.
      EXPECT_EQ(this->m_channels.Read8(1, at).value, expected[static_cast<std::size_t>(at - 1)])
          << "byte at position " << at;
    }
    ASSERT_EQ(this->m_channels.Close(1), kNoError);
    // Unsigned arithmetic wraps at 32 bits, so the product cannot overflow into undefined
    // behaviour. A new value for each row keeps an old write from passing for the new one.
    next_value = next_value * 2654435761u + 1;
  }
  EXPECT_EQ(ReadFileBytes(path), expected) << "only the written bytes changed";
}

TYPED_TEST(ChannelDataTest, WritesThatHopBetweenBlocksAllReachTheFile) {
  const std::string path = this->m_dir.File("hops.bin");
  Bytes expected;
  ASSERT_EQ(this->m_channels.Open(1, path), kNoError);
  // Every write lands in a different block from the one before, in blocks 0, 2 and 1, and within
  // one block the writes are far apart, so a write-back that loses a block or a range shows.
  for (std::uint32_t i = 0; i < 300; ++i) {
    // Writes 0, 1 and 2 go to offsets 0, 131283 and 65958. The largest step, 299 * 211 = 63089,
    // stays below the block size, so no write leaves its block, and writes in the same block lie
    // 633 bytes apart. Block 2 is written before block 1, so block 1 is first a gap and then
    // filled.
    const std::int64_t offset = (i % 3 == 0 ? 0 : i % 3 == 1 ? 2 : 1) * kBlock + i * 211;
    // The number of the write is part of its value, so bytes from another write cannot pass for
    // the right ones.
    ASSERT_EQ(this->m_channels.Write32(1, offset + 1, 0x01000000 + i), kNoError) << "write " << i;
    PutLe(expected, static_cast<std::size_t>(offset), 0x01000000 + i, 4);
  }
  ASSERT_EQ(this->m_channels.Close(1), kNoError);
  EXPECT_EQ(ReadFileBytes(path), expected);
}

TYPED_TEST(ChannelDataTest, AWriteFarBeyondTheEndExtendsTheFileWithZeros) {
  const Bytes original = Numbered(static_cast<std::size_t>(kBlock + 10));  // ends early in block 1
  const std::string path = this->MakeFile("short.bin", original);
  constexpr std::int64_t kFar = 3 * kBlock + 100;  // in block 3, far past the end
  ASSERT_EQ(this->m_channels.Open(1, path), kNoError);
  // Block 0 is held first, so that its bytes are what a careless cache would leave in the gaps.
  ASSERT_EQ(this->m_channels.Read8(1, 1).value, original[0]);
  // kFar is a 1-based position: the two bytes go to offsets kFar - 1 and kFar, low byte 0xEF
  // first.
  ASSERT_EQ(this->m_channels.Write16(1, kFar, 0xBEEF), kNoError);
  ASSERT_EQ(this->m_channels.Write8(1, kFar + 5000, 0x77), kNoError);
  // The three positions lie in different kinds of gap: between the two writes in block 3, behind
  // the old end in block 1, and at the first byte of block 2, which no write touched at all.
  for (const std::int64_t in_gap : {kFar + 200, kBlock + 50, 2 * kBlock + 1}) {
    const auto gap = this->m_channels.Read8(1, in_gap);
    EXPECT_EQ(gap.error, kNoError) << "position " << in_gap << ": the gap is part of the file now";
    EXPECT_EQ(gap.value, 0u) << "position " << in_gap;
  }
  EXPECT_EQ(this->m_channels.Read16(1, kFar).value, 0xBEEFu);
  EXPECT_EQ(this->m_channels.Read8(1, kFar + 5001).error, kInputPastEnd) << "the file ends there";
  ASSERT_EQ(this->m_channels.Close(1), kNoError);

  Bytes expected = original;
  // The last write, at position kFar + 5000, is the file's last byte, so that position is also the
  // new size.
  expected.resize(static_cast<std::size_t>(kFar + 5000), 0);
  PutLe(expected, static_cast<std::size_t>(kFar - 1), 0xBEEF, 2);
  PutLe(expected, static_cast<std::size_t>(kFar + 4999), 0x77, 1);
  EXPECT_EQ(ReadFileBytes(path), expected);
}

TYPED_TEST(ChannelDataTest, AWriteJustPastTheEndInTheSameBlockLeavesZerosBetween) {
  const std::string path = this->MakeFile("near.bin", {1, 2, 3});
  ASSERT_EQ(this->m_channels.Open(1, path), kNoError);
  ASSERT_EQ(this->m_channels.Write8(1, 11, 0x7F), kNoError);
  // Position 4 is the first byte behind the old end, and all four bytes read lie in the gap before
  // position 11. The read succeeds because the end has already moved with the write, though
  // nothing has been flushed.
  const auto gap = this->m_channels.Read32(1, 4);
  EXPECT_EQ(gap.error, kNoError);
  EXPECT_EQ(gap.value, 0u);
  ASSERT_EQ(this->m_channels.Close(1), kNoError);
  EXPECT_EQ(ReadFileBytes(path), (Bytes{1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0x7F}));
}

// A read that runs past the end reports the error and still returns the bytes that exist: with the
// file 1, 2, 3, four bytes from position 2 give 0x00000302. The row at the largest 64-bit position
// checks that adding the width to the offset does not overflow and pass for a place inside the
// file.
TYPED_TEST(ChannelDataTest, ReadsPastTheEndGive62WithTheMissingBytesAsZero) {
  struct Row {
    std::size_t file_size;  // the file holds Numbered(file_size)
    int width;
    std::int64_t position;
    std::uint32_t value;
    int error;
  };
  const Row rows[] = {
      {3, 1, 3, 0x03, kNoError},         // the last byte
      {3, 2, 2, 0x0302, kNoError},       // the last two bytes
      {3, 1, 4, 0, kInputPastEnd},       // just past the end
      {3, 2, 3, 0x0003, kInputPastEnd},  // one present, one missing
      {3, 4, 2, 0x0302, kInputPastEnd},  // two present, two missing
      {3, 4, 1, 0x030201, kInputPastEnd},
      {3, 4, 1000000, 0, kInputPastEnd},  // in a later block
      {3, 2, std::numeric_limits<std::int64_t>::max(), 0, kInputPastEnd},
      {0, 1, 1, 0, kInputPastEnd},  // an empty file
      // A file of exactly one block: bytes 65534 and 65535 (0-based) are 24 and 25, then the end.
      {static_cast<std::size_t>(kBlock), 4, kBlock - 1, 0x1918, kInputPastEnd},
      {static_cast<std::size_t>(kBlock), 2, kBlock - 1, 0x1918, kNoError},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "file of " << row.file_size << ", width " << row.width
                                      << " at " << row.position);
    // Every row writes its file under the same name and uses channel 1 again, so the close at the
    // end of the round has to come before the next one.
    const std::string path = this->MakeFile("past.bin", Numbered(row.file_size));
    ASSERT_EQ(this->m_channels.OpenForReading(1, path), kNoError);
    const auto read = ReadWidth(this->m_channels, 1, row.width, row.position);
    EXPECT_EQ(read.error, row.error);
    EXPECT_EQ(read.value, row.value);
    ASSERT_EQ(this->m_channels.Close(1), kNoError);
  }
}

TYPED_TEST(ChannelDataTest, WrittenDataReachesTheFileAfterFlushAndAfterClose) {
  const std::string path = this->m_dir.File("flushed.bin");
  ASSERT_EQ(this->m_channels.Open(1, path), kNoError);
  // Opened before the data is written, and read only after the flush.
  ASSERT_EQ(this->m_channels.OpenForReading(2, path), kNoError);
  ASSERT_EQ(this->m_channels.Write32(1, 1, 0x04030201), kNoError);
  ASSERT_EQ(this->m_channels.Flush(1), kNoError);
  EXPECT_EQ(ReadFileBytes(path), (Bytes{1, 2, 3, 4})) << "after Flush, with the channel open";
  // This is the first read on channel 2, so it can hold no older bytes of the file.
  const auto second = this->m_channels.Read32(2, 1);
  EXPECT_EQ(second.error, kNoError);
  EXPECT_EQ(second.value, 0x04030201u) << "another channel on the file sees the flushed data";

  // A write after a flush must be written back in its turn, and the close must add it behind the
  // four flushed bytes without changing them.
  ASSERT_EQ(this->m_channels.Write16(1, 5, 0x0605), kNoError);
  ASSERT_EQ(this->m_channels.Close(1), kNoError);
  EXPECT_EQ(ReadFileBytes(path), (Bytes{1, 2, 3, 4, 5, 6})) << "after Close";
}

TYPED_TEST(ChannelDataTest, ChannelsLeftOpenAreWrittenBackWhenTheChannelsEnd) {
  const std::string path = this->m_dir.File("left-open.bin");
  {
    // The fixture's own channels live until the test is over, too late to look at the file
    // afterwards. These end with the block, with no Flush or Close, so only their destructor can
    // write the two bytes back.
    FileChannels channels(this->m_backend.files());
    ASSERT_EQ(channels.Open(9, path), kNoError);
    ASSERT_EQ(channels.Write16(9, 1, 0x2211), kNoError);
  }
  EXPECT_EQ(ReadFileBytes(path), (Bytes{0x11, 0x22}));
}

}  // namespace
