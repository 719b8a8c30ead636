#include "pickers/search/parallel_search.h"

#include <sched.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <new>

#include "console/random.h"
#include "pickers/search/pool.h"

namespace lp::search_detail {

namespace {

// The generator's own step, read off randomBelow so that its constants live in one place.
Affine oneStep() {
  std::uint32_t fromZero = 0;
  std::uint32_t fromOne = 1;
  randomBelow(fromZero, 0);
  randomBelow(fromOne, 0);
  return {fromOne - fromZero, fromZero};
}

// outer after inner.
Affine compose(const Affine& outer, const Affine& inner) {
  return {outer.mul * inner.mul, outer.mul * inner.add + outer.add};
}

std::uint32_t trialsInBlock(std::uint64_t trialLimit, std::uint32_t blockTrials, std::uint64_t block) {
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(blockTrials, trialLimit - block * blockTrials));
}

}  // namespace

Affine stepsOf(std::uint64_t steps) {
  Affine result{};
  Affine power = oneStep();
  for (; steps != 0; steps >>= 1) {
    if ((steps & 1) != 0) result = compose(power, result);
    power = compose(power, power);
  }
  return result;
}

SearchPlan planFor(const SearchShape& shape, const ReferenceSet& reference, int requiredMatches) {
  SearchPlan plan;
  plan.scoring = scoringFor(shape, reference);
  const Scoring& scoring = plan.scoring;
  plan.requiredMatches = requiredMatches;
  plan.draws = scoring.mains + scoring.extras;
  // Columns held per value, largest first: a set matching requiredMatches columns has at
  // least as many draws on reference values as it takes of the largest to reach it.
  std::array<int, kMostCandidateNumbers + 1> held{};
  std::size_t distinct = 0;
  ValueBit counted;
  for (int drawn = 0; drawn < scoring.mainBound; ++drawn) {
    const auto at = static_cast<std::size_t>(drawn);
    if (scoring.mainColumns[at] == 0) continue;
    plan.mainHits[at / 8] = static_cast<std::uint8_t>(plan.mainHits[at / 8] | 1u << (at % 8));
    // Results that give one value (0 and 1 when a 0 is taken as 1) count it once.
    const ValueBit& bit = scoring.mainBits[at];
    if ((counted.low & bit.low) != 0 || (counted.high & bit.high) != 0) continue;
    counted.low |= bit.low;
    counted.high |= bit.high;
    if (distinct < held.size()) held[distinct++] = scoring.mainColumns[at];
  }
  // A set's own-drum balls are different values too (two alike are no attempt): each value
  // once, a drawn 0 taken as 1 being result 1's.
  for (int drawn = 0; drawn < scoring.extraBound; ++drawn) {
    const auto at = static_cast<std::size_t>(drawn);
    if (scoring.extraColumns[at] == 0) continue;
    plan.extraHits[at / 8] = static_cast<std::uint8_t>(plan.extraHits[at / 8] | 1u << (at % 8));
    if (drawn == 0 && scoring.zeroTakenAsOne) continue;
    if (distinct < held.size()) held[distinct++] = scoring.extraColumns[at];
  }
  std::sort(held.begin(), held.end(), std::greater<>());
  // One more than a set draws when no set can match.
  plan.minHits = plan.draws + 1;
  int reached = 0;
  for (std::size_t i = 0; i < distinct && plan.minHits > plan.draws; ++i) {
    reached += held[i];
    if (reached >= requiredMatches) plan.minHits = static_cast<int>(i + 1);
  }
  const auto draws = static_cast<std::uint64_t>(plan.draws);
  for (std::size_t i = 0; i < plan.draw.size(); ++i) plan.draw[i] = stepsOf(i);
  plan.set = stepsOf(draws);
  for (std::size_t lane = 0; lane < plan.laneStart.size(); ++lane)
    plan.laneStart[lane] = stepsOf(draws * lane);
  plan.round = stepsOf(draws * kLaneTrials);
  plan.subBlock = stepsOf(draws * kSubBlockTrials);
  return plan;
}

namespace {
// A set scored from its start seed, its draws taken straight from that seed so that sets in a
// row do not wait on each other.
SetScore scoreSetAt(const SearchPlan& plan, std::uint32_t seed) {
  const Scoring& scoring = plan.scoring;
  SetTally tally;
  for (int i = 0; i < scoring.mains; ++i)
    tally.main(scoring, scoring.mainDivider(plan.draw[static_cast<std::size_t>(i) + 1](seed) >> 16));
  const auto extraAt = [&](int ball) {
    return scoring.extraDivider(plan.draw[static_cast<std::size_t>(scoring.mains + ball) + 1](seed) >> 16);
  };
  if (scoring.extras >= 1) {
    const std::uint32_t first = extraAt(0);
    tally.extra(scoring, first);
    if (scoring.extras == 2) tally.secondExtra(scoring, first, extraAt(1));
  }
  return tally.score();
}
}  // namespace

SubScan scanExact(const SearchPlan& plan, std::uint32_t seed, std::uint32_t trials) {
  std::uint32_t attempts = 0;
  for (std::uint32_t trial = 0; trial < trials; ++trial) {
    const SetScore score = scoreSetAt(plan, seed);
    attempts += static_cast<std::uint32_t>(score.isAttempt);
    if (score.matchCount >= plan.requiredMatches) return {attempts, static_cast<int>(trial)};
    seed = plan.set(seed);
  }
  return {attempts, -1};
}

std::uint32_t trialOfAttempt(const SearchPlan& plan, std::uint32_t seed, std::uint32_t attempt) {
  std::uint32_t trial = 0;
  for (std::uint32_t seen = 0;; ++trial, seed = plan.set(seed)) {
    seen += static_cast<std::uint32_t>(scoreSetAt(plan, seed).isAttempt);
    if (seen == attempt) return trial;
  }
}

void scanBlock(const SearchPlan& plan, bool lanes, std::uint32_t seed, std::uint32_t trials,
               std::uint64_t block, const std::atomic<std::uint64_t>& stopFrom, BlockScan& out) {
  out = BlockScan{};
  std::array<SubScan, kLaneChunk> scans{};
  for (std::uint32_t first = 0, sub = 0; first < trials;) {
    if (stopFrom.load(std::memory_order_relaxed) <= block) {
      out.abandoned = true;
      return;
    }
    // Whole sub-blocks go to the lanes in chunks; a short last one is scanned on its own.
    std::uint32_t count = std::min(kLaneChunk, (trials - first) / kSubBlockTrials);
    if (lanes && count > 0) {
      count = scanSubBlocks(plan, seed, count, scans.data());
    } else {
      scans[0] = lanes ? scanLanes(plan, seed, std::min(kSubBlockTrials, trials - first))
                       : scanExact(plan, seed, std::min(kSubBlockTrials, trials - first));
      count = 1;
    }
    for (std::uint32_t k = 0; k < count; ++k, ++sub, first += kSubBlockTrials) {
      out.subAttempts[sub] = static_cast<std::uint16_t>(scans[k].attempts);
      out.attempts += scans[k].attempts;
      if (scans[k].match >= 0) {
        out.match = first + static_cast<std::uint32_t>(scans[k].match);
        return;
      }
      seed = plan.subBlock(seed);
    }
  }
}

int usableCores() {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return std::max(1, CPU_COUNT(&allowed));
  return 1;
}

namespace {

std::atomic<std::uint64_t> scannedTwice{0};

// A progress point as the search passes it: its count, and where randomSeed stands there.
struct ProgressPoint {
  std::uint64_t attempts = 0;
  std::uint32_t seed = 0;
  bool endsBlock = false;  // the last point of its block: afterBlock follows it
};
// A block's attempts pass this many points at most.
constexpr std::uint32_t kMostPointsABlock = kMaxBlockTrials / kProgressInterval + 1;

// What taking one block gives: its points, and whether the search ended in it.
struct TakenBlock {
  std::uint32_t points = 0;
  std::array<ProgressPoint, kMostPointsABlock> point{};
  bool ended = false;
};

// The blocks' results taken in order: the progress points as their counts pass, and the end.
// It touches no state of the program's, so that any thread may take the blocks.
class InOrder {
 public:
  InOrder(const SearchPlan& plan, bool lanes, std::uint32_t seed, std::uint32_t blockTrials)
      : plan_(plan), lanes_(lanes), seed_(seed), blockTrials_(blockTrials) {}

  TakenBlock take(std::uint64_t block, const BlockScan& scan) {
    TakenBlock taken;
    const std::uint64_t end = attempts_ + scan.attempts;
    const std::uint64_t firstTrial = block * blockTrials_;
    for (; nextProgress_ <= end; nextProgress_ += kProgressInterval) {
      // randomSeed stands where the serial search leaves it at this point: after its set.
      std::uint64_t before = attempts_;
      std::uint32_t sub = 0;
      while (before + scan.subAttempts[sub] < nextProgress_) before += scan.subAttempts[sub++];
      const std::uint64_t subFirst = firstTrial + std::uint64_t{sub} * kSubBlockTrials;
      const std::uint32_t subSeed = stepSets(seed_, subFirst, plan_.draws);
      const auto attempt = static_cast<std::uint32_t>(nextProgress_ - before);
      // The thread that takes the blocks finds every point: in lanes, it keeps up with many.
      const std::uint32_t trial =
          lanes_ ? trialOfAttemptLanes(plan_, subSeed, attempt) : trialOfAttempt(plan_, subSeed, attempt);
      taken.point[taken.points++] = {nextProgress_, stepSets(seed_, subFirst + trial + 1, plan_.draws)};
    }
    if (taken.points != 0) taken.point[taken.points - 1].endsBlock = true;
    attempts_ = end;
    if (scan.match < 0) return taken;
    const std::uint64_t matchTrial = firstTrial + static_cast<std::uint64_t>(scan.match);
    const std::uint32_t matchSeed = stepSets(seed_, matchTrial, plan_.draws);
    seedAfter_ = plan_.set(matchSeed);
    result_ = {static_cast<double>(attempts_), drawCandidate(plan_.scoring, matchSeed), true};
    taken.ended = true;
    return taken;
  }

  void unmatched(std::uint64_t trialLimit) {
    seedAfter_ = stepSets(seed_, trialLimit, plan_.draws);
    result_ = {static_cast<double>(attempts_), Candidate{}, false};
  }
  // The outcome once the search has ended, with randomSeed put where the serial search leaves it.
  SearchResult outcome() const {
    randomSeed = seedAfter_;
    return result_;
  }

 private:
  const SearchPlan& plan_;
  bool lanes_;
  std::uint32_t seed_;
  std::uint32_t blockTrials_;
  std::uint64_t attempts_ = 0;
  std::uint64_t nextProgress_ = kFirstProgressAt;
  std::uint32_t seedAfter_ = 0;
  SearchResult result_{};
};

// The progress calls of one point, on the caller's thread, randomSeed as the serial search has it.
void report(const ProgressCall& progress, const ProgressPoint& point) {
  randomSeed = point.seed;
  progress.call(progress.context, static_cast<double>(point.attempts));
  if (point.endsBlock && progress.afterBlock != nullptr) progress.afterBlock();
}

// A short spin before sleeping: a block ends every fraction of a millisecond, so a wait is
// usually over before a futex call would return.
void pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}
constexpr int kSpins = 256;
// Blocks in flight a thread: many milliseconds of the others' work, so that one helper the
// system preempts mid-block holds up nobody while the window fills behind it.
constexpr std::uint64_t kWindowPerThread = 64;
// Points taken and not yet reported: many milliseconds of every core's blocks, so that the
// caller, preempted, holds up nobody either.
constexpr std::uint64_t kHeldPoints = std::uint64_t{1} << 13;

// One finished block's result, published by the thread that scanned it first: a block whose
// thread is late is scanned again by one that has nothing else to do, to the same result.
struct alignas(64) Slot {
  std::atomic<std::uint32_t> holds{0};    // the block it holds plus one, low 32 bits; 0: none yet
  std::atomic<std::uint32_t> writer{0};   // the block whose result is written here, plus one
  std::atomic<std::uint32_t> rescuer{0};  // the block a second thread scans, plus one
  BlockScan scan;
};

enum class Claim : std::uint8_t { Block, WindowFull, NoneLeft };

// Blocks handed out in order to the helpers and the caller without a lock: a block is claimed
// by one step of nextBlock and its result published in its slot. Whichever thread holds the
// token takes the published slots in order and queues their progress points, which the caller
// alone reports. The window bounds memory however far the helpers run ahead.
struct SharedScan {
  const SearchPlan* plan = nullptr;
  InOrder* order = nullptr;  // used by the token's holder only
  bool lanes = false;
  std::uint32_t seed = 0;
  std::uint32_t blockTrials = 0;
  std::uint64_t trialLimit = 0;
  std::uint64_t blockCount = 0;
  std::uint64_t firstBlock = 0;  // the first block scanned here
  std::uint64_t window = 1;
  std::unique_ptr<Slot[]> slots;
  std::unique_ptr<ProgressPoint[]> points;  // kHeldPoints, a ring

  alignas(64) std::atomic<std::uint64_t> nextBlock{0};  // the next to hand out
  alignas(64) std::atomic<std::uint64_t> taken{0};      // blocks taken in order
  std::atomic<std::uint64_t> stopFrom{~std::uint64_t{0}};
  std::atomic<std::uint64_t> pointsQueued{0};
  std::atomic<bool> ended{false};
  std::atomic<bool> token{false};  // held by the thread taking the slots
  // Stepped at each block taken: the caller waits on it when it has nothing to do.
  std::atomic<std::uint32_t> news{0};
  std::atomic<bool> callerAsleep{false};
  alignas(64) std::atomic<std::uint64_t> pointsReported{0};
  // Stepped as the window gains room and at the end: helpers with no room wait on it.
  alignas(64) std::atomic<std::uint32_t> room{0};
  std::atomic<int> helpersAsleep{0};

  Claim claim(std::uint64_t& block) {
    std::uint64_t next = nextBlock.load(std::memory_order_relaxed);
    for (;;) {
      if (next >= blockCount || next >= stopFrom.load()) return Claim::NoneLeft;
      // A slot is written again only once the block it held is taken.
      if (next >= taken.load(std::memory_order_acquire) + window) return Claim::WindowFull;
      if (nextBlock.compare_exchange_weak(next, next + 1, std::memory_order_relaxed)) {
        block = next;
        return Claim::Block;
      }
    }
  }

  void scan(std::uint64_t block) {
    BlockScan result;
    scanBlock(*plan, lanes, stepSets(seed, block * blockTrials, plan->draws),
              trialsInBlock(trialLimit, blockTrials, block), block, stopFrom, result);
    // No block past a match is wanted: the first match in order is this one or before it.
    if (result.match >= 0)
      for (std::uint64_t stop = stopFrom.load(); stop > block + 1;)
        if (stopFrom.compare_exchange_weak(stop, block + 1)) break;
    publish(block, result);
    takeReady();
  }

  // The first of the block's scans to end writes its slot; a later one finds the writer set
  // (or the slot passed on to a later block) and leaves it.
  void publish(std::uint64_t block, const BlockScan& result) {
    Slot& slot = slots[block % window];
    const auto tag = static_cast<std::uint32_t>(block + 1);
    std::uint32_t previous =
        block >= firstBlock + window ? static_cast<std::uint32_t>(block + 1 - window) : 0;
    if (!slot.writer.compare_exchange_strong(previous, tag)) {
      scannedTwice.fetch_add(1, std::memory_order_relaxed);
      return;
    }
    slot.scan = result;
    slot.holds.store(tag);
  }

  // For a thread with no block to claim: scans again the first block in order that is not
  // published yet and that no other thread scans again, when there is one. Its own thread may
  // be preempted or slowed down, and the others wait for it.
  bool rescue() {
    const std::uint64_t from = taken.load();
    const std::uint64_t to = std::min(nextBlock.load(), stopFrom.load());
    for (std::uint64_t block = from; block < to && block < from + window; ++block) {
      Slot& slot = slots[block % window];
      const auto tag = static_cast<std::uint32_t>(block + 1);
      if (slot.holds.load() == tag || slot.rescuer.exchange(tag) == tag) continue;
      scan(block);
      return true;
    }
    return false;
  }

  // The next block in order is published, and its points have room.
  bool canTake() const {
    if (ended.load()) return false;
    const std::uint64_t next = taken.load();
    return slots[next % window].holds.load() == static_cast<std::uint32_t>(next + 1) &&
           pointsQueued.load() + kMostPointsABlock <= pointsReported.load() + kHeldPoints;
  }

  // Takes the published slots in order while it holds the token. A slot published while
  // another thread held it is taken by that thread, which looks again once it lets go.
  void takeReady() {
    while (canTake()) {
      if (token.exchange(true)) return;
      while (canTake()) takeNext();
      token.store(false);
    }
  }

  void takeNext() {
    const std::uint64_t block = taken.load(std::memory_order_relaxed);
    const TakenBlock got = order->take(block, slots[block % window].scan);
    const std::uint64_t queued = pointsQueued.load(std::memory_order_relaxed);
    for (std::uint32_t i = 0; i < got.points; ++i) points[(queued + i) % kHeldPoints] = got.point[i];
    pointsQueued.store(queued + got.points);
    const bool last = got.ended || block + 1 == blockCount;
    if (!got.ended && last) order->unmatched(trialLimit);
    if (got.ended) stopFrom.store(block + 1);
    if (last) ended.store(true);
    taken.store(block + 1, std::memory_order_release);
    wakeHelpers();
    news.fetch_add(1);
    if (callerAsleep.load()) news.notify_one();
  }

  // For a helper that found the window full: until a block is taken or the search ends.
  void waitForRoom() {
    const std::uint32_t seen = room.load();
    // The end may have come before seen was read: it is checked after.
    const auto stillFull = [&] {
      const std::uint64_t next = nextBlock.load(std::memory_order_relaxed);
      return room.load() == seen && next < stopFrom.load() &&
             next >= taken.load(std::memory_order_acquire) + window;
    };
    for (int spin = 0; spin < kSpins; ++spin) {
      if (!stillFull()) return;
      pause();
    }
    helpersAsleep.fetch_add(1);
    if (stillFull()) room.wait(seen);
    helpersAsleep.fetch_sub(1);
  }

  void wakeHelpers() {
    room.fetch_add(1);
    if (helpersAsleep.load() != 0) room.notify_all();
  }

  // For the caller with nothing to report, take or scan: until another block is taken.
  void waitForNews(std::uint32_t seen) {
    for (int spin = 0; spin < kSpins; ++spin) {
      if (news.load() != seen) return;
      pause();
    }
    callerAsleep.store(true);
    if (news.load() == seen) news.wait(seen);
    callerAsleep.store(false);
  }

  // The caller's own work: reports the queued points; true once the search has ended and
  // every point is reported.
  bool reportQueued(const ProgressCall& progress) {
    const bool over = ended.load();
    const std::uint64_t queued = pointsQueued.load();
    for (std::uint64_t next = pointsReported.load(std::memory_order_relaxed); next < queued; ++next) {
      report(progress, points[next % kHeldPoints]);
      pointsReported.store(next + 1);
    }
    return over;
  }
};

void helpScan(void* context) {
  auto& shared = *static_cast<SharedScan*>(context);
  for (std::uint64_t block = 0;;) {
    switch (shared.claim(block)) {
      case Claim::Block: shared.scan(block); break;
      case Claim::WindowFull:
        shared.takeReady();
        if (!shared.rescue()) shared.waitForRoom();
        break;
      case Claim::NoneLeft:
        if (!shared.rescue()) return;
        break;
    }
  }
}

// Stops the helpers however the caller leaves: at the end, or by a progress call that stops
// the program.
class HelpersOut {
 public:
  explicit HelpersOut(SharedScan& shared) : shared_(shared) {}
  ~HelpersOut() {
    shared_.stopFrom.store(0);
    shared_.wakeHelpers();
    endHelpers();
  }
  HelpersOut(const HelpersOut&) = delete;
  HelpersOut& operator=(const HelpersOut&) = delete;

 private:
  SharedScan& shared_;
};

}  // namespace

std::uint64_t blocksScannedTwice() { return scannedTwice.load(std::memory_order_relaxed); }

SearchResult runSearch(const SearchPlan& plan, std::uint64_t trialsPerPeriod, std::uint32_t seed,
                       ProgressCall progress, const SearchOptions& options) {
  const std::uint64_t trialLimit = options.trialLimit != 0 ? options.trialLimit : trialsPerPeriod;
  const bool lanes = options.vectorLanes && lanesAvailable();
  const std::uint32_t blockTrials =
      std::clamp(options.blockTrials / kSubBlockTrials * kSubBlockTrials, kSubBlockTrials, kMaxBlockTrials);
  const std::uint64_t blockCount = (trialLimit + blockTrials - 1) / blockTrials;
  const int threads = options.threads > 0 ? options.threads : usableCores();
  InOrder order(plan, lanes, seed, blockTrials);
  const std::atomic<std::uint64_t> never{~std::uint64_t{0}};

  BlockScan scan;
  std::uint64_t block = 0;
  // Blocks from `block` up to `last` scanned by the caller alone; true once one matched.
  auto scanAlone = [&](std::uint64_t last) {
    for (; block < last; ++block) {
      scanBlock(plan, lanes, stepSets(seed, block * blockTrials, plan.draws),
                trialsInBlock(trialLimit, blockTrials, block), block, never, scan);
      const TakenBlock taken = order.take(block, scan);
      for (std::uint32_t i = 0; i < taken.points; ++i) report(progress, taken.point[i]);
      if (taken.ended) return true;
    }
    if (block == blockCount) order.unmatched(trialLimit);
    return false;
  };
  // Alone at first: a short search ends before helpers would have started.
  if (scanAlone(threads > 1 ? std::min<std::uint64_t>(options.soloBlocks, blockCount) : blockCount) ||
      block == blockCount)
    return order.outcome();

  SharedScan shared;
  shared.plan = &plan;
  shared.order = &order;
  shared.lanes = lanes;
  shared.seed = seed;
  shared.blockTrials = blockTrials;
  shared.trialLimit = trialLimit;
  shared.blockCount = blockCount;
  shared.window = kWindowPerThread * static_cast<std::uint64_t>(threads);
  shared.firstBlock = block;
  shared.nextBlock.store(block);
  shared.taken.store(block);
  try {
    shared.slots = std::make_unique<Slot[]>(shared.window);
    shared.points = std::make_unique<ProgressPoint[]>(kHeldPoints);
  } catch (const std::bad_alloc&) {
    // No room to share the work: the caller scans on alone, to the same outcome.
    scanAlone(blockCount);
    return order.outcome();
  }
  beginHelpers(threads - 1, helpScan, &shared);
  HelpersOut helpersOut(shared);
  for (std::uint64_t next = 0;;) {
    const std::uint32_t seen = shared.news.load();
    if (shared.reportQueued(progress)) return order.outcome();
    shared.takeReady();
    if (shared.ended.load()) continue;
    // A block of its own between reports: the ring holds many blocks' points meanwhile.
    if (shared.claim(next) == Claim::Block) shared.scan(next);
    else if (!shared.rescue()) shared.waitForNews(seen);
  }
}

}  // namespace lp::search_detail
