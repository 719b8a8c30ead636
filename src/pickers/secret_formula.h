#pragma once
// The secret formula: random candidate sets are drawn until one holds five or all six of the
// latest draw's numbers, then a fresh random pick is shown.

#include <array>
#include <cstdint>

#include "console/random.h"
#include "history/games.h"

namespace lp {

// Columns 1 to 6 of the row a search compares with.
using ReferenceSet = std::array<std::int16_t, 6>;
using Candidate = std::array<std::int16_t, 6>;

inline constexpr int kCandidateBound = 50;      // randomBelow 50: 0 to 49, a 0 taken as 1
inline constexpr int kFirstProgressAt = 32767;  // then one every 32766 attempts
inline constexpr int kProgressInterval = 32766;
// A set is six draws of a generator of period 2^32, so the sets come round again after 2^31:
// a search that has drawn that many without a match never finds one.
inline constexpr std::uint32_t kTrialsPerPeriod = std::uint32_t{1} << 31;

struct SearchResult {
  double attemptCount;
  Candidate candidate;  // the set that ended the search
  bool matched = true;  // false: the generator's whole period passed without a match
};

struct SearchOptions {
  int threads = 0;                                     // 0: every core this process may run on
  bool vectorLanes = true;                             // the AVX2 kernel where the processor has it
  std::uint32_t blockTrials = std::uint32_t{1} << 16;  // sets a block; a multiple of 256
  std::uint32_t soloBlocks = 4;                        // blocks the caller scans alone before helpers join
  std::uint32_t trialLimit = kTrialsPerPeriod;         // sets drawn before giving up
};

// How many reference columns any candidate can match at all: those from 1 to 49.
int matchableColumns(const ReferenceSet& reference);

namespace search_detail {
inline constexpr int kCountShift = 56;  // above the bits of the values 1 to 49
inline constexpr std::uint64_t kValueBits = (std::uint64_t{1} << kCountShift) - 1;
// Six values below bit kCountShift sum without reaching it (6 * 2^49 < 2^52), and six
// counts of at most 6 fit in the 8 bits above it.
static_assert(kCandidateBound + 3 <= kCountShift && 6 * 6 < 256);

// For each randomBelow result 0 to 49: the bit of the candidate value it gives (0 gives 1)
// and, from kCountShift up, how many reference columns hold that value. A set's entries
// summed give its match count on top, and bits that equal their OR when no value repeats.
using EntryTable = std::array<std::uint64_t, kCandidateBound>;
EntryTable entriesFor(const ReferenceSet& reference);

// The six values a set's draws give, drawn again from the seed at the set's start.
Candidate redrawCandidate(std::uint32_t seed);

// One set scored from its six entries: whether it is an attempt (no value repeats) and, for
// an attempt, its match count.
struct SetScore {
  int isAttempt;
  int matchCount;
};
inline SetScore scoreEntries(std::uint64_t sum, std::uint64_t any) {
  // About a quarter repeat, too many for a branch to guess, so the test is arithmetic:
  // repeats - 1 wraps to the top bit only when no value repeats.
  const std::uint64_t repeats = (sum ^ any) & kValueBits;
  const int isAttempt = static_cast<int>((repeats - 1) >> 63);
  return {isAttempt, static_cast<int>(sum >> kCountShift) * isAttempt};
}
}  // namespace search_detail

// Draws candidates from the program's generator until one matches requiredMatches columns of
// reference. onProgress(attemptCount) runs at attempts 32767, 32767 + 32766, ..., before the
// success test of that attempt. Gives up, unmatched, after trialLimit sets. This is the plain
// serial search, the reference for the faster one in search/parallel_search.h.
template <class OnProgress>
SearchResult countAttempts(const ReferenceSet& reference, int requiredMatches, OnProgress&& onProgress,
                           std::uint32_t trialLimit = kTrialsPerPeriod) {
  using namespace search_detail;
  const EntryTable entries = entriesFor(reference);
  double attemptCount = 0;
  // Stepped before its test, so it starts one below the 1 of a test-then-step count.
  std::int16_t progressCounter = 0;
  std::uint32_t seed = randomSeed;  // the generator's, kept in a register and handed back
  for (std::uint32_t trial = 0; trial != trialLimit; ++trial) {
    const std::uint32_t seedAtStart = seed;
    // All six are drawn before the repeat test: a repeat redraws the whole set.
    std::uint64_t sum = 0;
    std::uint64_t any = 0;
    for (int slot = 1; slot <= 6; ++slot) {
      const std::uint64_t entry = entries[static_cast<std::size_t>(randomBelow(seed, kCandidateBound))];
      sum += entry;
      any |= entry;
    }
    // A set with a repeat is no attempt; it only steps the counts.
    const auto [isAttempt, matchCount] = scoreEntries(sum, any);
    attemptCount += static_cast<double>(isAttempt);
    progressCounter = static_cast<std::int16_t>(progressCounter + isAttempt);
    if (progressCounter == kFirstProgressAt) {
      randomSeed = seed;
      onProgress(attemptCount);
      progressCounter = 1;
    }
    if (matchCount >= requiredMatches) {
      randomSeed = seed;
      return {attemptCount, redrawCandidate(seedAtStart)};
    }
  }
  randomSeed = seed;
  return {attemptCount, Candidate{}, false};
}

// Item 5 of the game menu: the choice of search for the latest draw.
void secretFormula(Game game);

// One search against referenceRow, with its progress lines, ended by the game's random pick,
// or by a notice once the generator's whole period has passed without a match.
void matchSearch(Game game, int referenceRow, int requiredMatches, const SearchOptions& options = {});

}  // namespace lp
