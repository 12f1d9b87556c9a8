// Timing a piece of the program against its anchor: a tight loop of the same work over plain
// arrays, timed in the same run, alternately with it, from the same starting state. The
// benchmark reports the program's time per iteration and the ratio to the anchor, which stays
// meaningful on a shared, noisy machine where bare times do not.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace dotveil::bench {

// prepare() sets up the starting state before each timed run (untimed); work() and anchor()
// are timed. The caller checks once, before timing, that both give the same result.
template <class Prepare, class Work, class Anchor>
void TimeAgainstAnchor(benchmark::State& state, Prepare prepare, Work work, Anchor anchor) {
  using Clock = std::chrono::steady_clock;
  std::chrono::duration<double> work_total{}, anchor_total{};
  for (auto _ : state) {
    prepare();
    const Clock::time_point anchor_start = Clock::now();
    anchor();
    const Clock::time_point anchor_end = Clock::now();
    prepare();
    const Clock::time_point work_start = Clock::now();
    work();
    const Clock::time_point work_end = Clock::now();
    anchor_total += anchor_end - anchor_start;
    work_total += work_end - work_start;
    state.SetIterationTime(std::chrono::duration<double>(work_end - work_start).count());
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["anchor_us"] = 1e6 * anchor_total.count() / iterations;
  state.counters["ratio"] = work_total.count() / anchor_total.count();
}

}  // namespace dotveil::bench
