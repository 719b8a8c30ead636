// The wheel's proof beside a plain serial bit-mask check of every 6/49 draw, and the sizes the
// search reaches beside the Schoenheim bound and the best known sizes.

#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "tools/wheel_proof.h"
#include "tools/wheel_search.h"

namespace {

using lp::tools::PoolMask;

// ---- The floor: plain C, one thread, every draw against every ticket. ----
extern "C" {
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("popcnt")))
#endif
static void
plainCheck(const uint64_t* tickets, int count, long long best[7]) {
  int a, b, c, d, e, f, i;
  for (i = 0; i < 7; ++i) best[i] = 0;
  for (a = 0; a < 49; ++a)
    for (b = a + 1; b < 49; ++b)
      for (c = b + 1; c < 49; ++c)
        for (d = c + 1; d < 49; ++d)
          for (e = d + 1; e < 49; ++e)
            for (f = e + 1; f < 49; ++f) {
              const uint64_t drawn =
                  (1ULL << a) | (1ULL << b) | (1ULL << c) | (1ULL << d) | (1ULL << e) | (1ULL << f);
              int top = 0;
              for (i = 0; i < count; ++i) {
                const int m = __builtin_popcountll(tickets[i] & drawn);
                if (m > top) top = m;
              }
              ++best[top];
            }
}
}

std::vector<PoolMask> randomTickets(int count) {
  std::mt19937_64 random(163);
  std::vector<int> numbers(49);
  for (int i = 0; i < 49; ++i) numbers[static_cast<std::size_t>(i)] = i;
  std::vector<PoolMask> tickets;
  for (int t = 0; t < count; ++t) {
    std::shuffle(numbers.begin(), numbers.end(), random);
    PoolMask ticket = 0;
    for (int i = 0; i < 6; ++i) ticket |= PoolMask{1} << numbers[static_cast<std::size_t>(i)];
    tickets.push_back(ticket);
  }
  return tickets;
}

double secondsOf(const auto& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// 163 tickets of 6/49 over all 13,983,816 draws: the C check and the proof in one run, and
// their ratio, whole and per core.
void BM_WheelProofAgainstPlainCheck(benchmark::State& state) {
  const int threads = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
  const lp::tools::WheelMasks wheel{49, 6, 0, randomTickets(163)};
  double plain = 0;
  double proof = 0;
  for (auto _ : state) {
    long long best[7];
    plain +=
        secondsOf([&] { plainCheck(wheel.tickets.data(), static_cast<int>(wheel.tickets.size()), best); });
    lp::tools::HitCount count;
    proof += secondsOf([&] { count = lp::tools::countHits(wheel, 6, threads, false); });
    for (std::size_t m = 0; m < 7; ++m)
      if (count.best[m] != best[m]) state.SkipWithError("the proof and the C check disagree");
    benchmark::DoNotOptimize(best);
  }
  state.counters["threads"] = threads;
  state.counters["c/proof"] = plain / proof;
  state.counters["c/proof per core"] = plain / proof / threads;
  state.counters["c_s"] = plain / static_cast<double>(state.iterations());
  state.counters["proof_s"] = proof / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WheelProofAgainstPlainCheck)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The cores this run may use: all of them, or those `taskset` leaves it.
int usableCores() {
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(1, CPU_COUNT(&cores));
  return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

// The larger designs get longer: their rounds are slower and their sizes further apart.
std::chrono::seconds searchTime(int v) { return std::chrono::seconds(v <= 15 ? 20 : 40); }

// One covering design C(v, k, t), searched from seed 1 until the bound or the time, without a
// limit of tries: its size beside the Schoenheim bound and the best known size (0 where the
// program tables none), and whether the size is proven within 5% of the best known size
// (of the bound where none is tabled, since the best known is never below it).
void BM_WheelSize(benchmark::State& state) {
  const auto v = static_cast<int>(state.range(0));
  const auto k = static_cast<int>(state.range(1));
  const auto t = static_cast<int>(state.range(2));
  const lp::tools::DesignAsk ask{v, k, t, t};
  std::size_t size = 0;
  bool late = false;
  for (auto _ : state) {
    std::atomic<int> best{INT_MAX};
    const lp::tools::SearchLimits limits{std::chrono::steady_clock::now() + searchTime(v), 1, usableCores(),
                                         std::numeric_limits<std::int64_t>::max()};
    const lp::tools::SearchResult found = lp::tools::searchDesign(ask, limits, best);
    if (!lp::tools::meetsDesign(ask, found.tickets)) state.SkipWithError("the wheel does not cover");
    size = found.tickets.size();
    late = found.stoppedByTime;
  }
  const auto known = lp::tools::bestKnown(v, k, t);
  const std::int64_t bound = lp::tools::schoenheimBound(v, k, t);
  const std::int64_t against = known ? known->size : bound;
  state.counters["size"] = static_cast<double>(size);
  state.counters["schoenheim"] = static_cast<double>(bound);
  state.counters["best_known"] = known ? known->size : 0;
  state.counters["within_5pct"] = 100 * static_cast<std::int64_t>(size) <= 105 * against ? 1 : 0;
  state.counters["stopped_by_time"] = late ? 1 : 0;
  state.counters["threads"] = usableCores();
}
void wheelSizes(benchmark::internal::Benchmark* bench) {
  for (const auto& [k, t] : {std::pair{6, 3}, std::pair{6, 4}, std::pair{5, 3}})
    for (int v = k + 1; v <= 20; ++v) bench->Args({v, k, t});
}
BENCHMARK(BM_WheelSize)->Apply(wheelSizes)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
