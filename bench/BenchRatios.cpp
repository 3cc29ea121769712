#include "BenchRatios.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>

namespace padloom::bench {
namespace {

struct Goal {
  std::string text;
  std::string measured;  // the benchmark
  std::string baseline;  // a benchmark (counter goals) or what the baseline is (time goals)
  std::string counter;   // empty: a time goal of RunBeside
  double at_most = 1.0;
};

std::vector<Goal>& Goals() {
  static std::vector<Goal> goals;
  return goals;
}

// The name of a benchmark without what the run adds to it (repetitions, iterations, manual time).
std::string KeyOf(const benchmark::BenchmarkReporter::Run& run) {
  const benchmark::BenchmarkName& name = run.run_name;
  return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
}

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

}  // namespace

void RunBeside(benchmark::State& state, const std::function<bool()>& measured,
               const std::function<bool()>& baseline, const std::string& failure) {
  double measured_seconds = 0;
  double baseline_seconds = 0;
  const auto timed = [](const std::function<bool()>& step, double* seconds) {
    const Clock::time_point start = Clock::now();
    const bool ok = step();
    *seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return ok;
  };
  bool measured_first = true;
  for (auto _ : state) {
    double a = 0;
    double b = 0;
    const bool ok = measured_first ? timed(measured, &a) && timed(baseline, &b)
                                   : timed(baseline, &b) && timed(measured, &a);
    if (!ok) {
      state.SkipWithError(failure.c_str());
      return;
    }
    measured_first = !measured_first;
    state.SetIterationTime(a);
    measured_seconds += a;
    baseline_seconds += b;
  }
  state.counters["baseline"] =
      benchmark::Counter(baseline_seconds, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = baseline_seconds > 0 ? measured_seconds / baseline_seconds : 0;
}

int AddTimeGoal(std::string goal, std::string name, std::string baseline_name, double at_most) {
  Goals().push_back({std::move(goal), std::move(name), std::move(baseline_name), {}, at_most});
  return static_cast<int>(Goals().size());
}

int AddCounterGoal(std::string goal, std::string larger, std::string smaller, std::string counter,
                   double at_most) {
  Goals().push_back(
      {std::move(goal), std::move(larger), std::move(smaller), std::move(counter), at_most});
  return static_cast<int>(Goals().size());
}

void RatioReporter::ReportRuns(const std::vector<Run>& reports) {
  for (const Run& run : reports) {
    if (run.run_type != Run::RT_Iteration || run.error_occurred) {
      continue;
    }
    Samples& samples = m_runs[KeyOf(run)];
    samples.seconds.push_back(run.GetAdjustedRealTime() /
                              benchmark::GetTimeUnitMultiplier(run.time_unit));
    for (const auto& [name, counter] : run.counters) {
      samples.counters[name].push_back(counter.value);
    }
  }
  ConsoleReporter::ReportRuns(reports);
}

const RatioReporter::Samples* RatioReporter::Find(const std::string& name) const {
  const auto it = m_runs.find(name);
  return it == m_runs.end() ? nullptr : &it->second;
}

int RatioReporter::PrintSummary(std::ostream& out) const {
  int missed = 0;
  bool header = false;
  for (const Goal& goal : Goals()) {
    const Samples* measured = Find(goal.measured);
    const Samples* other = goal.counter.empty() ? measured : Find(goal.baseline);
    if (measured == nullptr || other == nullptr) {
      continue;
    }
    const auto counter = [](const Samples& samples, const std::string& name) {
      const auto it = samples.counters.find(name);
      return it == samples.counters.end() ? std::vector<double>{} : it->second;
    };
    std::string top;
    std::string bottom;
    double ratio = 0;
    if (goal.counter.empty()) {
      // The median of the ratios of the repetitions: each was measured in turns with its baseline.
      ratio = Median(counter(*measured, "ratio"));
      top = Seconds(Median(measured->seconds));
      bottom = goal.baseline + " " + Seconds(Median(counter(*measured, "baseline")));
    } else {
      const double a = Median(counter(*measured, goal.counter));
      const double b = Median(counter(*other, goal.counter));
      ratio = b > 0 ? a / b : 0;
      top = Mebibytes(a);
      bottom = Mebibytes(b);
    }
    if (!header) {
      out << "\nGoals (medians over " << measured->seconds.size() << " repetition"
          << (measured->seconds.size() == 1 ? "" : "s") << ")\n";
      header = true;
    }
    const bool met = ratio > 0 && ratio <= goal.at_most;
    missed += met ? 0 : 1;
    char line[320];
    std::snprintf(line, sizeof line, "  %-46s %11s beside %-22s ratio %6.3f  goal <= %.2f  %s\n",
                  goal.text.c_str(), top.c_str(), bottom.c_str(), ratio, goal.at_most,
                  met ? "met" : "MISSED");
    out << line;
  }
  if (header) {
    out << (missed == 0 ? "  every goal met\n" : "  some goals missed\n");
  }
  return missed;
}

}  // namespace padloom::bench
