#pragma once
// The search for a small wheel: tickets of `places` numbers of a pool of v (bits of a mask)
// such that every draw of p numbers of the pool meets some ticket in at least t of them.
// Greedy tickets first, then simulated annealing on each smaller size, in chains of their
// own, each from its own seed, in rounds of a fixed count of tries, so that the result
// depends on the seed alone.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

#include "tools/wheel_proof.h"

namespace lp::tools {

struct DesignAsk {
  int poolSize = 0;
  int places = 0;
  int t = 0;
  int p = 0;
};

// The draws a search must meet; past this a search is refused, as its tables would not fit.
inline constexpr std::int64_t kMostTargets = 4'000'000;
std::int64_t designTargets(const DesignAsk& ask);

// The least size a wheel of the ask can have, as far as the program can tell.
std::int64_t designFloor(const DesignAsk& ask);

struct SearchLimits {
  std::chrono::steady_clock::time_point deadline;
  std::uint64_t seed = 0;
  int threads = 1;
  // The tries a chain gives one size, over its rounds, before the search stops there; a
  // search that took more to come so far gives it as many as it took.
  std::int64_t triesPerSize = 500'000;
};

struct SearchResult {
  std::vector<PoolMask> tickets;
  bool stoppedByTime = false;
};

// The chains run side by side; their count is fixed so that a seed gives the same wheel on
// any machine. A few deep chains reach smaller wheels in the same time than many shallow
// ones. `bestSoFar` is kept at the smallest size found, for a progress line. The search
// ends at the least size the ask can have, when a size is given up, or at the deadline.
inline constexpr int kSearchChains = 15;
SearchResult searchDesign(const DesignAsk& ask, const SearchLimits& limits, std::atomic<int>& bestSoFar);

// Whether every p-subset of the pool meets a ticket in t numbers: the search's own check.
bool meetsDesign(const DesignAsk& ask, const std::vector<PoolMask>& tickets);

}  // namespace lp::tools
