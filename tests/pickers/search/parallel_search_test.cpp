#include "pickers/search/parallel_search.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "console/random.h"
#include "pickers/search/pool.h"

namespace lp {
namespace {

using search_detail::stepsOf;

// A progress call as the search made it: the count, and where randomSeed stood.
using Progress = std::vector<std::pair<double, std::uint32_t>>;

struct Outcome {
  SearchResult result;
  Progress progress;
  std::uint32_t seedAfter;
};

bool operator==(const Outcome& a, const Outcome& b) {
  return a.result.attemptCount == b.result.attemptCount && a.result.candidate == b.result.candidate &&
         a.result.matched == b.result.matched && a.progress == b.progress && a.seedAfter == b.seedAfter;
}

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  out << "{attempts " << o.result.attemptCount << ", matched " << o.result.matched << ", seed after "
      << o.seedAfter << ", " << o.progress.size() << " progress calls, candidate";
  for (std::int16_t v : o.result.candidate) out << ' ' << v;
  return out << '}';
}

Outcome serialSearch(std::uint32_t seed, const ReferenceSet& reference, int required,
                     std::uint32_t trialLimit = kTrialsPerPeriod) {
  Outcome o{};
  randomSeed = seed;
  o.result = countAttempts(
      reference, required, [&](double attempts) { o.progress.emplace_back(attempts, randomSeed); },
      trialLimit);
  o.seedAfter = randomSeed;
  return o;
}

Outcome fastSearch(std::uint32_t seed, const ReferenceSet& reference, int required,
                   const SearchOptions& options) {
  Outcome o{};
  randomSeed = seed;
  o.result = searchAttempts(
      reference, required, [&](double attempts) { o.progress.emplace_back(attempts, randomSeed); }, options);
  o.seedAfter = randomSeed;
  return o;
}

// Set number `trial` (from 0) of a search from seed, as drawn, and whether its values differ.
struct DrawnSet {
  Candidate values;
  bool distinct;
};
DrawnSet setAt(std::uint32_t seed, std::uint64_t trial) {
  std::uint32_t s = stepsOf(6 * trial)(seed);
  DrawnSet set{};
  for (auto& v : set.values) {
    const int drawn = randomBelow(s, kCandidateBound);
    v = static_cast<std::int16_t>(drawn == 0 ? 1 : drawn);
  }
  Candidate sorted = set.values;
  std::sort(sorted.begin(), sorted.end());
  set.distinct = std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
  return set;
}

// The first (step +1) or last (step -1) set from trial on that is an attempt.
std::uint64_t attemptFrom(std::uint32_t seed, std::uint64_t trial, int step) {
  while (!setAt(seed, trial).distinct)
    trial = static_cast<std::uint64_t>(static_cast<std::int64_t>(trial) + step);
  return trial;
}

struct SearchCase {
  std::string name;
  std::uint32_t seed;
  ReferenceSet reference;
  int required;
  std::uint32_t trialLimit = kTrialsPerPeriod;
  std::int64_t endsAtTrial = -1;  // the set that must end the search, when the case is built on one
};

// A match-6 case ending on the set at trial.
SearchCase endingAt(std::string name, std::uint32_t seed, std::uint64_t trial) {
  const DrawnSet set = setAt(seed, trial);
  ReferenceSet reference{};
  std::copy(set.values.begin(), set.values.end(), reference.begin());
  return {std::move(name), seed, reference, 6, kTrialsPerPeriod, static_cast<std::int64_t>(trial)};
}

std::vector<SearchCase> referenceCases() {
  std::vector<SearchCase> cases = {
      {"match 5", 1, {3, 11, 19, 27, 35, 43}, 5},
      {"match 5, other seed", 0xDEADBEEF, {3, 11, 19, 27, 35, 43}, 5},
      {"holds 1, which comes twice as often", 12345, {1, 2, 3, 4, 5, 6}, 5},
      {"texas 50", 4294967295u, {2, 9, 50, 31, 40, 44}, 5},
      {"repeated column, match 6", 31337, {5, 12, 23, 34, 41, 12}, 6},
      {"one value in five columns", 99, {7, 7, 7, 7, 7, 51}, 5},
      {"a 0 column", 2024, {0, 7, 8, 9, 10, 11}, 5},
      {"never matchable, cut short", 5, {2, 9, 50, 31, 40, 44}, 6, 70001},
      {"no match in a limit off the lanes' rounds", 8, {3, 11, 19, 27, 35, 43}, 6, 4097},
  };
  // Blocks of 256 and 512 sets, rounds of 32: sets on either side of those edges.
  const std::uint32_t seed = 4242;
  cases.push_back(endingAt("first attempt of a block", seed, attemptFrom(seed, 7 * 512, +1)));
  cases.push_back(endingAt("last attempt of a block", seed, attemptFrom(seed, 9 * 512 - 1, -1)));
  cases.push_back(endingAt("last attempt of a sub-block", seed, attemptFrom(seed, 11 * 512 + 255, -1)));
  cases.push_back(endingAt("first attempt of a round", seed, attemptFrom(seed, 13 * 512 + 64, +1)));
  cases.push_back(endingAt("a match past a progress point", 77, 60001));
  // The attempt that writes the first progress line ends the search too.
  std::uint64_t trial = 0;
  for (std::uint32_t attempts = 0; attempts < 32767; ++trial) attempts += setAt(77, trial).distinct ? 1 : 0;
  cases.push_back(endingAt("a match on a progress point", 77, trial - 1));
  return cases;
}

std::string describe(const SearchOptions& o) {
  return "threads " + std::to_string(o.threads) + (o.vectorLanes ? ", lanes" : ", no lanes") +
         ", blocks of " + std::to_string(o.blockTrials) + ", solo " + std::to_string(o.soloBlocks);
}

TEST(SearchAttempts, TheCasesEndAsBuilt) {
  for (const SearchCase& c : referenceCases()) {
    if (c.endsAtTrial < 0) continue;
    const Outcome serial = serialSearch(c.seed, c.reference, c.required);
    EXPECT_EQ(serial.seedAfter, stepsOf(6 * static_cast<std::uint64_t>(c.endsAtTrial + 1))(c.seed)) << c.name;
  }
}

TEST(SearchAttempts, GivesTheSerialOutcomeOnEveryThreadCountWithAndWithoutLanes) {
  const std::vector<SearchCase> cases = referenceCases();
  const int most = std::max(4, search_detail::usableCores());
  for (const SearchCase& c : cases) {
    const Outcome serial = serialSearch(c.seed, c.reference, c.required, c.trialLimit);
    for (int threads = 1; threads <= most; ++threads) {
      for (bool lanes : {true, false}) {
        // Small blocks and no solo start, so that the helpers take part in every case.
        for (std::uint32_t blockTrials : {256u, 512u}) {
          const SearchOptions options{threads, lanes, blockTrials, 0, c.trialLimit};
          EXPECT_EQ(fastSearch(c.seed, c.reference, c.required, options), serial)
              << c.name << ", " << describe(options);
        }
      }
    }
    // As the program runs it.
    SearchOptions defaults;
    defaults.trialLimit = c.trialLimit;
    EXPECT_EQ(fastSearch(c.seed, c.reference, c.required, defaults), serial) << c.name << ", defaults";
  }
}

TEST(SearchAttempts, ALongMatch6SearchIsTheSerialOne) {
  // 14,593,456 attempts: 445 progress calls.
  const Outcome serial = serialSearch(18, {3, 11, 19, 27, 35, 43}, 6);
  ASSERT_EQ(serial.progress.size(), 445u);
  for (const SearchOptions& options : {SearchOptions{}, SearchOptions{1}, SearchOptions{2},
                                       SearchOptions{0, false}, SearchOptions{3, true, 1024, 0}})
    EXPECT_EQ(fastSearch(18, {3, 11, 19, 27, 35, 43}, 6, options), serial) << describe(options);
}

TEST(SearchAttempts, RandomReferencesAndSeedsOnABoundedNumberOfSets) {
  std::uint32_t chooser = 2026;
  auto below = [&](int n) { return randomBelow(chooser, n); };
  const int most = std::max(4, search_detail::usableCores());
  for (int round = 0; round < 300; ++round) {
    const auto seed =
        static_cast<std::uint32_t>(below(65536)) << 16 | static_cast<std::uint32_t>(below(65536));
    ReferenceSet reference{};
    // Mostly 1 to 49, now and then a repeat, a 0 or a 50.
    for (auto& v : reference) v = static_cast<std::int16_t>(below(10) == 0 ? below(52) : 1 + below(49));
    if (below(4) == 0) reference[5] = reference[static_cast<std::size_t>(below(5))];
    const int required = 5 + below(2);
    const auto trialLimit = static_cast<std::uint32_t>(1 + below(40000));
    const SearchOptions options{1 + below(most), below(3) != 0,
                                256u * static_cast<std::uint32_t>(1 + below(4)),
                                static_cast<std::uint32_t>(below(3)), trialLimit};
    const Outcome serial = serialSearch(seed, reference, required, trialLimit);
    EXPECT_EQ(fastSearch(seed, reference, required, options), serial)
        << "seed " << seed << ", required " << required << ", limit " << trialLimit << ", "
        << describe(options);
  }
}

// A progress call that stops the program (Ctrl-Break) leaves through the search while helpers
// are at work; the next search finds them ready.
TEST(SearchAttempts, AStopInAProgressCallLeavesTheHelpersReady) {
  struct Stopped {};
  const ReferenceSet latest{3, 11, 19, 27, 35, 43};
  const Outcome serial = serialSearch(18, latest, 6);
  for (int threads : {2, 4, search_detail::usableCores()}) {
    const SearchOptions options{threads, true, 256, 0};
    std::vector<double> calls;
    randomSeed = 18;
    EXPECT_THROW(searchAttempts(
                     latest, 6,
                     [&](double attempts) {
                       calls.push_back(attempts);
                       if (calls.size() == 3) throw Stopped{};
                     },
                     options),
                 Stopped);
    EXPECT_EQ(calls, (std::vector<double>{32767, 32767 + 32766, 32767 + 2 * 32766})) << threads;
    EXPECT_EQ(fastSearch(18, latest, 6, options), serial) << threads;
  }
}

// The terminal's signals must reach the program's own thread, which acts on them; the helpers
// block them all.
TEST(SearchAttempts, TheHelpersBlockTheTerminalsSignals) {
  const SearchOptions options{3, true, 256, 0};
  ASSERT_TRUE(fastSearch(1, {3, 11, 19, 27, 35, 43}, 5, options).result.matched);
  int helpers = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::string name;
    std::getline(std::ifstream(task.path() / "comm"), name);
    std::ifstream status(task.path() / "status");
    std::string blocked;
    for (std::string line; std::getline(status, line);)
      if (line.starts_with("SigBlk:")) blocked = line.substr(7);
    const std::uint64_t mask = std::stoull(blocked, nullptr, 16);
    auto blocks = [mask](int sig) { return (mask >> (sig - 1) & 1) != 0; };
    if (task.path().filename() == std::to_string(getpid())) {
      EXPECT_FALSE(blocks(SIGINT));  // still taken here
    }
    if (name != search_detail::kHelperName) continue;
    ++helpers;
    for (int sig : {SIGINT, SIGHUP, SIGQUIT, SIGTERM, SIGWINCH, SIGCONT, SIGTSTP, SIGPIPE})
      EXPECT_TRUE(blocks(sig)) << "signal " << sig << " reaches a helper";
  }
  EXPECT_GE(helpers, 2);
}

// A system that lets no more threads start (a process limit, no room for a stack) leaves the
// search to the threads already running, or to the caller alone, with the caller's signal
// mask as it was.
TEST(SearchAttempts, HelpersThatCannotStartLeaveTheSearchToTheOthers) {
  const ReferenceSet latest{3, 11, 19, 27, 35, 43};
  const Outcome serial = serialSearch(18, latest, 6);
  sigset_t before;
  ASSERT_EQ(pthread_sigmask(SIG_SETMASK, nullptr, &before), 0);
  ASSERT_EQ(setenv(search_detail::kThreadLimitVariable, "0", 1), 0);
  for (int threads : {2, search_detail::usableCores() + 3, 64})
    EXPECT_EQ(fastSearch(18, latest, 6, SearchOptions{threads, true, 256, 0}), serial) << threads;
  unsetenv(search_detail::kThreadLimitVariable);
  sigset_t after;
  ASSERT_EQ(pthread_sigmask(SIG_SETMASK, nullptr, &after), 0);
  for (int sig = 1; sig < SIGRTMIN; ++sig)
    EXPECT_EQ(sigismember(&after, sig), sigismember(&before, sig)) << "signal " << sig;
}

TEST(SearchAttempts, TheSetsComeRoundAgainAfterAWholePeriod) {
  const search_detail::Affine period = stepsOf(6 * std::uint64_t{kTrialsPerPeriod});
  EXPECT_EQ(period.mul, 1u);
  EXPECT_EQ(period.add, 0u);
  // Half a period is not one: the limit is not set too early.
  const search_detail::Affine half = stepsOf(3 * std::uint64_t{kTrialsPerPeriod});
  EXPECT_FALSE(half.mul == 1 && half.add == 0);
}

TEST(StepsOf, TakesAsManyStepsAsRandomBelow) {
  for (std::uint64_t steps : {0ull, 1ull, 2ull, 6ull, 7ull, 192ull, 1536ull, 100001ull}) {
    for (std::uint32_t seed : {0u, 1u, 77u, 4294967295u}) {
      std::uint32_t stepped = seed;
      for (std::uint64_t i = 0; i < steps; ++i) randomBelow(stepped, 0);
      EXPECT_EQ(stepsOf(steps)(seed), stepped) << steps << " steps from " << seed;
    }
  }
}

TEST(PlanFor, NeedsAsManyHitsAsTheLargestColumnCountsTakeToReachTheMatch) {
  struct PlanCase {
    ReferenceSet reference;
    int required;
    int minHits;
  };
  const PlanCase cases[] = {
      {{3, 11, 19, 27, 35, 43}, 5, 5},
      {{3, 11, 19, 27, 35, 43}, 6, 6},
      {{5, 12, 23, 34, 41, 12}, 6, 5},
      {{7, 7, 7, 7, 7, 51}, 5, 1},
      {{7, 7, 7, 8, 8, 8}, 6, 2},
      {{2, 9, 50, 31, 40, 44}, 6, 7},  // cannot be matched: never looked at again
      {{0, 1, 2, 3, 4, 5}, 5, 5},
  };
  for (const PlanCase& c : cases)
    EXPECT_EQ(search_detail::planFor(c.reference, c.required).minHits, c.minHits)
        << c.reference[0] << c.required;
}

TEST(PlanFor, MarksADrawnZeroAsTheOneItGives) {
  const search_detail::SearchPlan plan = search_detail::planFor({1, 49, 50, 0, -1, 20}, 2);
  EXPECT_EQ(plan.hitMask, (std::uint64_t{1} << 0) | (std::uint64_t{1} << 1) | (std::uint64_t{1} << 20) |
                              (std::uint64_t{1} << 49));
}

TEST(ScanLanes, CountsTheAttemptsOfScanExactOnEveryLength) {
  for (const ReferenceSet& reference : {ReferenceSet{3, 11, 19, 27, 35, 43}, ReferenceSet{7, 7, 7, 7, 7, 51},
                                        ReferenceSet{1, 2, 3, 4, 5, 6}}) {
    for (int required : {5, 6}) {
      const search_detail::SearchPlan plan = search_detail::planFor(reference, required);
      for (std::uint32_t seed : {1u, 99u, 123456789u}) {
        for (std::uint32_t trials : {0u, 1u, 31u, 32u, 33u, 200u, 256u}) {
          const search_detail::SubScan exact = search_detail::scanExact(plan, seed, trials);
          const search_detail::SubScan lanes = search_detail::scanLanes(plan, seed, trials);
          EXPECT_EQ(lanes.attempts, exact.attempts) << seed << ' ' << trials << ' ' << required;
          EXPECT_EQ(lanes.match, exact.match) << seed << ' ' << trials << ' ' << required;
        }
      }
    }
  }
}

TEST(ScanBlock, ABlockAfterAMatchStopsEarly) {
  const search_detail::SearchPlan plan = search_detail::planFor({3, 11, 19, 27, 35, 43}, 6);
  const std::atomic<std::uint64_t> stopFrom{3};
  search_detail::BlockScan scan;
  search_detail::scanBlock(plan, true, 1, 4096, 3, stopFrom, scan);
  EXPECT_TRUE(scan.abandoned);
  EXPECT_EQ(scan.attempts, 0u);
  search_detail::scanBlock(plan, true, 1, 4096, 2, stopFrom, scan);
  EXPECT_FALSE(scan.abandoned);
  EXPECT_EQ(scan.attempts, search_detail::scanExact(plan, 1, 4096).attempts);
}

}  // namespace
}  // namespace lp
