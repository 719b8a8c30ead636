#include "history/draw_odds.h"

namespace lp {

double choose(int n, int k) {
  if (k < 0 || k > n) return 0;
  if (k > n - k) k = n - k;
  // Each partial product is itself a binomial coefficient, so every step divides exactly.
  double value = 1;
  for (int i = 1; i <= k; ++i) value = value * (n - k + i) / i;
  return value;
}

double matchChance(const DrawShape& shape, int main, std::optional<bool> extra) {
  const int k = shape.mainCount;
  const int n = shape.mainMax;
  const double all = choose(n, k);
  const double ways = choose(k, main) * choose(n - k, k - main);
  if (!extra || shape.extra == ExtraBall::None) return extra.value_or(false) ? 0 : ways / all;
  if (shape.extra == ExtraBall::Bonus) {
    // The bonus is one of the n - k numbers not drawn as main numbers: among the ticket's
    // k - main unmatched numbers, or among the rest.
    const double split = *extra ? choose(n - k - 1, k - main - 1) : choose(n - k - 1, k - main);
    return choose(k, main) * split / all;
  }
  const double r = shape.extraMax;
  return ways / all * (*extra ? 1 / r : (r - 1) / r);
}

std::string drawWords(const DrawShape& shape, std::string_view extraWord) {
  std::string words = std::to_string(shape.mainCount) + " of " + std::to_string(shape.mainMax);
  switch (shape.extra) {
    case ExtraBall::None: break;
    case ExtraBall::Bonus:
      words.append(" and a ").append(extraWord).append(" drawn from the ");
      words.append(std::to_string(shape.mainMax - shape.mainCount)).append(" left");
      break;
    case ExtraBall::OwnDrum:
      words.append(" and a ").append(extraWord).append(" of 1 to ").append(std::to_string(shape.extraMax));
      words.append(" from its own drum");
      break;
  }
  return words;
}

}  // namespace lp
