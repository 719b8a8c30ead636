// The secret formula's sets scored 32 at a time in AVX2 lanes. The program is built for the
// baseline processor: this kernel is compiled for AVX2 alone and chosen at run time.

#include <algorithm>
#include <cstdint>

#include "pickers/search/parallel_search.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define LOTTOPICK_AVX2_LANES 1
#include <immintrin.h>
#endif

namespace lp::search_detail {

namespace {

// randomBelow 50 of a 16-bit value h, as multiplies: h / 50 = (h / 2) / 25, and for h / 2
// below 2^15 the quotient by 25 is (h / 2 * 20972) >> 19 exactly.
constexpr std::uint32_t kHalfQuotientMul = 20972;
constexpr bool quotientHolds() {
  for (std::uint32_t h = 0; h < 65536; ++h)
    if (((h >> 1) * kHalfQuotientMul) >> 19 != h / kCandidateBound) return false;
  return true;
}
static_assert(quotientHolds());

#ifdef LOTTOPICK_AVX2_LANES

struct RoundTally {
  std::uint32_t repeats;
  std::uint32_t flagged;
};

// Four vectors of eight 32-bit seeds, one per set of the round, stepped together.
struct RoundSeeds {
  __m256i part[4];
};

// One draw of the 32 sets: randomBelow 50 in 32 bytes, in the fixed lane order the packing
// gives (the same for every draw, so each byte stays with one set).
__attribute__((target("avx2"))) inline __m256i drawBytes(const RoundSeeds& seeds, __m256i mul, __m256i add,
                                                         __m256i bound) {
  __m256i high[4];
  for (int k = 0; k < 4; ++k)
    high[k] = _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(seeds.part[k], mul), add), 16);
  __m256i rest[2];
  for (std::size_t k = 0; k < 2; ++k) {
    const __m256i h = _mm256_packus_epi32(high[2 * k], high[2 * k + 1]);
    const __m256i q = _mm256_srli_epi16(
        _mm256_mulhi_epu16(_mm256_srli_epi16(h, 1), _mm256_set1_epi16(static_cast<short>(kHalfQuotientMul))),
        3);
    rest[k] = _mm256_sub_epi16(h, _mm256_mullo_epi16(q, bound));
  }
  return _mm256_packus_epi16(rest[0], rest[1]);
}

// Scores `groups` groups of `rounds` rounds (at most 32) of 32 sets from seed, one group after
// another: for each group, the sets with a repeat and bit g set for each round g that may hold
// a match.
__attribute__((target("avx2"))) void scanRoundsAvx2(const SearchPlan& plan, std::uint32_t seed,
                                                    std::uint32_t groups, std::uint32_t rounds,
                                                    RoundTally* tallies) {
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
  __m256i drawMul[6];
  __m256i drawAdd[6];
  for (std::size_t i = 0; i < 6; ++i) {
    drawMul[i] = _mm256_set1_epi32(static_cast<int>(plan.draw[i + 1].mul));
    drawAdd[i] = _mm256_set1_epi32(static_cast<int>(plan.draw[i + 1].add));
  }
  const __m256i roundMul = _mm256_set1_epi32(static_cast<int>(plan.round.mul));
  const __m256i roundAdd = _mm256_set1_epi32(static_cast<int>(plan.round.add));
  // Whether drawn value r is held: byte r / 8 of the mask, bit r % 8 of it.
  alignas(16) std::uint8_t maskBytes[16] = {};
  for (int b = 0; b < 8; ++b) maskBytes[b] = static_cast<std::uint8_t>(plan.hitMask >> (8 * b));
  const __m256i maskTable =
      _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(maskBytes)));
  const __m256i bitTable = _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 4, 8,
                                            16, 32, 64, -128, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m256i low5 = _mm256_set1_epi8(0x1F);
  const __m256i low3 = _mm256_set1_epi8(7);
  const __m256i one = _mm256_set1_epi8(1);
  // One multiply: left as a constant, the compiler would spell it as three shifts and two adds.
  __m256i bound = _mm256_set1_epi16(kCandidateBound);
  asm("" : "+x"(bound));
  const __m256i belowHits = _mm256_set1_epi8(static_cast<char>(plan.minHits - 1));

  for (std::uint32_t group = 0; group < groups; ++group) {
    __m256i repeatCounts = _mm256_setzero_si256();  // bytes of -1 per repeat, summed below
    std::uint32_t flagged = 0;
    for (std::uint32_t round = 0; round < rounds; ++round) {
      __m256i value[6];
      __m256i hits = _mm256_setzero_si256();
      for (int i = 0; i < 6; ++i) {
        const __m256i drawn = drawBytes(seeds, drawMul[i], drawAdd[i], bound);
        const __m256i held =
            _mm256_shuffle_epi8(maskTable, _mm256_and_si256(_mm256_srli_epi16(drawn, 3), low5));
        const __m256i bit = _mm256_shuffle_epi8(bitTable, _mm256_and_si256(drawn, low3));
        hits = _mm256_sub_epi8(hits, _mm256_cmpeq_epi8(_mm256_and_si256(held, bit), bit));
        value[i] = _mm256_max_epu8(drawn, one);  // a 0 is taken as 1
      }
      __m256i repeated = _mm256_setzero_si256();
      for (int i = 0; i < 5; ++i)
        for (int k = i + 1; k < 6; ++k)
          repeated = _mm256_or_si256(repeated, _mm256_cmpeq_epi8(value[i], value[k]));
      repeatCounts = _mm256_sub_epi8(repeatCounts, repeated);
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
    const std::uint32_t roundSeed = stepSets(seed, std::uint64_t{round} * kLaneTrials);
    if (scanExact(plan, roundSeed, kLaneTrials).match >= 0)
      return scanExact(plan, seed, (round + 1) * kLaneTrials);  // the attempts up to it, counted again
  }
  const std::uint32_t scored = rounds * kLaneTrials;
  if (scored == trials) return {scored - tally.repeats, -1};
  const SubScan tail = scanExact(plan, stepSets(seed, scored), trials - scored);
  return {scored - tally.repeats + tail.attempts,
          tail.match < 0 ? -1 : static_cast<int>(scored) + tail.match};
}
}  // namespace
#endif

std::uint32_t scanSubBlocks(const SearchPlan& plan, std::uint32_t seed, std::uint32_t subBlocks,
                            SubScan* scans) {
#ifdef LOTTOPICK_AVX2_LANES
  if (lanesAvailable() && subBlocks <= kLaneChunk) {
    constexpr std::uint32_t rounds = kSubBlockTrials / kLaneTrials;
    RoundTally tallies[kLaneChunk];
    scanRoundsAvx2(plan, seed, subBlocks, rounds, tallies);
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
  if (lanesAvailable()) {
    const std::uint32_t rounds = std::min<std::uint32_t>(trials / kLaneTrials, 32);
    RoundTally tally{};
    scanRoundsAvx2(plan, seed, 1, rounds, &tally);
    return settle(plan, seed, rounds, tally, trials);
  }
#endif
  return scanExact(plan, seed, trials);
}

}  // namespace lp::search_detail
