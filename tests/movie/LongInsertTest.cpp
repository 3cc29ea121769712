#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MovieFixture.h"
#include "grid/ControllerWord.h"
#include "movie/FrameInsertion.h"
#include "movie/MovieWriter.h"

namespace padloom::testing {
namespace {

namespace texts = movie_texts;

// Every write of the movie as the history would hear it.
class ListeningRecorder final : public WriteRecorder {
 public:
  struct Write {
    std::int64_t position;
    Bytes old_bytes;
    Bytes new_bytes;
  };
  void BeginStep(const std::string& name) override { steps.push_back(name); }
  void Recorded(std::int64_t position, std::span<const std::uint8_t> old_bytes,
                std::span<const std::uint8_t> new_bytes) override {
    writes.push_back({position, Bytes(old_bytes.begin(), old_bytes.end()),
                      Bytes(new_bytes.begin(), new_bytes.end())});
  }
  void EndStep() override { ++ended; }
  void Forget() override {}

  std::vector<std::string> steps;
  std::vector<Write> writes;
  int ended = 0;
};

// Writes `bytes` over `image` at 1-based `position`.
void Overwrite(Bytes& image, std::int64_t position, const Bytes& bytes) {
  std::copy(bytes.begin(), bytes.end(), image.begin() + (position - 1));
}

// Five controllers over three chunks of Insert (1 MiB holds 104,857 samples of 10 bytes), with
// resets inside a chunk, on both sides of the first chunk edge of the range and in the last chunk.
constexpr std::int32_t kFrameCount = 220'000;
constexpr std::int64_t kStart = 7;
constexpr std::int64_t kEnd = 219'995;
constexpr std::int64_t kChunkFrames = static_cast<std::int64_t>(kInsertChunkBytes) / 10;
const std::vector<std::int64_t> kResets = {10, kStart + kChunkFrames - 1, kStart + kChunkFrames,
                                           219'990};

using LongInsertTest = MovieFixture;

// Insert over a range of several chunks: the same bytes whether it reads the frames or not, the
// resets overwritten whole, and with a recorder attached every replaced byte told as it was.
TEST_F(LongInsertTest, EveryChunkIsWrittenAndEveryReplacedByteIsTold) {
  struct Row {
    const char* why;
    std::vector<int> unchecked;
    bool recorded;
  };
  const Row rows[] = {
      {"every player, nobody recording", {}, false},
      {"every player, recorded", {}, true},
      {"player 3 unchecked", {3}, false},
      {"players 1 and 5 unchecked, recorded", {1, 5}, true},
  };
  SmvBuilder builder = SmvBuilder().Mask(0x1F).FrameCount(kFrameCount);
  for (const std::int64_t frame : kResets) {
    builder.Reset(frame);
  }
  const Bytes original = builder.Build();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    built = builder;
    expected = original;
    path = Write(original);
    Open(path);
    ASSERT_TRUE(movie.open());
    ListeningRecorder recorder;
    if (row.recorded) {
      movie.writer().SetRecorder(&recorder);
    }
    grid.Reset();
    for (int player = 1; player <= 5; ++player) {
      grid.SetChecked(player, std::find(row.unchecked.begin(), row.unchecked.end(), player) ==
                                  row.unchecked.end());
      Draw(player, {player, 6 + player, 15});
    }
    for (int player = 1; player <= 5; ++player) {
      const int slot = player - 1;
      if (grid.IsChecked(player)) {
        ExpectWords(kStart, kEnd, slot, ControllerWordOf(grid, player));
        continue;
      }
      for (const std::int64_t frame : kResets) {
        ExpectWords(frame, frame, slot, 0);
      }
    }
    Range(std::to_string(kStart), std::to_string(kEnd - kStart + 1));
    prompts.ExpectAsk(texts::kOverwriteResetTitle, texts::OverwriteResetText(4, 10), true);
    insertion.ClickInsert();
    EXPECT_TRUE(FileAsExpected());
    EXPECT_EQ(frames.start(), std::to_string(kEnd + 1));

    if (row.recorded) {
      EXPECT_EQ(recorder.steps, std::vector<std::string>{"Insert frames 7-219995"});
      EXPECT_EQ(recorder.ended, 1);
      EXPECT_EQ(recorder.writes.size(), 3u) << "one write per chunk";
      Bytes forward = original;
      for (const auto& write : recorder.writes) {
        ASSERT_EQ(write.old_bytes.size(), write.new_bytes.size());
        EXPECT_TRUE(std::equal(write.old_bytes.begin(), write.old_bytes.end(),
                               original.begin() + (write.position - 1)))
            << "the old bytes at " << write.position << " are the file's before Insert";
        Overwrite(forward, write.position, write.new_bytes);
      }
      EXPECT_TRUE(SameImage(expected, forward)) << "the new bytes told are those written";
      Bytes back = ReadFileBytes(path);
      for (auto it = recorder.writes.rbegin(); it != recorder.writes.rend(); ++it) {
        Overwrite(back, it->position, it->old_bytes);
      }
      EXPECT_TRUE(SameImage(original, back)) << "undoing the writes gives the movie back";
      movie.writer().SetRecorder(nullptr);
    }
    commands.ClickOpen(chooser);
  }
}

}  // namespace
}  // namespace padloom::testing
