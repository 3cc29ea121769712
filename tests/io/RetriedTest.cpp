// The retry of an interrupted system call, over a call that fails as the system says.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <ostream>
#include <vector>

#include "io/Retried.h"

namespace padloom::io {
namespace {

// What the call returns when it succeeds, and when it is made more often than the system would
// answer: a loop that asks too often gets a result it must not see.
constexpr long kDone = 42;
constexpr long kAskedTooOften = 99;

// One answer of the system: a result, and with -1 the errno of the failure.
struct Answer {
  long result;
  int error = 0;
};
constexpr Answer kInterrupted{-1, EINTR};

// A system call that gives the answers of its script in turn, counting the calls. A success
// leaves errno alone, as the system does.
struct ScriptedCall {
  std::vector<Answer> answers;
  std::size_t calls = 0;

  long operator()() {
    if (calls >= answers.size()) {
      ++calls;
      return kAskedTooOften;
    }
    const Answer answer = answers[calls++];
    if (answer.result < 0) {
      errno = answer.error;
    }
    return answer.result;
  }
};

struct RetryCase {
  const char* name;
  std::vector<Answer> answers;
  long result;
  int error;  // errno after a failure
};

void PrintTo(const RetryCase& row, std::ostream* out) {
  *out << row.name;
}

const RetryCase kRetryCases[] = {
    {"AtOnce", {{kDone}}, kDone, 0},
    {"InterruptedOnce", {kInterrupted, {kDone}}, kDone, 0},
    {"InterruptedThreeTimes", {kInterrupted, kInterrupted, kInterrupted, {kDone}}, kDone, 0},
    // A read at the end gives 0 with errno still EINTR from the interrupted call before it.
    {"InterruptedThenTheEnd", {kInterrupted, {0}}, 0, 0},
    {"AnotherErrorAtOnce", {{-1, EIO}}, -1, EIO},
    {"ADiskFullAtOnce", {{-1, ENOSPC}}, -1, ENOSPC},
    {"InterruptedThenAnotherError", {kInterrupted, kInterrupted, {-1, EAGAIN}}, -1, EAGAIN},
};

class RetriedTest : public ::testing::TestWithParam<RetryCase> {};

TEST_P(RetriedTest, RetriesWhileInterruptedAndNoLonger) {
  const RetryCase& row = GetParam();
  ScriptedCall call{row.answers};
  errno = 0;
  const long result = Retried([&] { return call(); });
  EXPECT_EQ(result, row.result);
  EXPECT_EQ(call.calls, row.answers.size()) << "one call per answer, none after the last";
  if (row.result < 0) {
    EXPECT_EQ(errno, row.error) << "the failure's errno is left for the caller";
  }
}

INSTANTIATE_TEST_SUITE_P(Retried, RetriedTest, ::testing::ValuesIn(kRetryCases),
                         [](const ::testing::TestParamInfo<RetryCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace padloom::io
