#pragma once
// The secret formula: random candidate sets are drawn until one holds five or all six of the
// latest draw's numbers, then a fresh random pick is shown.

#include <array>
#include <bit>
#include <cstdint>

#include "console/random.h"
#include "history/games.h"

namespace lp {

// Columns 1 to 6 of the row a search compares with.
using ReferenceSet = std::array<std::int16_t, 6>;
using Candidate = std::array<std::int16_t, 6>;

inline constexpr int kCandidateBound = 50;     // randomBelow 50: 0 to 49, a 0 taken as 1
inline constexpr int kFirstProgressAt = 32767;  // then one every 32766 attempts

struct SearchResult {
  double attemptCount;
  Candidate candidate;  // the set that ended the search
};

// How many reference columns any candidate can match at all: those from 1 to 49.
int matchableColumns(const ReferenceSet& reference);

// Draws candidates from the program's generator until one matches requiredMatches columns of
// reference. onProgress(attemptCount) runs at attempts 32767, 32767 + 32766, ..., before the
// success test of that attempt. Never ends when matchableColumns < requiredMatches.
template <class OnProgress>
SearchResult countAttempts(const ReferenceSet& reference, int requiredMatches, OnProgress&& onProgress) {
  // A candidate is a set of bits 1 to 49; a reference value no candidate can hold points at
  // bit 0, which is never set.
  std::array<unsigned, 6> referenceBit{};
  for (std::size_t i = 0; i < referenceBit.size(); ++i)
    referenceBit[i] = reference[i] >= 1 && reference[i] < kCandidateBound ? static_cast<unsigned>(reference[i]) : 0u;

  double attemptCount = 0;
  std::int16_t progressCounter = 1;
  Candidate candidate{};
  for (;;) {
    // All six are drawn before the repeat test: a repeat redraws the whole set.
    std::uint64_t bits = 0;
    do {
      bits = 0;
      for (auto& slot : candidate) {
        const int value = randomBelow(kCandidateBound);
        slot = static_cast<std::int16_t>(value == 0 ? 1 : value);
        bits |= std::uint64_t{1} << slot;
      }
    } while (std::popcount(bits) != 6);

    // Each column counts once; two columns with one value both count.
    int matchCount = 0;
    for (unsigned bit : referenceBit) matchCount += static_cast<int>((bits >> bit) & 1u);

    attemptCount += 1;
    if (progressCounter == kFirstProgressAt) {
      onProgress(attemptCount);
      progressCounter = 1;
    }
    ++progressCounter;
    if (matchCount >= requiredMatches) return {attemptCount, candidate};
  }
}

// Item 5 of the game menu: the choice of search for the draw in referenceRow.
void secretFormula(Game game, int referenceRow);

// One search against referenceRow, with its progress lines, ended by the game's random pick.
void matchSearch(Game game, int referenceRow, int requiredMatches);

}  // namespace lp
