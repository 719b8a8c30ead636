// The secret formula's search loop next to the bare random number stream it consumes.
// A search must reproduce the generator's sequence, so that stream is its floor.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "console/random.h"
#include "pickers/secret_formula.h"

namespace {

const lp::ReferenceSet kLatest{3, 11, 19, 27, 35, 43};

struct Workload {
  const char* name;
  std::uint32_t seed;
  int requiredMatches;
  double attempts = 0;
  std::uint64_t randomCalls = 0;
};

// Match 5 ends after 107192 attempts; match 6 after 14593456, about the average.
Workload match5{"match5", 1, 5};
Workload match6{"match6", 18, 6};

// Runs the search once and counts the generator steps it took by replaying the stream.
void measure(Workload& work) {
  lp::randomSeed = work.seed;
  work.attempts = lp::countAttempts(kLatest, work.requiredMatches, [](double) {}).attemptCount;
  const std::uint32_t end = lp::randomSeed;
  lp::randomSeed = work.seed;
  work.randomCalls = 0;
  while (lp::randomSeed != end) {
    lp::randomBelow(lp::kCandidateBound);
    ++work.randomCalls;
  }
}

void setCounters(benchmark::State& state, const Workload& work) {
  state.counters["attempts"] = work.attempts;
  state.counters["calls/attempt"] = static_cast<double>(work.randomCalls) / work.attempts;
  state.counters["time/attempt"] =
      benchmark::Counter(work.attempts, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The whole search, progress points included.
void search(benchmark::State& state, const Workload& work) {
  int progressLines = 0;
  for (auto _ : state) {
    lp::randomSeed = work.seed;
    const lp::SearchResult result =
        lp::countAttempts(kLatest, work.requiredMatches, [&](double) { ++progressLines; });
    benchmark::DoNotOptimize(result);
  }
  benchmark::DoNotOptimize(progressLines);
  setCounters(state, work);
}

// The same number of randomBelow calls with nothing else.
void floor(benchmark::State& state, const Workload& work) {
  for (auto _ : state) {
    lp::randomSeed = work.seed;
    unsigned sink = 0;
    for (std::uint64_t i = 0; i < work.randomCalls; ++i) sink += static_cast<unsigned>(lp::randomBelow(lp::kCandidateBound));
    benchmark::DoNotOptimize(sink);
  }
  setCounters(state, work);
}

// Prints, after the table, each search's time over its floor's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) perIteration_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const Workload* work : {&match5, &match6}) {
      const std::string name = work->name;
      const auto searchTime = perIteration_.find("search/" + name);
      const auto floorTime = perIteration_.find("floor/" + name);
      if (searchTime == perIteration_.end() || floorTime == perIteration_.end()) continue;
      std::printf("%s: search / floor = %.2f (target at most 1.50)\n", work->name,
                  searchTime->second / floorTime->second);
    }
  }

 private:
  std::map<std::string, double> perIteration_;
};

}  // namespace

int main(int argc, char** argv) {
  measure(match5);
  measure(match6);
  benchmark::RegisterBenchmark("search/match5", search, match5)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("floor/match5", floor, match5)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("search/match6", search, match6)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("floor/match6", floor, match6)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
