#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>

#include "io/FileChannels.h"
#include "io/FileError.h"
#include "io/OsFileSystem.h"
#include "support/TempDir.h"

namespace padloom::io {
namespace {

// A name typed in the chooser may be a named pipe; the existence test must not wait for a writer.
TEST(NamedPipe, OpeningForReadingDoesNotWaitForAWriter) {
  testing::TempDir folder;
  const std::string path = folder.File("pipe.smv");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  OsFileSystem files;
  FileChannels channels(files);
  ASSERT_EQ(channels.OpenForReading(1, path), kNoError);
  EXPECT_FALSE(channels.Read32(1, 1).ok()) << "a pipe has no byte positions";
  EXPECT_EQ(channels.Close(1), kNoError);
}

}  // namespace
}  // namespace padloom::io
#endif
