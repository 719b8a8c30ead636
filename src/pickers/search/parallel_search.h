#pragma once
// The secret formula's search without the generator's dependency chain. Set j of a search of
// d numbers a candidate is draws dj+1 to dj+d of one stream, and k steps of the generator are one map
// x -> A_k x + C_k (mod 2^32), so any set can be drawn from the start seed directly: sets are
// scored many at a time in vector lanes and in blocks on every core, and the outcome is the
// serial search's to the last detail (attempt count, progress points, seed afterwards).

#include <array>
#include <atomic>
#include <cstdint>

#include "pickers/search/serial_search.h"

namespace lp {

namespace search_detail {

// x -> mul * x + add (mod 2^32): a number of the generator's steps taken at once.
struct Affine {
  std::uint32_t mul = 1;
  std::uint32_t add = 0;
  std::uint32_t operator()(std::uint32_t x) const { return mul * x + add; }
};
Affine stepsOf(std::uint64_t steps);
// The seed `sets` sets of `draws` draws on from seed.
inline std::uint32_t stepSets(std::uint32_t seed, std::uint64_t sets, int draws) {
  return stepsOf(static_cast<std::uint64_t>(draws) * sets)(seed);
}

inline constexpr std::uint32_t kSubBlockTrials = 256;
inline constexpr std::uint32_t kMaxBlockTrials = 256 * kSubBlockTrials;
inline constexpr int kLaneTrials = 32;  // sets the vector kernel scores in one round

// What a search needs to score sets, shared read-only by every thread.
struct SearchPlan {
  Scoring scoring{};
  int requiredMatches = 6;
  int draws = 6;  // randomBelow calls a set
  // Bit r % 8 of byte r / 8: randomBelow result r gives a value the reference holds.
  std::array<std::uint8_t, kMostDrawn / 8> mainHits{};
  std::array<std::uint8_t, kMostDrawn / 8> extraHits{};
  int minHits = kMostCandidateNumbers + 1;  // fewest draws on reference values a matching set has
  std::array<Affine, kMostCandidateNumbers + 1> draw{};  // draw[i]: i steps, from a set's start
  Affine set{};                                          // one set
  std::array<Affine, kLaneTrials> laneStart{};           // to set l of a round
  Affine round{};                                        // one round of kLaneTrials sets
  Affine subBlock{};                                     // kSubBlockTrials sets
};
SearchPlan planFor(const SearchShape& shape, const ReferenceSet& reference, int requiredMatches);

// Sets scanned in order from a set's start seed: the attempts up to and including the first
// match, and the match's index among the sets (-1 when none).
struct SubScan {
  std::uint32_t attempts;
  int match;
};
SubScan scanExact(const SearchPlan& plan, std::uint32_t seed, std::uint32_t trials);
// The same, with the sets scored kLaneTrials at a time and any round that may hold a match
// scanned again exactly. Falls back to scanExact without AVX2.
SubScan scanLanes(const SearchPlan& plan, std::uint32_t seed, std::uint32_t trials);
bool lanesAvailable();
// Whole sub-blocks from seed, up to kLaneChunk at once, in lanes: their scans in order, up to
// the first that matches; gives how many were scanned.
inline constexpr std::uint32_t kLaneChunk = 16;
std::uint32_t scanSubBlocks(const SearchPlan& plan, std::uint32_t seed, std::uint32_t subBlocks,
                            SubScan* scans);

// Index among the sets from seed of the set that is attempt number `attempt` (from 1).
std::uint32_t trialOfAttempt(const SearchPlan& plan, std::uint32_t seed, std::uint32_t attempt);
// The same, with the sets scored in lanes a sub-block at a time. Falls back to trialOfAttempt
// without AVX2.
std::uint32_t trialOfAttemptLanes(const SearchPlan& plan, std::uint32_t seed, std::uint32_t attempt);

struct BlockScan {
  std::uint32_t attempts = 0;  // up to and including the match
  std::int64_t match = -1;     // the matching set's index in the block
  bool abandoned = false;      // stopped early: a block before it matched
  std::array<std::uint16_t, kMaxBlockTrials / kSubBlockTrials> subAttempts{};
};
// Scans `trials` sets from seed, giving up between sub-blocks once stopFrom <= block.
void scanBlock(const SearchPlan& plan, bool lanes, std::uint32_t seed, std::uint32_t trials,
               std::uint64_t block, const std::atomic<std::uint64_t>& stopFrom, BlockScan& out);

struct ProgressCall {
  void* context;
  void (*call)(void* context, double attemptCount);
  void (*afterBlock)() = nullptr;  // after a block's progress calls, when it made any
};
SearchResult runSearch(const SearchPlan& plan, std::uint64_t trialsPerPeriod, std::uint32_t seed,
                       ProgressCall progress, const SearchOptions& options);

int usableCores();
// For the tests: how many blocks were scanned twice, the second scan to end left unused, since
// the program started.
std::uint64_t blocksScannedTwice();
}  // namespace search_detail

// The serial search's result and progress calls, with randomSeed left where it leaves it (also
// at each progress call), found on every core and in vector lanes. afterBlock, when given,
// runs after the progress calls of each block that made any, so that their lines can reach
// the screen in one write.
template <class OnProgress>
SearchResult parallelSearch(const SearchShape& shape, const ReferenceSet& reference, int requiredMatches,
                            OnProgress&& onProgress, const SearchOptions& options = {},
                            void (*afterBlock)() = nullptr) {
  using namespace search_detail;
  const SearchPlan plan = planFor(shape, reference, requiredMatches);
  auto report = [&onProgress](double attempts) { onProgress(attempts); };
  const ProgressCall call{
      &report, [](void* held, double attempts) { (*static_cast<decltype(report)*>(held))(attempts); },
      afterBlock};
  return runSearch(plan, trialsPerPeriod(shape), randomSeed, call, options);
}

}  // namespace lp
