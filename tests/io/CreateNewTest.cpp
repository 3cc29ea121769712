// CreateNew on real files, on every backend: a new name is created, a taken one is refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "io/ChannelBackends.h"
#include "io/FileChannels.h"
#include "io/FileError.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using padloom::io::kFileAlreadyExists;
using padloom::io::kNoError;
using padloom::testing::Bytes;
using padloom::testing::ReadFileBytes;

// The base class depends on Backend, so the tests reach its folder and channels through `this->`;
// a bare `m_dir` would not be looked up there.
template <typename Backend>
class CreateNewTest : public padloom::testing::ChannelTest<Backend> {};
TYPED_TEST_SUITE(CreateNewTest, padloom::testing::ChannelBackends,
                 padloom::testing::ChannelBackendNames);

TYPED_TEST(CreateNewTest, ANewNameIsCreatedEmptyForWriting) {
  const std::string path = this->m_dir.File("new.bin");
  ASSERT_EQ(this->m_channels.CreateNew(1, path), kNoError);
  // The channel must be open for writing, not just created. 0x2211 goes out low byte first, as
  // 0x11 and 0x22, and the exact comparison after the close also rules out any byte before or
  // after them.
  ASSERT_EQ(this->m_channels.Write16(1, 1, 0x2211), kNoError);
  ASSERT_EQ(this->m_channels.Close(1), kNoError);
  EXPECT_EQ(ReadFileBytes(path), (Bytes{0x11, 0x22}));
}

// What holds the name, and how to see afterwards that it is as it was.
struct Taker {
  // `take` runs on a free path before CreateNew, and `expect_untouched` on the same path after the
  // refusal.
  const char* what;
  std::function<void(const std::string& path)> take;
  std::function<void(const std::string& path)> expect_untouched;
};

TYPED_TEST(CreateNewTest, ATakenNameGives58AndLeavesWhatHoldsItAlone) {
  const Bytes kept = {0x53, 0x4D, 0x56, 0x1A, 0x01, 0x00, 0x00, 0x00};
  const std::string elsewhere = this->m_dir.File("nowhere.bin");
  const Taker takers[] = {
      {"a file", [&](const std::string& path) { padloom::testing::WriteFileBytes(path, kept); },
       [&](const std::string& path) {
         EXPECT_EQ(ReadFileBytes(path), kept) << "neither cut nor written";
       }},
      {"an empty file", [](const std::string& path) { padloom::testing::WriteFileBytes(path, {}); },
       [](const std::string& path) {
         // The assertion leaves only this lambda, which is enough to keep file_size from throwing
         // when the path is gone; the loop below goes on to the next taker.
         ASSERT_TRUE(fs::is_regular_file(path));
         EXPECT_EQ(fs::file_size(path), 0u);
       }},
      {"a folder",
       [](const std::string& path) {
         fs::create_directory(path);
         padloom::testing::WriteFileBytes((fs::path(path) / "inside.bin").string(), {0x07});
       },
       [](const std::string& path) {
         // The whole set of names is compared, so a file added to the folder shows as well as one
         // lost from it.
         EXPECT_EQ(padloom::testing::NamesIn(path), std::set<std::string>{"inside.bin"});
         EXPECT_EQ(ReadFileBytes((fs::path(path) / "inside.bin").string()), Bytes{0x07});
       }},
      // A link to nothing takes the name too: a file made through it would appear elsewhere.
      {"a link to a missing file",
       [&](const std::string& path) { fs::create_symlink(elsewhere, path); },
       [&](const std::string& path) {
         // is_symlink looks at the link itself, without following it, so a link replaced by a
         // regular file fails here.
         EXPECT_TRUE(fs::is_symlink(path));
         EXPECT_FALSE(fs::exists(elsewhere)) << "nothing was created where the link points";
       }},
  };
  int index = 0;
  for (const Taker& taker : takers) {
    SCOPED_TRACE(taker.what);
    // Each taker gets a name of its own, taken0 to taken3, because the names before it stay taken.
    const std::string path = this->m_dir.File("taken" + std::to_string(index++));
    taker.take(path);
    EXPECT_EQ(this->m_channels.CreateNew(1, path), kFileAlreadyExists);
    // A refusal must leave the channel free: the next round uses channel 1 again without a Close.
    EXPECT_FALSE(this->m_channels.IsOpen(1));
    taker.expect_untouched(path);
  }
}

}  // namespace
