// Speed targets as ratios: our code against a baseline, measured in turns in one run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace tarnel::bench {

using Body = std::function<void(benchmark::State&)>;

// A body that sets this counter is judged by it, as an amount of memory, and not by its time.
inline constexpr const char* kBytes = "bytes";

struct Ratio {
  std::string title;  // At most 64 characters.
  double target;      // `ours` may cost at most this many times `baseline`.
  Body ours;
  Body baseline;
};

// Measures the ratios and prints a row for each: the medians of the elapsed time per iteration,
// their ratio and the target. Returns the exit code for main(): 1 when a body called SkipWithError.
// A missed target is printed as such and is no failure.
int MeasureRatios(const std::vector<Ratio>& ratios);

}  // namespace tarnel::bench
