// The secret formula's sets scored 32 at a time in AVX2 lanes, for every draw shape whose
// tops fit a byte table (up to 127). The program is built for the
// baseline processor: this kernel is compiled for AVX2 alone and chosen at run time.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#include "pickers/search/parallel_search.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define LOTTOPICK_AVX2_LANES 1
#include <immintrin.h>
#endif

namespace lp::search_detail {

namespace {

#ifdef LOTTOPICK_AVX2_LANES

struct RoundTally {
  std::uint32_t repeats;
  std::uint32_t flagged;
};

// Four vectors of eight 32-bit seeds, one per set of the round, stepped together.
struct RoundSeeds {
  __m256i part[4];
};

// A bound and its magic in every 16-bit lane: q = h * magic >> 16, magic = 2^16 / bound, is
// h's quotient or one below it, so h - q * bound needs at most one bound taken off.
struct LaneDivider {
  __m256i bound;
  __m256i magic;
};

// One draw of the 32 sets: randomBelow in 32 bytes, in the fixed lane order the packing gives
// (the same for every draw, so each byte stays with one set).
__attribute__((target("avx2"))) inline __m256i drawBytes(const RoundSeeds& seeds, __m256i mul, __m256i add,
                                                         const LaneDivider& divider) {
  __m256i high[4];
  for (int k = 0; k < 4; ++k)
    high[k] = _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(seeds.part[k], mul), add), 16);
  __m256i rest[2];
  for (std::size_t k = 0; k < 2; ++k) {
    const __m256i h = _mm256_packus_epi32(high[2 * k], high[2 * k + 1]);
    const __m256i q = _mm256_mulhi_epu16(h, divider.magic);
    const __m256i r = _mm256_sub_epi16(h, _mm256_mullo_epi16(q, divider.bound));
    rest[k] = _mm256_min_epu16(r, _mm256_sub_epi16(r, divider.bound));
  }
  return _mm256_packus_epi16(rest[0], rest[1]);
}

__attribute__((target("avx2"))) inline __m256i hitTable(
    const std::array<std::uint8_t, kMostDrawn / 8>& hits) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(hits.data())));
}

__attribute__((target("avx2"))) inline LaneDivider laneDivider(const Divider& divider) {
  const std::uint32_t magic = (std::uint32_t{1} << 16) / divider.bound;
  return {_mm256_set1_epi16(static_cast<short>(divider.bound)), _mm256_set1_epi16(static_cast<short>(magic))};
}

// -1 in each byte whose result the table holds: byte r / 8 of it, bit r % 8 of that byte.
__attribute__((target("avx2"))) inline __m256i hitBytes(__m256i drawn, __m256i table, __m256i bitTable,
                                                        __m256i low4, __m256i low3) {
  const __m256i held = _mm256_shuffle_epi8(table, _mm256_and_si256(_mm256_srli_epi16(drawn, 3), low4));
  const __m256i bit = _mm256_shuffle_epi8(bitTable, _mm256_and_si256(drawn, low3));
  return _mm256_cmpeq_epi8(_mm256_and_si256(held, bit), bit);
}

// Scores `groups` groups of `rounds` rounds (at most 32) of 32 sets from seed, one group after
// another: for each group, the sets with a repeat and bit g set for each round g that may hold
// a match. Mains main numbers a set, then Extras balls of the own drum. With attemptMasks, each
// round's attempts too, bit l for its set l, one word a round in order.
template <int Mains, int Extras>
__attribute__((target("avx2"))) void scanRoundsAvx2(const SearchPlan& plan, std::uint32_t seed,
                                                    std::uint32_t groups, std::uint32_t rounds,
                                                    RoundTally* tallies, std::uint32_t* attemptMasks) {
  constexpr int kDraws = Mains + Extras;
  RoundSeeds seeds;
  const __m256i start = _mm256_set1_epi32(static_cast<int>(seed));
  for (std::size_t k = 0; k < 4; ++k) {
    alignas(32) std::uint32_t mul[8];
    alignas(32) std::uint32_t add[8];
    for (std::size_t lane = 0; lane < 8; ++lane) {
      mul[lane] = plan.laneStart[8 * k + lane].mul;
      add[lane] = plan.laneStart[8 * k + lane].add;
    }
    seeds.part[k] =
        _mm256_add_epi32(_mm256_mullo_epi32(start, _mm256_load_si256(reinterpret_cast<const __m256i*>(mul))),
                         _mm256_load_si256(reinterpret_cast<const __m256i*>(add)));
  }
  __m256i drawMul[kDraws];
  __m256i drawAdd[kDraws];
  for (std::size_t i = 0; i < kDraws; ++i) {
    drawMul[i] = _mm256_set1_epi32(static_cast<int>(plan.draw[i + 1].mul));
    drawAdd[i] = _mm256_set1_epi32(static_cast<int>(plan.draw[i + 1].add));
  }
  const __m256i roundMul = _mm256_set1_epi32(static_cast<int>(plan.round.mul));
  const __m256i roundAdd = _mm256_set1_epi32(static_cast<int>(plan.round.add));
  const LaneDivider mainDivider = laneDivider(plan.scoring.mainDivider);
  const LaneDivider extraDivider = laneDivider(plan.scoring.extraDivider);
  const __m256i mainHits = hitTable(plan.mainHits);
  const __m256i extraHits = hitTable(plan.extraHits);
  const __m256i bitTable = _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 4, 8,
                                            16, 32, 64, -128, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m256i low4 = _mm256_set1_epi8(0x0F);
  const __m256i low3 = _mm256_set1_epi8(7);
  // The least value a result stands for: a 0 is taken as 1 when it is (1), each result
  // its own value otherwise (0).
  const __m256i least = _mm256_set1_epi8(plan.scoring.zeroTakenAsOne ? 1 : 0);
  const __m256i belowHits = _mm256_set1_epi8(static_cast<char>(plan.minHits - 1));
  // The packing leaves the sets' bytes in fours, in the order 0, 2, 4, 6, 1, 3, 5, 7 of the
  // fours: this puts them back in order.
  const __m256i setOrder = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);

  for (std::uint32_t group = 0; group < groups; ++group) {
    __m256i repeatCounts = _mm256_setzero_si256();  // bytes of -1 per repeat, summed below
    std::uint32_t flagged = 0;
    for (std::uint32_t round = 0; round < rounds; ++round) {
      __m256i value[Mains];
      __m256i hits = _mm256_setzero_si256();
      for (int i = 0; i < Mains; ++i) {
        const __m256i drawn = drawBytes(seeds, drawMul[i], drawAdd[i], mainDivider);
        hits = _mm256_sub_epi8(hits, hitBytes(drawn, mainHits, bitTable, low4, low3));
        value[i] = _mm256_max_epu8(drawn, least);
      }
      __m256i extra[std::max(Extras, 1)];
      for (int i = 0; i < Extras; ++i) {
        const __m256i drawn = drawBytes(seeds, drawMul[Mains + i], drawAdd[Mains + i], extraDivider);
        hits = _mm256_sub_epi8(hits, hitBytes(drawn, extraHits, bitTable, low4, low3));
        extra[i] = _mm256_max_epu8(drawn, least);
      }
      __m256i repeated = _mm256_setzero_si256();
      for (int i = 0; i + 1 < Mains; ++i)
        for (int k = i + 1; k < Mains; ++k)
          repeated = _mm256_or_si256(repeated, _mm256_cmpeq_epi8(value[i], value[k]));
      // Two own-drum balls alike are no ticket's stars; either may equal a main number.
      if constexpr (Extras == 2) repeated = _mm256_or_si256(repeated, _mm256_cmpeq_epi8(extra[0], extra[1]));
      repeatCounts = _mm256_sub_epi8(repeatCounts, repeated);
      if (attemptMasks != nullptr)
        *attemptMasks++ = ~static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_permutevar8x32_epi32(repeated, setOrder)));
      const __m256i may = _mm256_andnot_si256(repeated, _mm256_cmpgt_epi8(hits, belowHits));
      if (!_mm256_testz_si256(may, may)) flagged |= std::uint32_t{1} << round;
      for (auto& part : seeds.part) part = _mm256_add_epi32(_mm256_mullo_epi32(part, roundMul), roundAdd);
    }
    // At most 32 rounds: no byte count has wrapped.
    const __m256i sums = _mm256_sad_epu8(repeatCounts, _mm256_setzero_si256());
    tallies[group].repeats =
        static_cast<std::uint32_t>(_mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) +
                                   _mm256_extract_epi64(sums, 2) + _mm256_extract_epi64(sums, 3));
    tallies[group].flagged = flagged;
  }
}

using RoundsKernel = void (*)(const SearchPlan&, std::uint32_t, std::uint32_t, std::uint32_t, RoundTally*,
                              std::uint32_t*);

template <int... Mains>
constexpr std::array<std::array<RoundsKernel, kMostOwnDrumBalls + 1>, sizeof...(Mains) + 1> kernelTable(
    std::integer_sequence<int, Mains...>) {
  static_assert(kMostOwnDrumBalls == 2);
  return {{{nullptr, nullptr, nullptr},
           {scanRoundsAvx2<Mains + 1, 0>, scanRoundsAvx2<Mains + 1, 1>, scanRoundsAvx2<Mains + 1, 2>}...}};
}
// By main numbers a set (1 to 8) and own-drum balls after them (0 to 2).
constexpr auto kKernels = kernelTable(std::make_integer_sequence<int, kMostMainNumbers>{});

// The kernel for the plan's sets, or none where the lanes cannot draw them: a bound beyond
// the byte tables, or one a 16-bit multiply cannot divide by.
RoundsKernel kernelFor(const SearchPlan& plan) {
  const Scoring& scoring = plan.scoring;
  const auto fits = [](int bound) { return bound >= 2 && bound <= kMostDrawn; };
  if (scoring.mains < 1 || scoring.mains > kMostMainNumbers || scoring.extras > kMostOwnDrumBalls ||
      !fits(scoring.mainBound) || (scoring.extras != 0 && !fits(scoring.extraBound)))
    return nullptr;
  return kKernels[static_cast<std::size_t>(scoring.mains)][static_cast<std::size_t>(scoring.extras)];
}

bool detectAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}

#endif

}  // namespace

bool lanesAvailable() {
#ifdef LOTTOPICK_AVX2_LANES
  static const bool available = detectAvx2();
  return available;
#else
  return false;
#endif
}

#ifdef LOTTOPICK_AVX2_LANES
namespace {
// The exact outcome of `trials` sets from seed, of which the first `rounds` rounds were scored
// in lanes: flagged rounds are scanned again, the sets after the rounds scanned exactly.
SubScan settle(const SearchPlan& plan, std::uint32_t seed, std::uint32_t rounds, RoundTally tally,
               std::uint32_t trials) {
  for (std::uint32_t round = 0; tally.flagged != 0; ++round, tally.flagged >>= 1) {
    if ((tally.flagged & 1) == 0) continue;
    const std::uint32_t roundSeed = stepSets(seed, std::uint64_t{round} * kLaneTrials, plan.draws);
    if (scanExact(plan, roundSeed, kLaneTrials).match >= 0)
      return scanExact(plan, seed, (round + 1) * kLaneTrials);  // the attempts up to it, counted again
  }
  const std::uint32_t scored = rounds * kLaneTrials;
  if (scored == trials) return {scored - tally.repeats, -1};
  const SubScan tail = scanExact(plan, stepSets(seed, scored, plan.draws), trials - scored);
  return {scored - tally.repeats + tail.attempts,
          tail.match < 0 ? -1 : static_cast<int>(scored) + tail.match};
}
}  // namespace
#endif

std::uint32_t scanSubBlocks(const SearchPlan& plan, std::uint32_t seed, std::uint32_t subBlocks,
                            SubScan* scans) {
#ifdef LOTTOPICK_AVX2_LANES
  const RoundsKernel kernel = lanesAvailable() ? kernelFor(plan) : nullptr;
  if (kernel != nullptr && subBlocks <= kLaneChunk) {
    constexpr std::uint32_t rounds = kSubBlockTrials / kLaneTrials;
    RoundTally tallies[kLaneChunk];
    kernel(plan, seed, subBlocks, rounds, tallies, nullptr);
    for (std::uint32_t sub = 0; sub < subBlocks; ++sub, seed = plan.subBlock(seed)) {
      scans[sub] = settle(plan, seed, rounds, tallies[sub], kSubBlockTrials);
      if (scans[sub].match >= 0) return sub + 1;
    }
    return subBlocks;
  }
#endif
  for (std::uint32_t sub = 0; sub < subBlocks; ++sub, seed = plan.subBlock(seed)) {
    scans[sub] = scanExact(plan, seed, kSubBlockTrials);
    if (scans[sub].match >= 0) return sub + 1;
  }
  return subBlocks;
}

SubScan scanLanes(const SearchPlan& plan, std::uint32_t seed, std::uint32_t trials) {
#ifdef LOTTOPICK_AVX2_LANES
  if (const RoundsKernel kernel = lanesAvailable() ? kernelFor(plan) : nullptr; kernel != nullptr) {
    const std::uint32_t rounds = std::min<std::uint32_t>(trials / kLaneTrials, 32);
    RoundTally tally{};
    kernel(plan, seed, 1, rounds, &tally, nullptr);
    return settle(plan, seed, rounds, tally, trials);
  }
#endif
  return scanExact(plan, seed, trials);
}

std::uint32_t trialOfAttemptLanes(const SearchPlan& plan, std::uint32_t seed, std::uint32_t attempt) {
#ifdef LOTTOPICK_AVX2_LANES
  if (const RoundsKernel kernel = lanesAvailable() ? kernelFor(plan) : nullptr; kernel != nullptr) {
    constexpr std::uint32_t rounds = kSubBlockTrials / kLaneTrials;
    std::array<std::uint32_t, rounds> masks{};
    RoundTally tally{};
    for (std::uint32_t first = 0;; first += kSubBlockTrials, seed = plan.subBlock(seed)) {
      kernel(plan, seed, 1, rounds, &tally, masks.data());
      for (std::uint32_t round = 0; round < rounds; ++round) {
        std::uint32_t mask = masks[round];
        const auto held = static_cast<std::uint32_t>(std::popcount(mask));
        if (attempt > held) {
          attempt -= held;
          continue;
        }
        for (; attempt > 1; --attempt) mask &= mask - 1;  // the earlier attempts of the round
        return first + round * kLaneTrials + static_cast<std::uint32_t>(std::countr_zero(mask));
      }
    }
  }
#endif
  return trialOfAttempt(plan, seed, attempt);
}

}  // namespace lp::search_detail
