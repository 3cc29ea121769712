// The mapping of operating-system errors to file error numbers, and failed write-backs.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <tuple>

#include "io/FileChannels.h"
#include "io/FileError.h"
#include "io/OsFileSystem.h"
#include "support/FaultyFileSystem.h"
#include "support/TempDir.h"

namespace {

using padloom::io::FileChannels;
using padloom::io::OsFileSystem;
using padloom::testing::Bytes;
using padloom::testing::FaultyFileSystem;
using padloom::testing::FsOp;
using padloom::testing::ReadFileBytes;
using padloom::testing::TempDir;
using padloom::testing::WriteFileBytes;
namespace io = padloom::io;

// One row of the table below: the error injected into the system call and the number the channels
// must return for it. Each row is crossed with every Op, so `expected` has to hold for opens,
// reads, writes, flushes and closes alike.
struct ErrnoRow {
  const char* name;
  int os_error;
  bool folder_present;  // false: the file's folder is gone when the operation fails
  int expected;
};

void PrintTo(const ErrnoRow& row, std::ostream* out) {
  *out << row.name;
}

// No errno is as large as this one; it stands for any error the table does not know.
constexpr int kUnknownErrno = 9999;

const ErrnoRow kErrnoRows[] = {
    {"ENOENT", ENOENT, true, io::kFileNotFound},
    {"ENOENT_NoFolder", ENOENT, false, io::kPathNotFound},
    {"ENOTDIR", ENOTDIR, true, io::kPathNotFound},
    {"EACCES", EACCES, true, io::kPathFileAccess},
    {"EISDIR", EISDIR, true, io::kPathFileAccess},
    {"ENOSPC", ENOSPC, true, io::kDiskFull},
    {"EFBIG", EFBIG, true, io::kDiskFull},
    {"EMFILE", EMFILE, true, io::kTooManyFiles},
    {"ENFILE", ENFILE, true, io::kTooManyFiles},
    {"EROFS", EROFS, true, io::kPermissionDenied},
    {"EPERM", EPERM, true, io::kPermissionDenied},
#ifdef _WIN32
    // Windows' sharing violation comes as ETXTBSY: another program's, not a refused permission.
    {"ETXTBSY", ETXTBSY, true, io::kFileInUse},
#else
    {"ETXTBSY", ETXTBSY, true, io::kPermissionDenied},
#endif
    {"EIO", EIO, true, io::kDeviceIo},
    {"EBADF", EBADF, true, io::kBadFileNumber},
    {"EDOM", EDOM, true, io::kDeviceIo},
    {"Unknown", kUnknownErrno, true, io::kDeviceIo},
};

enum class Op { kOpen, kOpenForReading, kRead, kWrite, kFlush, kClose };

// The result ends up in test names too, where GoogleTest takes letters, digits and underscores, so
// a name here needs to keep to those and differ from the others.
const char* OpName(Op op) {
  switch (op) {
    case Op::kOpen:
      return "Open";
    case Op::kOpenForReading:
      return "OpenForReading";
    case Op::kRead:
      return "Read";
    case Op::kWrite:
      return "Write";
    case Op::kFlush:
      return "Flush";
    case Op::kClose:
      return "Close";
  }
  return "";
}

void PrintTo(Op op, std::ostream* out) {
  *out << OpName(op);
}

// Tells which call of the file system must fail for the channel operation `op` to fail. Both opens
// map to the one FsOp::kOpen.
FsOp FaultedOp(Op op) {
  switch (op) {
    case Op::kOpen:
    case Op::kOpenForReading:
      return FsOp::kOpen;
    case Op::kRead:
      return FsOp::kRead;
    case Op::kWrite:
      return FsOp::kWrite;
    case Op::kFlush:
      // A flush is the write-back of what was held, one write of the system.
      return FsOp::kWrite;
    case Op::kClose:
      return FsOp::kClose;
  }
  return FsOp::kAny;
}

class FaultTest : public ::testing::Test {
 protected:
  // The members are built in this order, m_posix before the faulty system over it and that before
  // the channels, and destroyed in reverse, so the channels are gone before the temporary folder
  // is.
  TempDir m_dir;
  OsFileSystem m_posix;
  FaultyFileSystem m_faulty{m_posix};
  FileChannels m_channels{m_faulty};
};

// FaultTest already brings ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would derive from Test a second time.
class ErrnoMappingTest : public ::testing::WithParamInterface<std::tuple<ErrnoRow, Op>>,
                         public FaultTest {};

TEST_P(ErrnoMappingTest, EachOperationReportsTheMappedNumber) {
  const auto& [row, op] = GetParam();
  const std::filesystem::path folder = m_dir.path() / "folder";
  std::filesystem::create_directory(folder);
  const std::string path = (folder / "data.bin").string();
  WriteFileBytes(path, {0x01, 0x02, 0x03, 0x04});

  // Opens are handled apart, because the fault must be armed before the channel is opened, while
  // the other operations need an open channel first.
  if (op == Op::kOpen || op == Op::kOpenForReading) {
    if (!row.folder_present) {
      std::filesystem::remove_all(folder);
    }
    m_faulty.FailNth(FsOp::kOpen, 1, row.os_error);
    const int error =
        op == Op::kOpen ? m_channels.Open(1, path) : m_channels.OpenForReading(1, path);
    EXPECT_EQ(error, row.expected);
    EXPECT_FALSE(m_channels.IsOpen(1)) << "a failed open leaves the channel closed";
    return;
  }

  ASSERT_EQ(m_channels.Open(1, path), io::kNoError);
  // Something held back, so that Flush and Close have a write-back to do.
  ASSERT_EQ(m_channels.Write8(1, 2, 0xEE), io::kNoError);
  if (!row.folder_present) {
    // The folder vanishes while the file is open; the number is chosen by the channel's path.
    std::filesystem::remove_all(folder);
  }
  if (op == Op::kRead) {
    // The block is in memory since the write; a read of the system needs it forgotten.
    ASSERT_EQ(m_channels.Refresh(1), io::kNoError);
  }
  // Armed after the set-up, so that Open, Write8 and Refresh above run without a fault and the
  // next matching call is the one that fails.
  m_faulty.FailNth(FaultedOp(op), 1, row.os_error);
  switch (op) {
    case Op::kRead: {
      const auto read = m_channels.Read16(1, 1);
      EXPECT_EQ(read.error, row.expected);
      EXPECT_EQ(read.value, 0u) << "a failed read gives no value";
      break;
    }
    case Op::kWrite: {
      const std::uint8_t word[] = {0xCD, 0xAB};
      // The error must come from WriteThrough itself and not wait for a later Flush.
      EXPECT_EQ(m_channels.WriteThrough(1, 1, word), row.expected);
      break;
    }
    case Op::kFlush:
      EXPECT_EQ(m_channels.Flush(1), row.expected);
      EXPECT_TRUE(m_channels.IsOpen(1)) << "a failed flush leaves the channel open";
      break;
    // Op::kClose comes here; the two opens returned above. The fault lies on the system's close,
    // not on the write-back before it.
    default:
      EXPECT_EQ(m_channels.Close(1), row.expected);
      EXPECT_FALSE(m_channels.IsOpen(1)) << "a failed close still releases the channel";
      break;
  }
}

// Sixteen rows by six operations give 96 tests, named for example ENOENT_NoFolder_Flush.
INSTANTIATE_TEST_SUITE_P(AllErrnos, ErrnoMappingTest,
                         ::testing::Combine(::testing::ValuesIn(kErrnoRows),
                                            ::testing::Values(Op::kOpen, Op::kOpenForReading,
                                                              Op::kRead, Op::kWrite, Op::kFlush,
                                                              Op::kClose)),
                         [](const ::testing::TestParamInfo<std::tuple<ErrnoRow, Op>>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  OpName(std::get<1>(info.param));
                         });

TEST_F(FaultTest, AFailedFlushIsReportedAndCloseReleasesTheChannelAnyway) {
  const std::string path = m_dir.File("flush.bin");
  ASSERT_EQ(m_channels.Open(1, path), io::kNoError);
  ASSERT_EQ(m_channels.Write16(1, 1, 0x2211), io::kNoError);
  m_faulty.FailNth(FsOp::kWrite, 1, ENOSPC);
  EXPECT_EQ(m_channels.Flush(1), io::kDiskFull);
  // The failed flush does not close the channel, so a fault on the system's close is armed next;
  // Close must both report it and give the channel number back, which the Open below proves.
  m_faulty.FailNth(FsOp::kClose, 1, ENOSPC);
  EXPECT_EQ(m_channels.Close(1), io::kDiskFull) << "a failure of the close is reported";
  EXPECT_FALSE(m_channels.IsOpen(1));
  m_faulty.Heal();
  EXPECT_EQ(m_channels.Open(1, path), io::kNoError) << "channel 1 is free again, not 55";
  EXPECT_EQ(m_channels.Close(1), io::kNoError);
}

// /dev/full takes no byte: every write-back to it fails with ENOSPC, from the real system.
class WriteBackFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The existence check comes first because Open creates a missing file, and must not make a
    // plain one under this name. After a skip the test bodies do not run, so they can count on
    // channel 1 being open.
    if (!std::filesystem::exists(kFull) || m_channels.Open(1, kFull) != io::kNoError) {
      GTEST_SKIP() << kFull << " cannot be opened here";
    }
  }

  static constexpr const char* kFull = "/dev/full";
  OsFileSystem m_posix;
  FileChannels m_channels{m_posix};
};

TEST_F(WriteBackFailureTest, FlushAndCloseReportTheFailedWriteBack) {
  ASSERT_EQ(m_channels.Write8(1, 1, 0x5A), io::kNoError) << "the write is held back";
  EXPECT_EQ(m_channels.Flush(1), io::kDiskFull);
  EXPECT_TRUE(m_channels.IsOpen(1));
  // New bytes are written so that Close has a write-back of its own to fail.
  ASSERT_EQ(m_channels.Write16(1, 1, 0x5A5A), io::kNoError);
  EXPECT_EQ(m_channels.Close(1), io::kDiskFull);
  EXPECT_FALSE(m_channels.IsOpen(1)) << "a failed close still releases the channel";
}

TEST_F(WriteBackFailureTest, TheAccessThatMovesToAnotherBlockReportsTheFailedWriteBack) {
  // Positions count from 1, so the first block holds 1 to kBlockSize, and kBlockSize + 1 is the
  // first byte of the second.
  const std::int64_t next_block = static_cast<std::int64_t>(FileChannels::kBlockSize) + 1;
  ASSERT_EQ(m_channels.Write8(1, 1, 0x5A), io::kNoError);
  // The channel must write the first block back before it can hold the second; that fails, so the
  // error is returned by an access that is itself elsewhere in the file.
  EXPECT_EQ(m_channels.Write8(1, next_block, 0x5B), io::kDiskFull);
  // Accepted without an error: the channel stays usable after the failed write-back, and now holds
  // a byte again for the read below to push out.
  ASSERT_EQ(m_channels.Write8(1, 1, 0x5C), io::kNoError);
  EXPECT_EQ(m_channels.Read8(1, next_block).error, io::kDiskFull);
  EXPECT_EQ(m_channels.Flush(1), io::kNoError) << "the failed bytes were dropped, not kept";
}

}  // namespace
