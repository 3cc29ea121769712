#pragma once

// The goals of the benchmarks as ratios of a case to its baseline, both measured in the same run of
// this binary, and the summary printed after the run.

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace padloom::bench {

// One step of a case; true when it did all it must.
using Step = std::function<bool()>;

// What a case times in turns with its baseline.
struct Sides {
  Step measured;
  Step baseline;
  // Run right before the measured step, or the baseline's, outside the time: to put back what an
  // earlier step changed, or to choose bytes that differ from those the file holds. Empty: nothing.
  Step before_measured = {};
  Step before_baseline = {};
  // Why the run failed, asked when a step (or a preparation) returned false.
  std::function<std::string()> failure;
};

// Times `sides.measured` and `sides.baseline` in turn on every iteration of `state`, the first of
// the two alternating, so that both meet the same load of the machine. The order goes on from one
// repetition of the case `name` to the next, so that it alternates also when a repetition runs one
// iteration; before its first repetition both steps run once untimed. The benchmark's (manual)
// time is the measured step's; its counters are "baseline",
// the baseline's seconds per iteration, and "ratio". A step that returns false ends the run with
// the error `sides.failure()`.
void RunBeside(benchmark::State& state, const std::string& name, const Sides& sides);

// A step that RunBeside runs untimed at the start of every repetition of every case, before any
// of its iterations: to settle what the case run before it left (its files' writeback, the blocks
// of a file it let go), which would otherwise fall on whichever side syncs first. Empty: none.
void SetBetweenRepetitions(Step step);

// A goal of the summary.
struct Goal {
  std::string text;
  std::string measured;  // the benchmark
  std::string baseline;  // a benchmark (counter goals) or what the baseline is (time goals)
  std::string counter;   // empty: a time goal of RunBeside
  double at_most = 1.0;
};

// Adds to the summary the goal that benchmark `name`, run by RunBeside, takes at most `at_most`
// times its baseline, `baseline_name` saying what that is. Returns a value so that a file can
// register its goals at namespace scope.
int AddTimeGoal(std::string goal, std::string name, std::string baseline_name, double at_most);
// Adds the goal that the counter `counter` of benchmark `larger` is at most `at_most` times that
// of `smaller`.
int AddCounterGoal(std::string goal, std::string larger, std::string smaller, std::string counter,
                   double at_most);
// Every goal added so far, in the order of adding.
const std::vector<Goal>& RegisteredGoals();

// What the runs of the benchmarks reported, by benchmark name: each repetition's time and
// counters, and the error of a run that failed.
class RunRecord {
 public:
  void Add(const benchmark::BenchmarkReporter::Run& run);

  // Prints one line per goal whose benchmarks ran, with the medians over the repetitions of the
  // case and of its baseline, their ratio, the limit and whether it was met; a goal whose
  // benchmark failed is printed with the error, one whose benchmarks ran only in part as not
  // measured. Returns how many goals were missed, failed or not measured: 0 when every goal that
  // ran was met.
  int PrintSummary(const std::vector<Goal>& goals, std::ostream& out) const;

 private:
  struct Samples {
    std::vector<double> seconds;
    std::map<std::string, std::vector<double>> counters;
    std::string error;  // of the first run that failed
    bool failed = false;
  };
  const Samples* Find(const std::string& name) const;
  std::map<std::string, Samples> m_runs;
};

// Prints the console report as usual and keeps every run for the summary.
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}
  void ReportRuns(const std::vector<Run>& reports) override;

  // The summary of the registered goals (RunRecord::PrintSummary).
  int PrintSummary(std::ostream& out) const {
    return m_record.PrintSummary(RegisteredGoals(), out);
  }

 private:
  RunRecord m_record;
};

}  // namespace padloom::bench
