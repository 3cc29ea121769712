// The block a channel holds in memory: what a write-back sends to the system after writes that
// overlap, and what a read sees of a write that has not been written back yet.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "io/FileChannels.h"
#include "io/FileError.h"
#include "io/OsFileSystem.h"
#include "support/FaultyFileSystem.h"
#include "support/TempDir.h"

namespace padloom::testing {
namespace {

// A write of `size` bytes at 0-based `offset` of the file.
struct Span {
  std::size_t offset;
  std::size_t size;
};

// The file's bytes before the writes: never 0 and never a written byte (those are 0x80 and up).
Bytes Original(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<std::uint8_t>(i % 113 + 1);
  }
  return bytes;
}

// The bytes of the `index`th write: its own, so that whose byte reached the file shows.
Bytes WrittenBytes(std::size_t index, std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<std::uint8_t>(0x80 | (index << 4) | (i & 0x0F));
  }
  return bytes;
}

// `file` as the writes leave it, a file that grows with zeros.
Bytes AfterWrites(Bytes file, const std::vector<Span>& writes) {
  for (std::size_t index = 0; index < writes.size(); ++index) {
    const Span& write = writes[index];
    if (file.size() < write.offset + write.size) {
      file.resize(write.offset + write.size, 0);
    }
    const Bytes bytes = WrittenBytes(index, write.size);
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(write.offset));
  }
  return file;
}

// A file in a temporary folder, open on channel 1 over the real files behind the fault injector.
class ChannelCacheTest : public ::testing::Test {
 protected:
  void OpenFile(const Bytes& original) {
    WriteFileBytes(m_path, original);
    ASSERT_EQ(m_channels.Open(1, m_path), io::kNoError);
  }
  void WriteAll(const std::vector<Span>& writes) {
    for (std::size_t index = 0; index < writes.size(); ++index) {
      const Bytes bytes = WrittenBytes(index, writes[index].size);
      ASSERT_EQ(m_channels.WriteSpan(1, static_cast<std::int64_t>(writes[index].offset) + 1, bytes),
                io::kNoError)
          << "write " << index;
    }
  }

  TempDir m_dir;
  io::OsFileSystem m_posix;
  FaultyFileSystem m_files{m_posix};
  io::FileChannels m_channels{m_files};
  const std::string m_path = m_dir.File("cached.bin");
};

struct OverlapCase {
  const char* name;
  std::vector<Span> writes;        // in order, all in the first block
  std::vector<Span> written_back;  // the writes the flush must make, in order
};

void PrintTo(const OverlapCase& row, std::ostream* out) {
  *out << row.name;
}

const OverlapCase kOverlapCases[] = {
    {"InsideInTheMiddle", {{100, 16}, {104, 4}}, {{100, 16}}},
    {"InsideAtTheStart", {{100, 16}, {100, 4}}, {{100, 16}}},
    {"InsideAtTheEnd", {{100, 16}, {112, 4}}, {{100, 16}}},
    {"OneByteAtTheEnd", {{100, 16}, {115, 1}}, {{100, 16}}},
    {"OverTheSameBytes", {{100, 16}, {100, 16}}, {{100, 16}}},
    {"InsideTheLaterOfTwoRuns", {{10, 4}, {100, 16}, {104, 4}}, {{10, 4}, {100, 16}}},
    {"InsideTheEarlierOfTwoRuns", {{100, 16}, {300, 8}, {104, 4}}, {{100, 16}, {300, 8}}},
    {"InsideARunPastTheFilesEnd", {{990, 40}, {1000, 8}}, {{990, 40}}},
    // Runs that touch are one run: the bytes between them are all written anyway.
    {"RightAfterARun", {{100, 16}, {116, 4}}, {{100, 20}}},
    {"RightBeforeARun", {{100, 16}, {96, 4}}, {{96, 20}}},
    {"BridgingTwoRuns", {{100, 4}, {108, 4}, {104, 4}}, {{100, 12}}},
};

class OverlappingWrites : public ChannelCacheTest,
                          public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlappingWrites, AFlushWritesEachRunOnceWithTheLaterBytesOnTop) {
  const OverlapCase& row = GetParam();
  const Bytes original = Original(1000);
  OpenFile(original);
  WriteAll(row.writes);
  const Bytes expected = AfterWrites(original, row.writes);
  m_files.LogWrites();
  ASSERT_EQ(m_channels.Flush(1), io::kNoError);

  std::vector<FaultyFileSystem::LoggedWrite> written_back;
  for (const Span& run : row.written_back) {
    const auto begin = expected.begin() + static_cast<std::ptrdiff_t>(run.offset);
    written_back.push_back(
        {run.offset, Bytes(begin, begin + static_cast<std::ptrdiff_t>(run.size))});
  }
  EXPECT_EQ(m_files.writes(), written_back)
      << "exactly the written bytes go back, each run in one write";
  EXPECT_EQ(ReadFileBytes(m_path), expected) << "after the flush, with the channel open";
  ASSERT_EQ(m_channels.Close(1), io::kNoError);
  EXPECT_EQ(m_files.writes().size(), row.written_back.size()) << "the close had nothing left";
  EXPECT_EQ(ReadFileBytes(m_path), expected);
}

INSTANTIATE_TEST_SUITE_P(Cache, OverlappingWrites, ::testing::ValuesIn(kOverlapCases),
                         [](const ::testing::TestParamInfo<OverlapCase>& info) {
                           return info.param.name;
                         });

struct ReadBackCase {
  const char* name;
  std::size_t file_size;
  bool read_first;  // the block is in memory before the write
  std::vector<Span> writes;
  Span read;  // within the block; the file's bytes there after the writes are expected
};

void PrintTo(const ReadBackCase& row, std::ostream* out) {
  *out << row.name;
}

const ReadBackCase kReadBackCases[] = {
    {"TheWrittenBytes", 1000, false, {{200, 4}}, {200, 4}},
    {"AroundTheWrittenBytes", 1000, false, {{200, 4}}, {196, 12}},
    {"AfterTheBlockWasRead", 1000, true, {{200, 4}}, {196, 12}},
    {"TwoWritesTheLaterOnTop", 1000, true, {{200, 8}, {202, 2}}, {198, 12}},
    {"PastTheFilesEnd", 100, false, {{150, 4}}, {150, 4}},
    {"TheGapBeforeAWritePastTheEnd", 100, true, {{150, 4}}, {96, 58}},
    // The block held the file's first 64 KiB before: none of those bytes show in the gap.
    {"TheGapPastTheEndOfALaterBlock", 65536 + 100, true, {{65536 + 150, 4}}, {65536 + 96, 58}},
};

class ReadAfterWrite : public ChannelCacheTest,
                       public ::testing::WithParamInterface<ReadBackCase> {};

TEST_P(ReadAfterWrite, SeesTheWrittenBytesBeforeAnyFlush) {
  const ReadBackCase& row = GetParam();
  const Bytes original = Original(row.file_size);
  OpenFile(original);
  if (row.read_first) {
    ASSERT_EQ(m_channels.Read8(1, 1).value, original[0]);
  }
  WriteAll(row.writes);
  const Bytes expected = AfterWrites(original, row.writes);

  Bytes read(row.read.size, 0);
  std::size_t done = 0;
  ASSERT_EQ(m_channels.ReadSpan(1, static_cast<std::int64_t>(row.read.offset) + 1, read, &done),
            io::kNoError);
  const auto from = expected.begin() + static_cast<std::ptrdiff_t>(row.read.offset);
  EXPECT_EQ(done, row.read.size);
  EXPECT_EQ(read, Bytes(from, from + static_cast<std::ptrdiff_t>(row.read.size)));
  EXPECT_EQ(m_files.Count(FsOp::kWrite), 0) << "nothing was written back for the read";
  EXPECT_EQ(ReadFileBytes(m_path), original) << "the file still holds its old bytes";

  ASSERT_EQ(m_channels.Close(1), io::kNoError);
  EXPECT_EQ(ReadFileBytes(m_path), expected);
}

INSTANTIATE_TEST_SUITE_P(Cache, ReadAfterWrite, ::testing::ValuesIn(kReadBackCases),
                         [](const ::testing::TestParamInfo<ReadBackCase>& info) {
                           return info.param.name;
                         });

// A file's writeback starts once 8 MiB have been written to it since it last started, through
// writes, copies inside the system and mappings alike, up to the page that the last write ended
// in and not that page; nothing starts below 8 MiB.
TEST_F(ChannelCacheTest, WritebackStartsEveryEightMiBShortOfTheLastPage) {
  OpenFile(Bytes(16, 1));
  constexpr std::uint64_t kEvery = io::FileChannels::kWritebackBytes;
  const std::uint64_t page = m_posix.PageSize();
  std::vector<std::uint64_t> expected;
  std::uint64_t since = 0;
  const auto wrote = [&](std::uint64_t offset, std::uint64_t size) {
    since += size;
    if (since >= kEvery) {
      const std::uint64_t end = offset + size;
      expected.push_back(end - end % page);
      since = 0;
    }
  };
  // 1,000,003 bytes a write, never a whole number of pages: 20 of them start it twice.
  const Bytes piece(1000003, 0x81);
  std::uint64_t at = 0;
  for (int write = 0; write < 20; ++write, at += piece.size()) {
    ASSERT_EQ(m_channels.WriteThrough(1, static_cast<std::int64_t>(at) + 1, piece), io::kNoError);
    wrote(at, piece.size());
    if (write == 6) {
      EXPECT_TRUE(m_files.writebacks().empty()) << "7,000,021 bytes start nothing";
    }
  }
  ASSERT_EQ(expected.size(), 2u);
  EXPECT_EQ(m_files.writebacks(), expected);
  // A mapping counts from the page it begins at, as it is released.
  io::FileChannels::Mapping mapping;
  const std::uint64_t mapped_at = 3 * page + 5;
  ASSERT_EQ(m_channels.Map(1, static_cast<std::int64_t>(mapped_at) + 1, kEvery, &mapping),
            io::kNoError);
  ASSERT_EQ(mapping.Release(), io::kNoError);
  wrote(mapped_at - mapped_at % page, kEvery + mapped_at % page);
  EXPECT_EQ(m_files.writebacks(), expected);
}

}  // namespace
}  // namespace padloom::testing
