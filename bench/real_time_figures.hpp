#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/runtime/worker_pool.hpp"

namespace cascata::bench {

// Repetitions enough for a median that one busy moment of a shared machine does not move.
inline constexpr int kRepetitions = 9;

// The worker counts a synthesis benchmark is run with: one core, two, and every processor
// this process may use (0).
inline void oneTwoAndAllCores(::benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(1)->Arg(2)->Arg(0)->ArgName("workers");
  benchmark->Repetitions(kRepetitions)->ReportAggregatesOnly(true)->Unit(::benchmark::kMillisecond)->UseRealTime();
}

// One repetition's figures against the length of the sound, from the wall clock: how many
// times faster than real time the work ran and, beside more than one worker, how much faster
// than the median of the one-worker repetitions, which run first.
class RealTimeFigures {
 public:
  explicit RealTimeFigures(double soundSeconds) : soundSeconds_(soundSeconds) {}

  template <typename Work>
  void run(::benchmark::State& state, const rt::WorkerPool& workers, const Work& work) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) work();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                           static_cast<double>(state.iterations());
    state.SetLabel(std::to_string(workers.size()) + " workers");
    state.counters["x_real_time"] = soundSeconds_ / seconds;
    if (workers.size() == 1) {
      oneCoreSeconds_.push_back(seconds);
    } else if (!oneCoreSeconds_.empty()) {
      std::vector<double> sorted = oneCoreSeconds_;
      std::sort(sorted.begin(), sorted.end());
      state.counters["speed_up_over_one_core"] = sorted[sorted.size() / 2] / seconds;
    }
  }

 private:
  double soundSeconds_;
  std::vector<double> oneCoreSeconds_;
};

}  // namespace cascata::bench
