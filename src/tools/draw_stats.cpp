#include "tools/draw_stats.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace lp::tools {

namespace {
bool inRange(int value, int top) { return value >= 1 && value <= top; }

// The main numbers of one draw inside the range, each once, ascending; returns how many.
// Two words of bits sort them and drop repeats at once (every form's numbers are below 128).
int distinctMain(const GameProfile& profile, const DrawNumbers& draw, std::array<int, kColumns>& out) {
  // Most histories keep each draw's numbers ascending already: then they are the answer.
  const int count = profile.mainCount;
  bool ascending =
      count > 0 && inRange(draw[0], profile.mainMax) && inRange(draw[count - 1], profile.mainMax);
  for (int c = 1; c < count; ++c) ascending = ascending && draw[c - 1] < draw[c];
  if (ascending) {
    std::copy_n(draw.begin(), count, out.begin());
    return count;
  }
  std::array<std::uint64_t, 2> present{};
  for (int c = 0; c < profile.mainCount; ++c)
    if (inRange(draw[c], profile.mainMax)) present[draw[c] / 64] |= std::uint64_t{1} << (draw[c] % 64);
  int n = 0;
  for (int word = 0; word < 2; ++word)
    for (std::uint64_t bits = present[word]; bits != 0; bits &= bits - 1)
      out[n++] = word * 64 + std::countr_zero(bits);
  return n;
}
}  // namespace

std::span<const DrawNumbers> latestDraws(std::span<const DrawNumbers> draws, int n) {
  if (n < 0 || static_cast<std::size_t>(n) >= draws.size()) return draws;
  return draws.last(static_cast<std::size_t>(n));
}

std::vector<NumberFigures> numberFigures(std::span<const DrawNumbers> draws, int firstColumn, int columns,
                                         int top) {
  // Plain counts a number apart while the draws go by; the figures are made once at the end.
  const auto side = static_cast<std::size_t>(top) + 1;
  std::vector<int> counts(side, 0), longest(side, 0), lastDraw(side, 0);  // lastDraw 0: not yet seen
  int drawNumber = 0;
  for (const DrawNumbers& draw : draws) {
    ++drawNumber;
    for (int c = firstColumn; c < firstColumn + columns; ++c) {
      const int v = draw[c - 1];
      if (!inRange(v, top) || lastDraw[v] == drawNumber) continue;
      ++counts[v];
      longest[v] = std::max(longest[v], drawNumber - lastDraw[v] - 1);
      lastDraw[v] = drawNumber;
    }
  }
  std::vector<NumberFigures> figures(static_cast<std::size_t>(top));
  for (int v = 1; v <= top; ++v) {
    NumberFigures& f = figures[v - 1];
    f.number = v;
    f.count = counts[v];
    f.longestGap = std::max(longest[v], drawNumber - lastDraw[v]);
    if (lastDraw[v] != 0) f.lastSeen = drawNumber - lastDraw[v];
  }
  return figures;
}

std::vector<PairFigures> commonestPairs(const GameProfile& profile, std::span<const DrawNumbers> draws,
                                        int limit) {
  const int side = profile.mainMax + 1;
  std::vector<int> counts(static_cast<std::size_t>(side * side), 0);
  std::array<int, kColumns> main{};
  for (const DrawNumbers& draw : draws) {
    const int n = distinctMain(profile, draw, main);
    for (int i = 0; i + 1 < n; ++i) {
      int* const row = counts.data() + static_cast<std::ptrdiff_t>(main[i]) * side;
      for (int j = i + 1; j < n; ++j) ++row[main[j]];
    }
  }
  std::vector<PairFigures> pairs;
  for (int a = 1; a < side; ++a)
    for (int b = a + 1; b < side; ++b)
      if (const int count = counts[a * side + b]; count > 0) pairs.push_back({a, b, count});
  // Ties go to the smaller pair, so the order is total and only the first `limit` are sorted.
  const auto kept = std::min(pairs.size(), static_cast<std::size_t>(std::max(limit, 0)));
  std::partial_sort(pairs.begin(), pairs.begin() + static_cast<std::ptrdiff_t>(kept), pairs.end(),
                    [](const PairFigures& x, const PairFigures& y) {
                      if (x.count != y.count) return x.count > y.count;
                      return x.first != y.first ? x.first < y.first : x.second < y.second;
                    });
  pairs.resize(kept);
  return pairs;
}

DrawStats computeDrawStats(const GameProfile& profile, std::span<const DrawNumbers> draws) {
  DrawStats stats;
  stats.draws = static_cast<int>(draws.size());
  stats.numbers = numberFigures(draws, 1, profile.mainCount, profile.mainMax);
  // Every ball of the extra kind is one drum's: a bonus alone, or both Lucky Stars together.
  if (profile.extraColumn != 0)
    stats.extra = numberFigures(draws, profile.extraColumn, profile.extraCount, profile.extraMax);
  stats.pairs = commonestPairs(profile, draws, kTopPairs);
  stats.odd.assign(static_cast<std::size_t>(profile.mainCount) + 1, 0);
  stats.low.assign(static_cast<std::size_t>(profile.mainCount) + 1, 0);
  long long total = 0;
  SumFigures sum{};
  const int mainCount = profile.mainCount, top = profile.mainMax, lowTop = lowLimit(profile);
  for (const DrawNumbers& draw : draws) {
    int odd = 0;
    int low = 0;
    int drawSum = 0;
    for (int c = 0; c < mainCount; ++c) {
      const int v = draw[c];
      drawSum += v;
      if (!inRange(v, top)) continue;
      odd += v % 2;
      low += v <= lowTop ? 1 : 0;
    }
    ++stats.odd[odd];
    ++stats.low[low];
    const bool first = &draw == draws.data();
    sum.least = first ? drawSum : std::min(sum.least, drawSum);
    sum.greatest = first ? drawSum : std::max(sum.greatest, drawSum);
    total += drawSum;
  }
  if (!draws.empty()) {
    sum.mean = static_cast<double>(total) / static_cast<double>(draws.size());
    stats.sum = sum;
  }
  return stats;
}

std::vector<NumberFigures> mostOverdue(std::span<const NumberFigures> numbers, int limit) {
  std::vector<NumberFigures> order(numbers.begin(), numbers.end());
  std::stable_sort(order.begin(), order.end(), [](const NumberFigures& x, const NumberFigures& y) {
    if (x.lastSeen.has_value() != y.lastSeen.has_value()) return !x.lastSeen.has_value();
    return x.lastSeen.value_or(0) > y.lastSeen.value_or(0);
  });
  if (order.size() > static_cast<std::size_t>(limit)) order.resize(static_cast<std::size_t>(limit));
  return order;
}

}  // namespace lp::tools
