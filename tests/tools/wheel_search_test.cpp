// The search's wheels, each proven by the test's own count of every draw of the pool.
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <climits>
#include <vector>

#include "tools/wheel_search.h"

namespace lp::tools {
namespace {

// Every p-subset of the pool meets some ticket in t numbers; every ticket holds `places`.
bool ownCheck(const DesignAsk& ask, const std::vector<PoolMask>& tickets) {
  for (const PoolMask t : tickets)
    if (std::popcount(t) != ask.places || t >> ask.poolSize != 0) return false;
  for (PoolMask s = 0; s < (PoolMask{1} << ask.poolSize); ++s) {
    if (std::popcount(s) != ask.p) continue;
    bool met = false;
    for (const PoolMask t : tickets) met = met || std::popcount(s & t) >= ask.t;
    if (!met) return false;
  }
  return true;
}

// The deadline is far: the searches end by their tries, so a seed's wheel is fixed.
SearchLimits limitsFor(std::uint64_t seed, int threads, std::int64_t tries = 200'000) {
  return {std::chrono::steady_clock::now() + std::chrono::hours(1), seed, threads, tries};
}

// Designs whose least sizes are proven: the search reaches them, and the test's count proves
// each wheel. The Steiner systems S(2,4,13), S(3,4,8), S(2,3,13), S(3,4,10), S(4,5,11) and
// S(2,5,21) hold every t-subset exactly once: their size is the Schoenheim bound, the least.
TEST(WheelSearch, ReachesProvenLeastSizes) {
  struct Case {
    DesignAsk ask;
    std::size_t least;
  };
  for (const Case c :
       {Case{{7, 3, 2, 2}, 7}, Case{{9, 3, 2, 2}, 12}, Case{{8, 6, 4, 4}, 7}, Case{{12, 6, 3, 3}, 15},
        Case{{10, 6, 1, 1}, 2}, Case{{6, 6, 3, 3}, 1}, Case{{13, 4, 2, 2}, 13}, Case{{8, 4, 3, 3}, 14},
        Case{{13, 3, 2, 2}, 26}, Case{{10, 4, 3, 3}, 30}, Case{{11, 5, 4, 4}, 66}, Case{{21, 5, 2, 2}, 21}}) {
    std::atomic<int> best{INT_MAX};
    const SearchResult found = searchDesign(c.ask, limitsFor(1, 4), best);
    EXPECT_TRUE(ownCheck(c.ask, found.tickets)) << c.ask.poolSize << "," << c.ask.places << "," << c.ask.t;
    EXPECT_EQ(found.tickets.size(), c.least) << c.ask.poolSize << "," << c.ask.places << "," << c.ask.t;
    EXPECT_FALSE(found.stoppedByTime);
    EXPECT_EQ(best.load(), static_cast<int>(found.tickets.size()));
  }
}

// Lotto designs, where P draws must meet a ticket in T < P: proven, never below the least a
// single ticket can do.
TEST(WheelSearch, LottoDesignsAreMet) {
  for (const DesignAsk ask :
       {DesignAsk{10, 6, 3, 4}, DesignAsk{12, 6, 3, 6}, DesignAsk{12, 5, 2, 5}, DesignAsk{11, 6, 4, 5}}) {
    std::atomic<int> best{INT_MAX};
    const SearchResult found = searchDesign(ask, limitsFor(5, 3, 5'000), best);
    EXPECT_TRUE(ownCheck(ask, found.tickets))
        << ask.poolSize << "," << ask.places << "," << ask.t << "/" << ask.p;
    EXPECT_TRUE(meetsDesign(ask, found.tickets));
  }
}

// A seed gives the same wheel on one thread or many, a covering design or a lotto design: the
// chains' rounds are the same, whichever thread runs a chain.
TEST(WheelSearch, SameSeedSameWheel) {
  struct Case {
    DesignAsk ask;
    std::int64_t tries;
  };
  for (const auto& [ask, tries] : {Case{{11, 5, 3, 3}, 20'000}, Case{{10, 6, 3, 4}, 5'000}}) {
    std::atomic<int> one{INT_MAX};
    std::atomic<int> many{INT_MAX};
    const SearchResult a = searchDesign(ask, limitsFor(42, 1, tries), one);
    const SearchResult b = searchDesign(ask, limitsFor(42, 3, tries), many);
    EXPECT_EQ(a.tickets, b.tickets) << ask.poolSize << "," << ask.places << "," << ask.t << "/" << ask.p;
    EXPECT_TRUE(ownCheck(ask, a.tickets));
  }
}

// A deadline already past stops every chain at its greedy wheel, which still meets the ask.
TEST(WheelSearch, DeadlineStopsWithAWheelThatMeetsTheAsk) {
  const DesignAsk ask{16, 6, 3, 3};
  std::atomic<int> best{INT_MAX};
  const SearchResult found = searchDesign(ask, {std::chrono::steady_clock::now(), 3, 2, 200'000}, best);
  EXPECT_TRUE(found.stoppedByTime);
  EXPECT_TRUE(ownCheck(ask, found.tickets));
}

}  // namespace
}  // namespace lp::tools
