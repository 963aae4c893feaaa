/*
 * Runs two bodies against each other and prints one row with their median costs. MeasureRatios
 * hands each ratio to Measure, which registers both bodies with Google Benchmark, runs the pair
 * for several rounds and lets a Collector gather the costs. The benchmark registry is global, so
 * it has to be cleared before the next ratio, or the old bodies would run again.
 */
#include "bench/ratio.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/os/text.h"

namespace tarnel::bench {
namespace {

constexpr int kRounds = 7;
constexpr double kSecondsPerRound = 0.2;

// Keeps the result of every round, by benchmark.
class Collector : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) failure = run.error_message;
      const auto bytes = run.counters.find(kBytes);
      // The last run decides the unit for the whole row, so either both bodies set the counter or
      // neither does.
      isMemory = bytes != run.counters.end();
      // The bare function name leaves out the suffixes for minimum and real time, so Median can
      // ask for "ours".
      costs_[run.run_name.function_name].push_back(
          isMemory ? bytes->second.value
                   : run.real_accumulated_time / static_cast<double>(run.iterations));
    }
  }

  double Median(const std::string& name) {
    std::vector<double>& costs = costs_[name];
    std::sort(costs.begin(), costs.end());
    // Seven sorted costs give index 3, the middle one. The list must not be empty.
    return costs[costs.size() / 2];
  }

  std::string failure;
  bool isMemory = false;

 private:
  std::map<std::string, std::vector<double>> costs_;
};

std::string CostText(double cost, bool isMemory) {
  if (isMemory) return os::Format("%.1f MB", cost / 1e6);
  return cost < 1e-3 ? os::Format("%.1f us", cost * 1e6) : os::Format("%.1f ms", cost * 1e3);
}

void Register(const char* name, const Body& body) {
  // Elapsed rather than CPU time decides how many iterations fill a round, which matters for
  // bodies that wait for a child process or the disk.
  benchmark::RegisterBenchmark(name, body)->UseRealTime()->MinTime(kSecondsPerRound);
}

bool Measure(const Ratio& ratio) {
  // The two take turns, so that whatever else the machine does falls on both.
  Register("ours", ratio.ours);
  Register("baseline", ratio.baseline);
  Collector results;
  for (int round = 0; round < kRounds && results.failure.empty(); ++round) {
    benchmark::RunSpecifiedBenchmarks(&results);
  }
  benchmark::ClearRegisteredBenchmarks();

  if (!results.failure.empty()) {
    std::printf("%-64s FAILED: %s\n", ratio.title.c_str(), results.failure.c_str());
    return false;
  }
  const double ours = results.Median("ours");
  const double baseline = results.Median("baseline");
  std::printf("%-64s %11s %11s %6.2f %7.2f  %s\n", ratio.title.c_str(),
              CostText(ours, results.isMemory).c_str(),
              CostText(baseline, results.isMemory).c_str(), ours / baseline, ratio.target,
              ours / baseline <= ratio.target ? "met" : "MISSED");
  std::fflush(stdout);
  return true;
}

}  // namespace

int MeasureRatios(const std::vector<Ratio>& ratios) {
  int exitCode = 0;
  for (const Ratio& ratio : ratios) {
    if (!Measure(ratio)) exitCode = 1;
  }
  return exitCode;
}

}  // namespace tarnel::bench
