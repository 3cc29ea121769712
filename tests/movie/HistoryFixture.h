#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MovieFixture.h"
#include "movie/MovieHistory.h"

namespace padloom::testing {

// The movie fixture with the history attached to its writer, as the main window has it.
class HistoryFixture : public MovieFixture {
 protected:
  // Replaces the history by an empty one that keeps at most `bound` bytes.
  void UseBound(std::size_t bound) {
    history.reset();
    history = std::make_unique<MovieHistory>(commands, frames, prompts, bound);
  }
  // Writes and opens `builder`'s movie, answering Yes to the option question when it comes.
  void OpenWithYes(const SmvBuilder& builder) {
    built = builder;
    expected = builder.Build();
    path = Write(expected);
    Open(path, true, true);
    ASSERT_TRUE(movie.open());
  }
  // Inserts the grid into `duration` frames from `start`; the Insert must ask nothing.
  void Insert(const std::string& start, const std::string& duration) {
    Range(start, duration);
    ASSERT_EQ(insertion.ClickInsert(), FocusTarget::kNone);
  }
  // The frame fields hold a range from `start` of `duration` frames, ending at `end`.
  void ExpectFields(const std::string& start, const std::string& duration, const std::string& end) {
    EXPECT_EQ(frames.start(), start);
    EXPECT_EQ(frames.duration(), duration);
    EXPECT_EQ(frames.end(), end);
  }
  Bytes File() const { return ReadFileBytes(path); }

  std::unique_ptr<MovieHistory> history =
      std::make_unique<MovieHistory>(commands, frames, prompts);
};

}  // namespace padloom::testing
