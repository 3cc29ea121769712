#pragma once

// The goals of the benchmarks as ratios of a case to its baseline, both measured in the same run of
// this binary, and the summary printed after the run.

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace padloom::bench {

// Times `measured` and `baseline` in turn on every iteration of `state`, the first of the two
// alternating, so that both meet the same load of the machine. The benchmark's (manual) time is
// that of `measured`; its counters are "baseline", the baseline's seconds per iteration, and
// "ratio". A step that returns false ends the run with the error `failure`.
void RunBeside(benchmark::State& state, const std::function<bool()>& measured,
               const std::function<bool()>& baseline, const std::string& failure);

// Adds to the summary the goal that benchmark `name`, run by RunBeside, takes at most `at_most`
// times its baseline, `baseline_name` saying what that is. Returns a value so that a file can
// register its goals at namespace scope.
int AddTimeGoal(std::string goal, std::string name, std::string baseline_name, double at_most);
// Adds the goal that the counter `counter` of benchmark `larger` is at most `at_most` times that
// of `smaller`.
int AddCounterGoal(std::string goal, std::string larger, std::string smaller, std::string counter,
                   double at_most);

// Prints the console report as usual and keeps every run for the summary.
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}
  void ReportRuns(const std::vector<Run>& reports) override;

  // Prints one line per goal whose benchmarks ran: the medians over the repetitions, the ratio and
  // whether the goal was met. Returns how many goals were missed.
  int PrintSummary(std::ostream& out) const;

 private:
  struct Samples {
    std::vector<double> seconds;
    std::map<std::string, std::vector<double>> counters;
  };
  const Samples* Find(const std::string& name) const;
  std::map<std::string, Samples> m_runs;
};

}  // namespace padloom::bench
