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

// All that a caller can observe of a search. The seed afterwards belongs to it, because the next
// draw in the program goes on from there.
struct Outcome {
  SearchResult result;
  Progress progress;
  std::uint32_t seedAfter;
};

// The counts are compared exactly, though they are doubles: whole numbers of this size have no
// rounding. Progress includes the seed at each call, so a parallel search must have randomSeed
// where the serial one has it whenever it reports, not just at the end.
bool operator==(const Outcome& a, const Outcome& b) {
  return a.result.attemptCount == b.result.attemptCount && a.result.candidate == b.result.candidate &&
         a.result.matched == b.result.matched && a.progress == b.progress && a.seedAfter == b.seedAfter;
}

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  // Gives only the number of progress calls, so two outcomes that differ just inside those calls
  // print alike in a failure message.
  out << "{attempts " << o.result.attemptCount << ", matched " << o.result.matched << ", seed after "
      << o.seedAfter << ", " << o.progress.size() << " progress calls, candidate";
  for (std::int16_t v : o.result.candidate) out << ' ' << v;
  return out << '}';
}

Outcome serialOutcome(const SearchShape& shape, std::uint32_t seed, const ReferenceSet& reference,
                      int required, std::uint64_t trialLimit = 0) {
  Outcome o{};
  // The search takes its start from the global seed and leaves its end there, so the seed is set
  // before and read after. The callback reads randomSeed at the moment of the call. A trialLimit
  // of 0 means no limit; any other counts sets drawn, repeats included, not attempts.
  randomSeed = seed;
  o.result = serialSearch(
      shape, reference, required, [&](double attempts) { o.progress.emplace_back(attempts, randomSeed); },
      trialLimit);
  o.seedAfter = randomSeed;
  return o;
}

Outcome parallelOutcome(const SearchShape& shape, std::uint32_t seed, const ReferenceSet& reference,
                        int required, const SearchOptions& options) {
  Outcome o{};
  // The same steps as serialOutcome, except that the limit travels inside the options.
  randomSeed = seed;
  o.result = parallelSearch(
      shape, reference, required, [&](double attempts) { o.progress.emplace_back(attempts, randomSeed); },
      options);
  o.seedAfter = randomSeed;
  return o;
}

struct NamedShape {
  const char* name;
  SearchShape shape;
};

// Every form's draw, and shapes beyond them: an odd count of draws a set (whose period is
// 2^32 sets), tops at the byte tables' end.
const NamedShape kShapes[] = {
    {"classic", kClassicSearch},
    {"6 of 49 and a bonus", ticketSearch({6, 49, ExtraBall::Bonus, 49})},
    {"6 of 50", ticketSearch({6, 50})},
    {"5 of 45 and 1 of 45", ticketSearch({5, 45, ExtraBall::OwnDrum, 45})},
    {"6 of 54", ticketSearch({6, 54})},
    {"5 of 69 and 1 of 26", ticketSearch({5, 69, ExtraBall::OwnDrum, 26})},
    {"5 of 44 and 1 of 44", ticketSearch({5, 44, ExtraBall::OwnDrum, 44})},
    {"5 of 90", ticketSearch({5, 90})},
    {"4 of 20 and 1 of 127", ticketSearch({4, 20, ExtraBall::OwnDrum, 127})},
    {"6 of 126, a 0 taken as 1", {{6, 126, ExtraBall::None, 0}, CandidateValues::ZeroTakenAsOne}},
    {"5 of 70 and 1 of 24", ticketSearch({5, 70, ExtraBall::OwnDrum, 24})},
    {"5 of 50 and 2 of 12", ticketSearch({5, 50, ExtraBall::OwnDrum, 12, 2})},
    {"6 of 59 and a bonus", ticketSearch({6, 59, ExtraBall::Bonus, 59})},
    {"7 of 50", ticketSearch({7, 50})},
    {"8 of 99", ticketSearch({8, 99})},
    {"6 of 45", ticketSearch({6, 45})},
    {"8 of 99 and 2 of 99", ticketSearch({8, 99, ExtraBall::OwnDrum, 99, 2})},
    {"5 of 50 and 2 of 12, a 0 taken as 1",
     {{5, 50, ExtraBall::OwnDrum, 12, 2}, CandidateValues::ZeroTakenAsOne}},
};

// Set number `trial` (from 0) of a search from seed, as drawn, and whether its main numbers
// differ, and its own drum's balls.
struct DrawnSet {
  Candidate values;
  bool distinct;
};
DrawnSet setAt(const SearchShape& shape, std::uint32_t seed, std::uint64_t trial) {
  std::uint32_t s = stepsOf(static_cast<std::uint64_t>(candidateNumbers(shape)) * trial)(seed);
  const bool zeroAsOne = shape.values == CandidateValues::ZeroTakenAsOne;
  auto draw = [&](int top) {
    const int drawn = randomBelow(s, zeroAsOne ? top + 1 : top);
    return static_cast<std::int16_t>(zeroAsOne ? std::max(drawn, 1) : drawn + 1);
  };
  DrawnSet set{};
  const auto mains = static_cast<std::size_t>(shape.draw.mainCount);
  const auto numbers = static_cast<std::size_t>(candidateNumbers(shape));
  for (std::size_t i = 0; i < mains; ++i) set.values[i] = draw(shape.draw.mainMax);
  for (std::size_t i = mains; i < numbers; ++i) set.values[i] = draw(shape.draw.extraMax);
  set.distinct = true;
  for (std::size_t i = 0; i < numbers; ++i)
    for (std::size_t k = i + 1; k < (i < mains ? mains : numbers); ++k)
      set.distinct = set.distinct && set.values[i] != set.values[k];
  return set;
}

// The first (step +1) or last (step -1) set from trial on that is an attempt.
std::uint64_t attemptFrom(const SearchShape& shape, std::uint32_t seed, std::uint64_t trial, int step) {
  // A trial that is already an attempt is returned unchanged. The step goes through a signed value
  // so that -1 moves back; going back needs an attempt somewhere between set 0 and trial, which
  // the callers ensure by starting thousands of sets in.
  while (!setAt(shape, seed, trial).distinct)
    trial = static_cast<std::uint64_t>(static_cast<std::int64_t>(trial) + step);
  return trial;
}

struct SearchCase {
  std::string name;
  std::uint32_t seed;
  ReferenceSet reference;
  int required;
  // 0 leaves the search unlimited, so such a case must be one that can be matched.
  std::uint64_t trialLimit = 0;
  std::int64_t endsAtTrial = -1;  // the set that must end the search, when the case is built on one
};

// A case that matches every number of the set at trial, and ends there.
SearchCase endingAt(const SearchShape& shape, std::string name, std::uint32_t seed, std::uint64_t trial) {
  const DrawnSet set = setAt(shape, seed, trial);
  // The search passes over sets with a repeat, so the set at trial must be an attempt if the case
  // is to end there. An earlier set could still hold the same numbers; TheCasesEndAsBuilt shows
  // that none does.
  return {std::move(name), seed, set.values, candidateNumbers(shape), 0, static_cast<std::int64_t>(trial)};
}

// The classic cases: columns no candidate holds, repeated columns, a 1 that comes twice as often.
std::vector<SearchCase> classicCases() {
  // The classic top is 49, so a column of 50 is never matched: five matches are still possible
  // beside it, six are not, and that case needs its limit of 70001. Repeated columns count once
  // each: a single 7 gives five matches, and the doubled 12 lets five different numbers make six.
  // 4097 is 128 rounds of 32 and one set more.
  return {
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
}

std::vector<SearchCase> referenceCases(const SearchShape& shape) {
  std::vector<SearchCase> cases;
  if (shape.values == kClassicSearch.values && shape.draw.mainMax == kClassicSearch.draw.mainMax)
    cases = classicCases();
  // Match 5 on a set drawn later (an attempt, or the search might run a whole period), and a
  // number above the top that no candidate holds.
  SearchCase five = endingAt(shape, "five of a set", 1, attemptFrom(shape, 1, 3000, +1));
  five.required -= 1;
  five.endsAtTrial = -1;
  cases.push_back(five);
  SearchCase beyond = endingAt(shape, "a number above the top, cut short", 6, 100);
  beyond.reference[0] = static_cast<std::int16_t>(shape.draw.mainMax + 1);
  beyond.endsAtTrial = -1;
  beyond.trialLimit = 20001;
  cases.push_back(beyond);
  // Blocks of 256 and 512 sets, rounds of 32: sets on either side of those edges.
  const std::uint32_t seed = 4242;
  cases.push_back(endingAt(shape, "first attempt of a block", seed, attemptFrom(shape, seed, 7 * 512, +1)));
  cases.push_back(
      endingAt(shape, "last attempt of a block", seed, attemptFrom(shape, seed, 9 * 512 - 1, -1)));
  cases.push_back(
      endingAt(shape, "last attempt of a sub-block", seed, attemptFrom(shape, seed, 11 * 512 + 255, -1)));
  cases.push_back(
      endingAt(shape, "first attempt of a round", seed, attemptFrom(shape, seed, 13 * 512 + 64, +1)));
  cases.push_back(endingAt(shape, "a match past a progress point", 77, attemptFrom(shape, 77, 60001, +1)));
  // The attempt that writes the first progress line ends the search too.
  std::uint64_t trial = 0;
  for (std::uint32_t attempts = 0; attempts < 32767; ++trial)
    attempts += setAt(shape, 77, trial).distinct ? 1 : 0;
  cases.push_back(endingAt(shape, "a match on a progress point", 77, trial - 1));
  return cases;
}

std::string describe(const SearchOptions& o) {
  return "threads " + std::to_string(o.threads) + (o.vectorLanes ? ", lanes" : ", no lanes") +
         ", blocks of " + std::to_string(o.blockTrials) + ", solo " + std::to_string(o.soloBlocks);
}

TEST(ParallelSearch, TheCasesEndAsBuilt) {
  for (const auto& [shapeName, shape] : kShapes) {
    for (const SearchCase& c : referenceCases(shape)) {
      // Cases that may end earlier, or only by their limit, make no claim to check.
      if (c.endsAtTrial < 0) continue;
      const Outcome serial = serialOutcome(shape, c.seed, c.reference, c.required);
      // The seed must have moved past the whole ending set, so trial + 1 sets of draws. If a case
      // ended sooner, the comparisons below would still pass, but without testing the edge the
      // case was built for.
      EXPECT_EQ(serial.seedAfter,
                stepsOf(static_cast<std::uint64_t>(candidateNumbers(shape)) * (c.endsAtTrial + 1))(c.seed))
          << shapeName << ", " << c.name;
    }
  }
}

TEST(ParallelSearch, GivesTheSerialOutcomeForEveryShapeOnEveryThreadCountWithAndWithoutLanes) {
  // At least four threads, even on a machine with fewer cores, so that helpers compete for blocks
  // there too.
  const int most = std::max(4, search_detail::usableCores());
  for (const auto& [shapeName, shape] : kShapes) {
    for (const SearchCase& c : referenceCases(shape)) {
      const Outcome serial = serialOutcome(shape, c.seed, c.reference, c.required, c.trialLimit);
      // Every thread count for the classic shape, a few for the others.
      std::vector<int> threadCounts = {1, 2, 3, most};
      // Compares pointers, which is enough because shapeName is a copy of the table's own pointer.
      // The loop adds the counts from 4 up to most - 1, and nothing when most is 4.
      if (shapeName == kShapes[0].name)
        for (int threads = 4; threads < most; ++threads) threadCounts.push_back(threads);
      for (int threads : threadCounts) {
        for (bool lanes : {true, false}) {
          // Small blocks and no solo start, so that the helpers take part in every case.
          for (std::uint32_t blockTrials : {256u, 512u}) {
            const SearchOptions options{threads, lanes, blockTrials, 0, c.trialLimit};
            EXPECT_EQ(parallelOutcome(shape, c.seed, c.reference, c.required, options), serial)
                << shapeName << ", " << c.name << ", " << describe(options);
          }
        }
      }
      // As the program runs it.
      SearchOptions defaults;
      // Everything else stays at its default, solo start included, which the options above turn
      // off.
      defaults.trialLimit = c.trialLimit;
      EXPECT_EQ(parallelOutcome(shape, c.seed, c.reference, c.required, defaults), serial)
          << shapeName << ", " << c.name << ", defaults";
    }
  }
}

TEST(ParallelSearch, ALongMatch6SearchIsTheSerialOne) {
  // 14,593,456 attempts: 445 progress calls.
  const Outcome serial = serialOutcome(kClassicSearch, 18, {3, 11, 19, 27, 35, 43}, 6);
  // The first call comes at attempt 32,767 and then one every 32,766. The 14,560,689 attempts
  // after the first call hold 444 such steps, which makes 445 calls. A wrong count here means that
  // the serial search has changed, and comparing against it would prove little.
  ASSERT_EQ(serial.progress.size(), 445u);
  for (const SearchOptions& options : {SearchOptions{}, SearchOptions{1}, SearchOptions{2},
                                       SearchOptions{0, false}, SearchOptions{3, true, 1024, 0}})
    EXPECT_EQ(parallelOutcome(kClassicSearch, 18, {3, 11, 19, 27, 35, 43}, 6, options), serial)
        << describe(options);
}

TEST(ParallelSearch, RandomReferencesAndSeedsOnABoundedNumberOfSets) {
  // The choices have a generator state of their own, so they don't disturb randomSeed, and its
  // fixed start makes every run try the same 600 rounds.
  std::uint32_t chooser = 2026;
  auto below = [&](int n) { return randomBelow(chooser, n); };
  const int most = std::max(4, search_detail::usableCores());
  for (int round = 0; round < 600; ++round) {
    const auto& [shapeName, shape] = kShapes[static_cast<std::size_t>(below(std::size(kShapes)))];
    // One draw has no more than 16 bits, so two are joined to reach every part of the 32-bit seed
    // range.
    const auto seed =
        static_cast<std::uint32_t>(below(65536)) << 16 | static_cast<std::uint32_t>(below(65536));
    // Mostly within the shape's ranges, now and then a repeat, a 0 or a number above the top.
    const int mains = shape.draw.mainCount;
    ReferenceSet reference{};
    for (int i = 0; i < candidateNumbers(shape); ++i) {
      const int top = i < mains ? shape.draw.mainMax : shape.draw.extraMax;
      // One column in ten comes from 0 to top + 2, which for top 50 is 0 to 52; the others lie
      // within 1 to top.
      reference[static_cast<std::size_t>(i)] =
          static_cast<std::int16_t>(below(10) == 0 ? below(top + 3) : 1 + below(top));
    }
    if (below(4) == 0 && mains > 1) reference[1] = reference[0];
    const int required = candidateNumbers(shape) - 1 + below(2);
    // Some of these references can never be matched, so each round needs a limit to end.
    const auto trialLimit = static_cast<std::uint32_t>(1 + below(40000));
    // Braces evaluate their values from left to right, so the choices are drawn in a fixed order.
    // Blocks have 256, 512, 768 or 1024 sets, and zero to two of them are searched solo.
    const SearchOptions options{1 + below(most), below(3) != 0,
                                256u * static_cast<std::uint32_t>(1 + below(4)),
                                static_cast<std::uint32_t>(below(3)), trialLimit};
    const Outcome serial = serialOutcome(shape, seed, reference, required, trialLimit);
    EXPECT_EQ(parallelOutcome(shape, seed, reference, required, options), serial)
        << shapeName << ", seed " << seed << ", required " << required << ", limit " << trialLimit << ", "
        << describe(options);
  }
}

// A long match-6 search of today's forms' sizes, on a reference met late, past many blocks and
// progress points.
TEST(ParallelSearch, ALongSearchOfEveryShapeIsTheSerialOne) {
  for (const auto& [shapeName, shape] : kShapes) {
    // Past 1,500,000 sets the search crosses many blocks on every shape, unless the same numbers
    // come up sooner.
    const SearchCase c = endingAt(shape, "late", 99, attemptFrom(shape, 99, 1'500'000, +1));
    const Outcome serial = serialOutcome(shape, c.seed, c.reference, c.required);
    // Five calls need 163,831 attempts. The bar is that low because a small shape can meet its
    // reference early: 4 of 20 and 1 of 127 has only 615,315 different tickets, fewer than the
    // sets before the chosen one.
    EXPECT_GE(serial.progress.size(), 5u) << shapeName;
    for (const SearchOptions& options : {SearchOptions{}, SearchOptions{1}, SearchOptions{0, false}})
      EXPECT_EQ(parallelOutcome(shape, c.seed, c.reference, c.required, options), serial)
          << shapeName << ", " << describe(options);
  }
}

// Four threads a core on the smallest blocks: the system preempts threads mid-block, and the
// others scan their blocks again. The result published first is the one taken.
TEST(ParallelSearch, BlocksScannedTwiceGiveTheSerialOutcome) {
  const std::uint64_t before = search_detail::blocksScannedTwice();
  const int threads = 4 * search_detail::usableCores();
  for (const auto& [shapeName, shape] : kShapes) {
    for (const SearchCase& c : referenceCases(shape)) {
      const Outcome serial = serialOutcome(shape, c.seed, c.reference, c.required, c.trialLimit);
      for (bool lanes : {true, false}) {
        const SearchOptions options{threads, lanes, 256, 0, c.trialLimit};
        EXPECT_EQ(parallelOutcome(shape, c.seed, c.reference, c.required, options), serial)
            << shapeName << ", " << c.name << ", " << describe(options);
      }
    }
  }
  EXPECT_GT(search_detail::blocksScannedTwice(), before);
}

// A progress call that stops the program (Ctrl-Break) leaves through the search while helpers
// are at work; the next search finds them ready.
TEST(ParallelSearch, AStopInAProgressCallLeavesTheHelpersReady) {
  // A type of the test's own, so no other exception can pass for the stop.
  struct Stopped {};
  const ReferenceSet latest{3, 11, 19, 27, 35, 43};
  const Outcome serial = serialOutcome(kClassicSearch, 18, latest, 6);
  for (int threads : {2, 4, search_detail::usableCores()}) {
    // Small blocks and no solo start, so that helpers already hold blocks when the third progress
    // call throws.
    const SearchOptions options{threads, true, 256, 0};
    std::vector<double> calls;
    randomSeed = 18;
    EXPECT_THROW(parallelSearch(
                     kClassicSearch, latest, 6,
                     [&](double attempts) {
                       calls.push_back(attempts);
                       if (calls.size() == 3) throw Stopped{};
                     },
                     options),
                 Stopped);
    // The calls stand at 32,767, 65,533 and 98,299, and none follows the throw.
    EXPECT_EQ(calls, (std::vector<double>{32767, 32767 + 32766, 32767 + 2 * 32766})) << threads;
    // The same search run again to its end: a block left over from the stopped one would show as a
    // wrong count, seed or candidate.
    EXPECT_EQ(parallelOutcome(kClassicSearch, 18, latest, 6, options), serial) << threads;
  }
}

// The terminal's signals must reach the program's own thread, which acts on them; the helpers
// block them all.
TEST(ParallelSearch, TheHelpersBlockTheTerminalsSignals) {
  const SearchOptions options{3, true, 256, 0};
  // Three threads are the caller and two helpers. The search must run first, for that is what
  // starts them; they outlive it and can then be found under /proc.
  ASSERT_TRUE(parallelOutcome(kClassicSearch, 1, {3, 11, 19, 27, 35, 43}, 5, options).result.matched);
  int helpers = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::string name;
    // Linux keeps at most 15 characters of a thread's name, so kHelperName has to fit in that to
    // be recognised here.
    std::getline(std::ifstream(task.path() / "comm"), name);
    std::ifstream status(task.path() / "status");
    std::string blocked;
    for (std::string line; std::getline(status, line);)
      if (line.starts_with("SigBlk:")) blocked = line.substr(7);
    const std::uint64_t mask = std::stoull(blocked, nullptr, 16);
    // Signal n is bit n - 1 of the mask: SIGINT, number 2, is bit 1.
    auto blocks = [mask](int sig) { return (mask >> (sig - 1) & 1) != 0; };
    // On Linux the first thread's id equals the process id, which singles out the program's own
    // thread.
    if (task.path().filename() == std::to_string(getpid())) {
      EXPECT_FALSE(blocks(SIGINT));  // still taken here
    }
    if (name != search_detail::kHelperName) continue;
    ++helpers;
    for (int sig : {SIGINT, SIGHUP, SIGQUIT, SIGTERM, SIGWINCH, SIGCONT, SIGTSTP, SIGPIPE})
      EXPECT_TRUE(blocks(sig)) << "signal " << sig << " reaches a helper";
  }
  // Not exactly two, since tests run earlier in the same process may have left more helpers
  // behind.
  EXPECT_GE(helpers, 2);
}

// A system that lets no more threads start (a process limit, no room for a stack) leaves the
// search to the threads already running, or to the caller alone, with the caller's signal
// mask as it was.
TEST(ParallelSearch, HelpersThatCannotStartLeaveTheSearchToTheOthers) {
  const ReferenceSet latest{3, 11, 19, 27, 35, 43};
  const Outcome serial = serialOutcome(kClassicSearch, 18, latest, 6);
  sigset_t before;
  // With no new set given, the call only reads the current mask into before.
  ASSERT_EQ(pthread_sigmask(SIG_SETMASK, nullptr, &before), 0);
  // The variable makes the pool act as if no thread could be started.
  ASSERT_EQ(setenv(search_detail::kThreadLimitVariable, "0", 1), 0);
  // Helpers left by earlier tests can serve a request for two threads without a new start, so
  // larger counts are asked for as well.
  for (int threads : {2, search_detail::usableCores() + 3, 64})
    EXPECT_EQ(parallelOutcome(kClassicSearch, 18, latest, 6, SearchOptions{threads, true, 256, 0}), serial)
        << threads;
  // The variable belongs to the whole process; left set, it would keep later tests from starting
  // helpers.
  unsetenv(search_detail::kThreadLimitVariable);
  sigset_t after;
  ASSERT_EQ(pthread_sigmask(SIG_SETMASK, nullptr, &after), 0);
  // sigset_t has no comparison of its own, so the ordinary signals, those below the real-time
  // ones, are compared one by one.
  for (int sig = 1; sig < SIGRTMIN; ++sig)
    EXPECT_EQ(sigismember(&after, sig), sigismember(&before, sig)) << "signal " << sig;
}

TEST(ParallelSearch, TheSetsComeRoundAgainAfterAWholePeriod) {
  for (const auto& [shapeName, shape] : kShapes) {
    const auto draws = static_cast<std::uint64_t>(candidateNumbers(shape));
    const search_detail::Affine period = stepsOf(draws * trialsPerPeriod(shape));
    // Multiplying by 1 and adding 0 leaves each seed where it was, so the sets repeat from here.
    // Six draws a set come round after 2^31 sets, as 6 * 2^31 is three times 2^32 steps; five
    // draws need the full 2^32 sets.
    EXPECT_EQ(period.mul, 1u) << shapeName;
    EXPECT_EQ(period.add, 0u) << shapeName;
    // Half a period is not one: the limit is not set too early.
    const search_detail::Affine half = stepsOf(draws * trialsPerPeriod(shape) / 2);
    EXPECT_FALSE(half.mul == 1 && half.add == 0) << shapeName;
  }
  EXPECT_EQ(trialsPerPeriod(kClassicSearch), std::uint64_t{1} << 31);
}

TEST(StepsOf, TakesAsManyStepsAsRandomBelow) {
  // No steps at all must give the seed back. 192 and 1536 are the draws of 32 and of 256 sets of
  // six numbers, a round and a block.
  for (std::uint64_t steps : {0ull, 1ull, 2ull, 6ull, 7ull, 192ull, 1536ull, 100001ull}) {
    for (std::uint32_t seed : {0u, 1u, 77u, 4294967295u}) {
      std::uint32_t stepped = seed;
      // Only the step of the seed matters here, so the drawn value is dropped.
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
  // A hit is a drawn number that stands in the reference, and it counts once for each column
  // holding it. In the third case 12 gives two matches and the other four one each, so five hits
  // make six. Five columns of 7 need one hit for a match 5, three 7s and three 8s need two for a
  // match 6. A 0 column gives nothing, so the last case needs all the other five.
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
    EXPECT_EQ(search_detail::planFor(kClassicSearch, c.reference, c.required).minHits, c.minHits)
        << c.reference[0] << c.required;
}

TEST(PlanFor, MarksADrawnZeroAsTheOneItGives) {
  // The table has a bit for each drawn value: byte value / 8, bit value % 8, so 49 is bit 1 of
  // byte 6. Bit 0 is set on account of the column holding 1, not the one holding 0; the columns
  // 50, 0 and -1 leave no mark.
  const search_detail::SearchPlan plan = search_detail::planFor(kClassicSearch, {1, 49, 50, 0, -1, 20}, 2);
  // Results 0, 1, 20 and 49: bits 0 and 1 of byte 0, 4 of byte 2, 1 of byte 6.
  const std::array<std::uint8_t, 16> hits = {0x03, 0, 0x10, 0, 0, 0, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(plan.mainHits, hits);
}

TEST(ScanLanes, CountsTheAttemptsOfScanExactOnEveryLengthForEveryShape) {
  for (const auto& [shapeName, shape] : kShapes) {
    // The reference is the first set drawn from seed 5, which is also among the seeds below, so
    // that scan can match at its very start.
    const ReferenceSet drawn = setAt(shape, 5, 0).values;
    ReferenceSet repeated = drawn;
    // A repeated column lowers the number of hits needed, which takes the scan through another
    // threshold.
    repeated[1] = repeated[0];
    for (const ReferenceSet& reference : {drawn, repeated, ReferenceSet{1, 2, 3, 4, 5, 6}}) {
      for (int required : {candidateNumbers(shape) - 1, candidateNumbers(shape)}) {
        const search_detail::SearchPlan plan = search_detail::planFor(shape, reference, required);
        for (std::uint32_t seed : {1u, 5u, 99u, 123456789u}) {
          // An empty scan, lengths just below, at and above a round of 32, and 200, which leaves 8
          // sets after six full rounds.
          for (std::uint32_t trials : {0u, 1u, 31u, 32u, 33u, 200u, 256u}) {
            const search_detail::SubScan exact = search_detail::scanExact(plan, seed, trials);
            const search_detail::SubScan lanes = search_detail::scanLanes(plan, seed, trials);
            EXPECT_EQ(lanes.attempts, exact.attempts)
                << shapeName << ' ' << seed << ' ' << trials << ' ' << required;
            EXPECT_EQ(lanes.match, exact.match)
                << shapeName << ' ' << seed << ' ' << trials << ' ' << required;
          }
        }
      }
    }
  }
}

// The lanes take randomBelow's remainder by a 16-bit multiply of their own: every top they
// serve, drawn both ways, gives the same attempts.
TEST(ScanLanes, DrawsAsScanExactForEveryTop) {
  for (int top = 6; top < kMostDrawn; ++top) {
    for (const SearchShape& shape :
         {ticketSearch({6, top}), ticketSearch({5, top, ExtraBall::OwnDrum, top}), ticketSearch({8, top}),
          ticketSearch({7, top, ExtraBall::OwnDrum, top, 2})}) {
      if (!searchable(shape)) continue;  // 8 of 6 and 7
      const search_detail::SearchPlan plan = search_detail::planFor(shape, setAt(shape, 3, 1).values, 5);
      const search_detail::SubScan exact = search_detail::scanExact(plan, 12345, 256);
      const search_detail::SubScan lanes = search_detail::scanLanes(plan, 12345, 256);
      EXPECT_EQ(lanes.attempts, exact.attempts) << top;
      EXPECT_EQ(lanes.match, exact.match) << top;
    }
  }
}

// The lanes' attempts come out of the packing in an order of their own: every attempt of the
// first sub-blocks, found in lanes, is the set the exact scan finds.
TEST(TrialOfAttemptLanes, FindsEveryAttemptAtTheExactScansSetForEveryShape) {
  for (const auto& [shapeName, shape] : kShapes) {
    const search_detail::SearchPlan plan =
        search_detail::planFor(shape, setAt(shape, 5, 0).values, candidateNumbers(shape));
    for (std::uint32_t seed : {1u, 123456789u}) {
      for (std::uint32_t attempt = 1; attempt <= 600; ++attempt)
        ASSERT_EQ(search_detail::trialOfAttemptLanes(plan, seed, attempt),
                  search_detail::trialOfAttempt(plan, seed, attempt))
            << shapeName << ", seed " << seed << ", attempt " << attempt;
    }
  }
}

TEST(Divider, GivesRandomBelowsRemainderOfEverySixteenBitValue) {
  // A shape that takes a 0 as 1 divides by its top + 1, so the bounds run one further than the
  // tops in the test above.
  for (int bound = 1; bound <= kMostDrawn; ++bound) {
    const search_detail::Divider divider = search_detail::dividerFor(bound);
    // Every value is tried because a remainder taken by multiplying can be right for nearly all of
    // them and one off for a few.
    for (std::uint32_t h = 0; h < 65536; ++h)
      ASSERT_EQ(divider(h), h % static_cast<std::uint32_t>(bound)) << bound << ' ' << h;
  }
}

TEST(ScanBlock, ABlockAfterAMatchStopsEarly) {
  const search_detail::SearchPlan plan = search_detail::planFor(kClassicSearch, {3, 11, 19, 27, 35, 43}, 6);
  const std::atomic<std::uint64_t> stopFrom{3};
  search_detail::BlockScan scan;
  // This is block number 3 and stopFrom is 3 as well, so nothing in the block can matter any more
  // and it is given up before any attempt is counted.
  search_detail::scanBlock(plan, true, 1, 4096, 3, stopFrom, scan);
  EXPECT_TRUE(scan.abandoned);
  EXPECT_EQ(scan.attempts, 0u);
  // Block 2 comes before the stop and must be scanned to its end. The same scan object is passed
  // again, so the abandoned mark of the first call has to be cleared.
  search_detail::scanBlock(plan, true, 1, 4096, 2, stopFrom, scan);
  EXPECT_FALSE(scan.abandoned);
  EXPECT_EQ(scan.attempts, search_detail::scanExact(plan, 1, 4096).attempts);
}

}  // namespace
}  // namespace lp
