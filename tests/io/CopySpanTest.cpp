// CopySpan between two channels on real files: inside the system, and by reads and writes where
// the system refuses to copy inside itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ostream>
#include <string>

#include "io/FileChannels.h"
#include "io/FileError.h"
#include "io/OsFileSystem.h"
#include "support/FaultyFileSystem.h"
#include "support/TempDir.h"

namespace padloom::testing {
namespace {

using io::FileChannels;

// Bytes that differ from their neighbours and are never 0, so that a byte copied from the wrong
// place, or a zero written past the source's end, shows. `salt` tells two files apart.
Bytes Patterned(std::size_t size, std::uint8_t salt) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<std::uint8_t>((i * 7 + salt) % 251 + 1);
  }
  return bytes;
}

// A source and a longer target in a temporary folder, open on channels 1 and 2 over the real
// files behind the fault injector.
class CopySpanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFileBytes(m_source_path, m_source);
    WriteFileBytes(m_target_path, m_target);
    ASSERT_EQ(m_channels.OpenForReading(1, m_source_path), io::kNoError);
    ASSERT_EQ(m_channels.Open(2, m_target_path), io::kNoError);
  }
  // The target as it must be after `count` bytes from source offset `from` reached offset `to`.
  Bytes TargetWith(std::size_t from, std::size_t to, std::size_t count) const {
    Bytes expected = m_target;
    if (expected.size() < to + count) {
      expected.resize(to + count);
    }
    std::copy_n(m_source.begin() + static_cast<std::ptrdiff_t>(from), count,
                expected.begin() + static_cast<std::ptrdiff_t>(to));
    return expected;
  }
  void CloseBoth() {
    ASSERT_EQ(m_channels.Close(2), io::kNoError);
    ASSERT_EQ(m_channels.Close(1), io::kNoError);
  }

  TempDir m_dir;
  io::OsFileSystem m_posix;
  FaultyFileSystem m_files{m_posix};
  FileChannels m_channels{m_files};
  // More than one piece of the copy through memory (1 MiB), so that the second piece must start
  // where the first ended.
  const Bytes m_source = Patterned((1 << 20) + 5000, 3);
  const Bytes m_target = Patterned((1 << 20) + 9000, 101);
  const std::string m_source_path = m_dir.File("source.bin");
  const std::string m_target_path = m_dir.File("target.bin");
};

// How the system answers a copy inside itself.
struct CopyCase {
  const char* name;
  int refusal;  // 0: the system copies; else the errno of every CopyAt
};

void PrintTo(const CopyCase& row, std::ostream* out) {
  *out << row.name;
}

const CopyCase kCopyCases[] = {
    {"Inside", 0},
    {"EXDEV", EXDEV},  // the files lie on two file systems
    {"ENOSYS", ENOSYS},
    {"EINVAL", EINVAL},
};

class CopySpanWays : public CopySpanTest, public ::testing::WithParamInterface<CopyCase> {
 protected:
  void SetUp() override {
    CopySpanTest::SetUp();
    if (GetParam().refusal != 0) {
      m_files.FailNth(FsOp::kCopy, 1, GetParam().refusal, true);
    }
  }
};

TEST_P(CopySpanWays, CopiesEveryByteToItsPlace) {
  // Inside both files, at offsets that are not aligned to anything, across the piece boundary.
  constexpr std::size_t kFrom = 17;
  constexpr std::size_t kTo = 4099;
  constexpr std::size_t kCount = (1 << 20) + 3000;
  ASSERT_EQ(m_channels.CopySpan(1, kFrom + 1, 2, kTo + 1, kCount), io::kNoError);
  if (GetParam().refusal != 0) {
    EXPECT_EQ(m_files.Count(FsOp::kCopy), 1) << "a refusal is not asked again";
    EXPECT_GE(m_files.Count(FsOp::kRead), 2) << "the bytes went through memory";
  }
  CloseBoth();
  EXPECT_EQ(ReadFileBytes(m_target_path), TargetWith(kFrom, kTo, kCount));
  EXPECT_EQ(ReadFileBytes(m_source_path), m_source);
}

TEST_P(CopySpanWays, ASourceThatEndsEarlyGives62AndNothingPastItsEnd) {
  // The copy would reach past the target's end; only the bytes the source holds may arrive there.
  constexpr std::size_t kFrom = 1000;
  const std::size_t to = m_target.size() - 2000;
  const std::size_t held = m_source.size() - kFrom;
  EXPECT_EQ(m_channels.CopySpan(1, kFrom + 1, 2, static_cast<std::int64_t>(to) + 1, held + 4000),
            io::kInputPastEnd);
  CloseBoth();
  EXPECT_EQ(ReadFileBytes(m_target_path), TargetWith(kFrom, to, held))
      << "the target ends with the source's last byte";
  EXPECT_EQ(ReadFileBytes(m_source_path), m_source);
}

TEST_P(CopySpanWays, ASourceStartingPastItsEndGives62AndWritesNothing) {
  EXPECT_EQ(m_channels.CopySpan(1, static_cast<std::int64_t>(m_source.size()) + 1, 2, 1, 10),
            io::kInputPastEnd);
  CloseBoth();
  EXPECT_EQ(ReadFileBytes(m_target_path), m_target);
}

INSTANTIATE_TEST_SUITE_P(CopySpan, CopySpanWays, ::testing::ValuesIn(kCopyCases),
                         [](const ::testing::TestParamInfo<CopyCase>& info) {
                           return info.param.name;
                         });

TEST_F(CopySpanTest, AnotherFailureOfTheSystemsCopyIsReportedNotWorkedAround) {
  m_files.FailNth(FsOp::kCopy, 1, EIO, true);
  EXPECT_EQ(m_channels.CopySpan(1, 1, 2, 1, 100), io::kDeviceIo);
  EXPECT_EQ(m_files.Count(FsOp::kWrite), 0) << "nothing went through memory instead";
  CloseBoth();
  EXPECT_EQ(ReadFileBytes(m_target_path), m_target);
}

}  // namespace
}  // namespace padloom::testing
