#pragma once
// Two pieces of work timed in turns within each iteration, so that a change in the machine's
// load falls on both; the counter named `ratio` gives the first's time over the second's.

#include <benchmark/benchmark.h>

#include <chrono>

template <class First, class Second>
void timeInTurns(benchmark::State& state, const char* ratio, First&& first, Second&& second) {
  using Clock = std::chrono::steady_clock;
  Clock::duration firstTime{};
  Clock::duration secondTime{};
  for (auto _ : state) {
    const auto start = Clock::now();
    benchmark::DoNotOptimize(first());
    const auto middle = Clock::now();
    benchmark::DoNotOptimize(second());
    const auto end = Clock::now();
    firstTime += middle - start;
    secondTime += end - middle;
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  state.counters[ratio] =
      std::chrono::duration<double>(firstTime).count() / std::chrono::duration<double>(secondTime).count();
}
