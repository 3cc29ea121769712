/*
 * Times a step against a baseline in alternating order, collects the figures of each repetition
 * and judges the registered goals by their medians. RunBeside leaves the baseline's mean time in a
 * counter of the run; RatioReporter passes finished runs to RunRecord, whose PrintSummary looks
 * them up by benchmark name. A goal must therefore be registered under exactly the name KeyOf
 * builds. The goals, the step run between repetitions and the turn of each case live in
 * function-local statics shared by the whole process.
 */
#include "BenchRatios.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

namespace padloom::bench {
namespace {

// Built on first use, so goals can be registered from static initialisers in other source files,
// whatever order those run in.
std::vector<Goal>& Goals() {
  static std::vector<Goal> goals;
  return goals;
}

// Whether the next iteration of each case times its measured step first, kept from one
// repetition of the case to the next.
std::map<std::string, bool>& MeasuredFirst() {
  static std::map<std::string, bool> first;
  return first;
}

// The name of a benchmark without what the run adds to it (repetitions, iterations, manual time).
std::string KeyOf(const benchmark::BenchmarkReporter::Run& run) {
  // Function "Insert" with argument 216000 gives "Insert/216000". All repetitions of a case share
  // this key and so gather in one record.
  const benchmark::BenchmarkName& name = run.run_name;
  return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
}

// Takes its own copy to sort. The values 4, 1, 3 give 3, and 4, 1, 3, 2 give 2.5; an empty list
// gives 0, which PrintSummary then treats as a missed goal.
double Median(std::vector<double> values) {
  if (values.empty()) {
    return 0;
  }
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string Seconds(double value) {
  char text[32];
  if (value >= 1.0) {
    std::snprintf(text, sizeof text, "%.3f s", value);
  } else if (value >= 1e-3) {
    std::snprintf(text, sizeof text, "%.3f ms", value * 1e3);
  } else {
    std::snprintf(text, sizeof text, "%.2f us", value * 1e6);
  }
  return text;
}

std::string Mebibytes(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f MiB", value / (1024.0 * 1024.0));
  return text;
}

using Clock = std::chrono::steady_clock;

// Empty until SetBetweenRepetitions is called; RunBeside then skips it.
Step& BetweenRepetitions() {
  static Step step;
  return step;
}

}  // namespace

void RunBeside(benchmark::State& state, const std::string& name, const Sides& sides) {
  double measured_seconds = 0;
  double baseline_seconds = 0;
  // Only `step` is inside the clock; the preparation runs before it and may be empty. When the
  // preparation fails, the step is not run at all.
  const auto timed = [](const Step& prepare, const Step& step, double* seconds) {
    if (prepare && !prepare()) {
      return false;
    }
    const Clock::time_point start = Clock::now();
    const bool ok = step();
    *seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return ok;
  };
  if (const Step& settle = BetweenRepetitions(); settle && !settle()) {
    state.SkipWithError("what the case before left could not be settled");
    return;
  }
  // try_emplace inserts only on the first call for this name, which is also how the first run is
  // recognised.
  const auto [turn, first_run] = MeasuredFirst().try_emplace(name, true);
  bool& measured_first = turn->second;
  // The first run of a case does both steps once untimed: what only a first run meets (a copy's
  // name created, a mapping's first faults, the page cache filled) is no part of either's time.
  if (first_run) {
    double ignored = 0;
    if (!timed(sides.before_measured, sides.measured, &ignored) ||
        !timed(sides.before_baseline, sides.baseline, &ignored)) {
      state.SkipWithError(sides.failure ? sides.failure().c_str() : "a step failed");
      return;
    }
  }
  for (auto _ : state) {
    double a = 0;
    double b = 0;
    const bool ok = measured_first ? timed(sides.before_measured, sides.measured, &a) &&
                                         timed(sides.before_baseline, sides.baseline, &b)
                                   : timed(sides.before_baseline, sides.baseline, &b) &&
                                         timed(sides.before_measured, sides.measured, &a);
    // measured_first refers into the static map, so the turn carries over: after a repetition of
    // three iterations that began with the measured step, the next one begins with the baseline.
    measured_first = !measured_first;
    if (!ok) {
      state.SkipWithError(sides.failure ? sides.failure().c_str() : "a step failed");
      return;
    }
    // Only the measured step becomes the benchmark's own time, which the library uses when the
    // case is registered with manual time.
    state.SetIterationTime(a);
    measured_seconds += a;
    baseline_seconds += b;
  }
  // kAvgIterations divides the sum by the iterations, making the counter a mean per iteration like
  // the time it is compared with.
  state.counters["baseline"] =
      benchmark::Counter(baseline_seconds, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = baseline_seconds > 0 ? measured_seconds / baseline_seconds : 0;
}

void SetBetweenRepetitions(Step step) {
  BetweenRepetitions() = std::move(step);
}

// The empty counter name marks a time goal. Its baseline name is only printed, because the
// baseline's time comes from the measured case's own counter.
int AddTimeGoal(std::string goal, std::string name, std::string baseline_name, double at_most) {
  Goals().push_back({std::move(goal), std::move(name), std::move(baseline_name), {}, at_most});
  return static_cast<int>(Goals().size());
}

// Compares one counter between two benchmarks, so both have to run. PrintSummary prints the values
// as mebibytes, so the counter must be in bytes.
int AddCounterGoal(std::string goal, std::string larger, std::string smaller, std::string counter,
                   double at_most) {
  Goals().push_back(
      {std::move(goal), std::move(larger), std::move(smaller), std::move(counter), at_most});
  return static_cast<int>(Goals().size());
}

const std::vector<Goal>& RegisteredGoals() {
  return Goals();
}

void RunRecord::Add(const benchmark::BenchmarkReporter::Run& run) {
  // Aggregates such as the mean are skipped, or they would count as further repetitions in the
  // medians.
  if (run.run_type != benchmark::BenchmarkReporter::Run::RT_Iteration) {
    return;
  }
  Samples& samples = m_runs[KeyOf(run)];
  // One failed repetition marks the whole case as failed, even if others succeed, and the first
  // error message is the one kept.
  if (run.error_occurred) {
    if (!samples.failed) {
      samples.error = run.error_message;
    }
    samples.failed = true;
    return;
  }
  // The adjusted time is per iteration in the run's own unit; dividing by the multiplier gives
  // seconds, so 2.5 ms / 1000 becomes 0.0025.
  samples.seconds.push_back(run.GetAdjustedRealTime() /
                            benchmark::GetTimeUnitMultiplier(run.time_unit));
  for (const auto& [name, counter] : run.counters) {
    samples.counters[name].push_back(counter.value);
  }
}

const RunRecord::Samples* RunRecord::Find(const std::string& name) const {
  const auto it = m_runs.find(name);
  return it == m_runs.end() ? nullptr : &it->second;
}

int RunRecord::PrintSummary(const std::vector<Goal>& goals, std::ostream& out) const {
  int missed = 0;
  int shown = 0;
  const auto counter = [](const Samples& samples, const std::string& name) {
    const auto it = samples.counters.find(name);
    return it == samples.counters.end() ? std::vector<double>{} : it->second;
  };
  for (const Goal& goal : goals) {
    const Samples* measured = Find(goal.measured);
    // A time goal needs one case only, so both pointers are the same and the check for a case that
    // did not run can fail only for counter goals.
    const Samples* other = goal.counter.empty() ? measured : Find(goal.baseline);
    if (measured == nullptr && other == nullptr) {
      continue;  // not selected in this run
    }
    if (shown++ == 0) {
      out << "\nGoals (the median of each case over the median of its baseline, both measured in"
             " turns in this run)\n";
    }
    char line[512];
    // Failures are looked for before missing cases, so an error is reported even when the other
    // case did not run.
    const Samples* failed = measured != nullptr && measured->failed ? measured
                            : other != nullptr && other->failed     ? other
                                                                    : nullptr;
    if (failed != nullptr) {
      ++missed;
      std::snprintf(line, sizeof line, "  %-64s ERROR: %s  (%s)\n", goal.text.c_str(),
                    failed->error.c_str(),
                    (failed == measured ? goal.measured : goal.baseline).c_str());
      out << line;
      continue;
    }
    if (measured == nullptr || other == nullptr) {
      ++missed;
      std::snprintf(line, sizeof line, "  %-64s NOT MEASURED: %s did not run\n", goal.text.c_str(),
                    (measured == nullptr ? goal.measured : goal.baseline).c_str());
      out << line;
      continue;
    }
    double a = 0;
    double b = 0;
    std::string top;
    std::string bottom;
    if (goal.counter.empty()) {
      // Every repetition timed the case and its baseline in turns; the goal compares the
      // middles of the two series.
      a = Median(measured->seconds);
      b = Median(counter(*measured, "baseline"));
      top = Seconds(a);
      bottom = Seconds(b);
    } else {
      a = Median(counter(*measured, goal.counter));
      b = Median(counter(*other, goal.counter));
      top = Mebibytes(a);
      bottom = Mebibytes(b);
    }
    const double ratio = b > 0 ? a / b : 0;
    // A ratio of 0 means a figure was missing or zero, and it counts as missed. With a limit of
    // 1.25, 1.2 s over 1.0 s is met and 1.3 s is not.
    const bool met = ratio > 0 && ratio <= goal.at_most;
    missed += met ? 0 : 1;
    std::snprintf(line, sizeof line,
                  "  %-64s %11s / %-11s ratio %6.3f  goal <= %.2f  %-6s  (beside %s, %zu run%s)\n",
                  goal.text.c_str(), top.c_str(), bottom.c_str(), ratio, goal.at_most,
                  met ? "met" : "MISSED", goal.baseline.c_str(), measured->seconds.size(),
                  measured->seconds.size() == 1 ? "" : "s");
    out << line;
  }
  // When no goal's cases were selected, nothing is printed and the result is 0, so main reports
  // success.
  if (shown > 0) {
    if (missed == 0) {
      out << "  every goal met\n";
    } else {
      out << "  " << missed << " of " << shown << " goals missed or failed\n";
    }
  }
  return missed;
}

void RatioReporter::ReportRuns(const std::vector<Run>& reports) {
  for (const Run& run : reports) {
    m_record.Add(run);
  }
  // The base class still has to be called, as it prints the usual table of results.
  ConsoleReporter::ReportRuns(reports);
}

}  // namespace padloom::bench
