// The summary of the goals: which goals it prints, with which figures, and how many it counts as
// missed (padloom_bench's exit status), from runs as the benchmark library reports them.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchRatios.h"

namespace padloom::bench {
namespace {

using BenchRun = benchmark::BenchmarkReporter::Run;

// One repetition of benchmark `name` that took `seconds`, with `counters`.
BenchRun RunOf(const std::string& name, double seconds,
               const std::map<std::string, double>& counters) {
  BenchRun run;
  run.run_name.function_name = name;
  run.run_type = BenchRun::RT_Iteration;
  run.iterations = 1;
  run.time_unit = benchmark::kSecond;
  run.real_accumulated_time = seconds;
  for (const auto& [counter, value] : counters) {
    run.counters[counter] = benchmark::Counter(value);
  }
  return run;
}

// A repetition of a case timed beside its baseline by RunBeside.
BenchRun Beside(const std::string& name, double seconds, double baseline) {
  return RunOf(name, seconds, {{"baseline", baseline}, {"ratio", seconds / baseline}});
}

BenchRun Failed(const std::string& name, const std::string& error) {
  BenchRun run = RunOf(name, 0, {});
  run.error_occurred = true;
  run.error_message = error;
  return run;
}

const Goal kInsert{"Insert", "BM_Insert", "rewrite", {}, 1.3};
const Goal kPeak{"Peak", "BM_Peak/large", "BM_Peak/small", "peak", 1.05};
constexpr double kMiB = 1024.0 * 1024.0;

struct SummaryCase {
  const char* name;
  std::vector<BenchRun> runs;
  std::vector<Goal> goals;
  int missed;                       // what PrintSummary returns
  std::vector<std::string> shown;   // in the summary, each
  std::vector<std::string> hidden;  // nowhere in it
};

void PrintTo(const SummaryCase& summary, std::ostream* out) {
  *out << summary.name;
}

const SummaryCase kCases[] = {
    {"MetGoalShowsBothMedians",
     {Beside("BM_Insert", 1.0, 1.0), Beside("BM_Insert", 1.2, 1.0), Beside("BM_Insert", 1.1, 0.9)},
     {kInsert},
     0,
     {"1.100 s / 1.000 s", "ratio  1.100", "goal <= 1.30  met", "beside rewrite, 3 runs",
      "every goal met"},
     {"MISSED"}},
    // The ratios of the repetitions are 0.33, 2 and 1.5, whose median (1.5) would miss: the goal
    // is the ratio of the medians, 2 s over 2 s.
    {"RatioIsOfTheMedians",
     {Beside("BM_Insert", 1.0, 3.0), Beside("BM_Insert", 2.0, 1.0), Beside("BM_Insert", 3.0, 2.0)},
     {kInsert},
     0,
     {"2.000 s / 2.000 s", "ratio  1.000", "met"},
     {"MISSED"}},
    {"MissedGoalIsCounted",
     {Beside("BM_Insert", 2.0, 1.0), Beside("BM_Insert", 2.0, 1.0)},
     {kInsert},
     1,
     {"ratio  2.000", "goal <= 1.30  MISSED", "1 of 1 goals missed"},
     {"every goal met"}},
    // A failure in any repetition fails the goal, whatever the others measured.
    {"FailedRepetitionFailsTheGoal",
     {Beside("BM_Insert", 1.0, 1.0), Failed("BM_Insert", "nothing to undo"),
      Beside("BM_Insert", 1.0, 1.0)},
     {kInsert},
     1,
     {"Insert", "ERROR: nothing to undo  (BM_Insert)", "1 of 1 goals missed"},
     {"met"}},
    {"GoalNotSelectedIsLeftOut",
     {Beside("BM_Other", 5.0, 1.0)},
     {kInsert},
     0,
     {},
     {"Insert", "Goals"}},
    {"CounterGoalComparesTwoBenchmarks",
     {RunOf("BM_Peak/large", 1.0, {{"peak", 4 * kMiB}}),
      RunOf("BM_Peak/small", 9.0, {{"peak", 4 * kMiB}})},
     {kPeak},
     0,
     {"4.00 MiB / 4.00 MiB", "ratio  1.000", "met"},
     {"MISSED"}},
    {"CounterGoalHalfRunIsNotMeasured",
     {RunOf("BM_Peak/large", 1.0, {{"peak", 4 * kMiB}})},
     {kPeak},
     1,
     {"NOT MEASURED: BM_Peak/small did not run"},
     {"met"}},
    {"CounterGoalWithFailedSideFails",
     {RunOf("BM_Peak/large", 1.0, {{"peak", 4 * kMiB}}), Failed("BM_Peak/small", "no child")},
     {kPeak},
     1,
     {"ERROR: no child  (BM_Peak/small)"},
     {"met"}},
    // Each goal is judged on its own; the count is of those missed.
    {"EachGoalOnItsOwn",
     {Beside("BM_Insert", 1.0, 1.0), RunOf("BM_Peak/large", 1.0, {{"peak", 8 * kMiB}}),
      RunOf("BM_Peak/small", 1.0, {{"peak", 4 * kMiB}})},
     {kInsert, kPeak},
     1,
     {"goal <= 1.30  met", "ratio  2.000  goal <= 1.05  MISSED", "1 of 2 goals missed"},
     {}},
};

class SummaryTest : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(SummaryTest, PrintsAndCounts) {
  const SummaryCase& summary = GetParam();
  RunRecord record;
  for (const BenchRun& run : summary.runs) {
    record.Add(run);
  }
  std::ostringstream out;
  EXPECT_EQ(record.PrintSummary(summary.goals, out), summary.missed)
      << "the exit status of padloom_bench follows this count\n"
      << out.str();
  for (const std::string& text : summary.shown) {
    EXPECT_NE(out.str().find(text), std::string::npos) << "missing \"" << text << "\" in\n"
                                                       << out.str();
  }
  for (const std::string& text : summary.hidden) {
    EXPECT_EQ(out.str().find(text), std::string::npos) << "unexpected \"" << text << "\" in\n"
                                                       << out.str();
  }
}

INSTANTIATE_TEST_SUITE_P(Goals, SummaryTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SummaryCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace padloom::bench
