#include "pickers/search/serial_search.h"

#include <algorithm>

namespace lp {

namespace {
bool hasOwnDrum(const SearchShape& shape) { return shape.draw.extra == ExtraBall::OwnDrum; }

int boundOf(const SearchShape& shape, int top) {
  return shape.values == CandidateValues::ZeroTakenAsOne ? top + 1 : top;
}

int valueOf(bool zeroTakenAsOne, int drawn) { return zeroTakenAsOne ? std::max(drawn, 1) : drawn + 1; }
}  // namespace

int candidateNumbers(const SearchShape& shape) { return shape.draw.mainCount + (hasOwnDrum(shape) ? 1 : 0); }

bool searchable(const SearchShape& shape) {
  const DrawShape& draw = shape.draw;
  const auto topFits = [&](int top) { return top >= 1 && boundOf(shape, top) <= kMostDrawn; };
  return draw.mainCount >= 1 && candidateNumbers(shape) <= kMostCandidateNumbers && topFits(draw.mainMax) &&
         draw.mainCount <= draw.mainMax && (!hasOwnDrum(shape) || topFits(draw.extraMax));
}

std::uint64_t trialsPerPeriod(const SearchShape& shape) {
  const auto draws = static_cast<std::uint64_t>(std::max(1, candidateNumbers(shape)));
  return (std::uint64_t{1} << 32) / (draws & (~draws + 1));
}

int matchableColumns(const SearchShape& shape, const ReferenceSet& reference) {
  if (!searchable(shape)) return 0;
  const auto within = [](int value, int top) { return value >= 1 && value <= top ? 1 : 0; };
  int count = 0;
  for (int i = 0; i < shape.draw.mainCount; ++i)
    count += within(reference[static_cast<std::size_t>(i)], shape.draw.mainMax);
  if (hasOwnDrum(shape))
    count += within(reference[static_cast<std::size_t>(shape.draw.mainCount)], shape.draw.extraMax);
  return count;
}

namespace search_detail {

Divider dividerFor(int bound) {
  const auto b = static_cast<std::uint64_t>(std::max(bound, 1));
  return {static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(((std::uint64_t{1} << 32) + b - 1) / b)};
}

Scoring scoringFor(const SearchShape& shape, const ReferenceSet& reference) {
  Scoring scoring;
  if (!searchable(shape)) return scoring;  // one value, so every set repeats: no attempt at all
  const DrawShape& draw = shape.draw;
  scoring.mains = draw.mainCount;
  scoring.zeroTakenAsOne = shape.values == CandidateValues::ZeroTakenAsOne;
  scoring.mainBound = boundOf(shape, draw.mainMax);
  scoring.mainDivider = dividerFor(scoring.mainBound);
  for (int drawn = 0; drawn < scoring.mainBound; ++drawn) {
    const int value = valueOf(scoring.zeroTakenAsOne, drawn);
    const auto at = static_cast<std::size_t>(drawn);
    const int bit = value - 1;
    (bit < 64 ? scoring.mainBits[at].low : scoring.mainBits[at].high) |= std::uint64_t{1} << (bit % 64);
    // Each column counts at most once; two columns of one value both count.
    for (int i = 0; i < draw.mainCount; ++i)
      scoring.mainColumns[at] = static_cast<std::uint8_t>(scoring.mainColumns[at] +
                                                          (reference[static_cast<std::size_t>(i)] == value));
  }
  if (hasOwnDrum(shape)) {
    scoring.extraBound = boundOf(shape, draw.extraMax);
    scoring.extraDivider = dividerFor(scoring.extraBound);
    const std::int16_t ball = reference[static_cast<std::size_t>(draw.mainCount)];
    for (int drawn = 0; drawn < scoring.extraBound; ++drawn)
      scoring.extraColumns[static_cast<std::size_t>(drawn)] = valueOf(scoring.zeroTakenAsOne, drawn) == ball;
  }
  return scoring;
}

Candidate drawCandidate(const Scoring& scoring, std::uint32_t seed) {
  Candidate candidate{};
  for (int slot = 0; slot < scoring.mains; ++slot)
    candidate[static_cast<std::size_t>(slot)] =
        static_cast<std::int16_t>(valueOf(scoring.zeroTakenAsOne, randomBelow(seed, scoring.mainBound)));
  if (scoring.extraBound != 0)
    candidate[static_cast<std::size_t>(scoring.mains)] =
        static_cast<std::int16_t>(valueOf(scoring.zeroTakenAsOne, randomBelow(seed, scoring.extraBound)));
  return candidate;
}

}  // namespace search_detail

}  // namespace lp
