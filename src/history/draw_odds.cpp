#include "history/draw_odds.h"

namespace lp {

DrawShape drawShapeOf(const GameProfile& profile) {
  DrawShape shape{profile.mainCount, profile.mainMax, ExtraDrum::None, 0};
  if (profile.extraColumn == 0) return shape;
  shape.extra = profile.extraDistinct ? ExtraDrum::SameDrum : ExtraDrum::OwnDrum;
  if (shape.extra == ExtraDrum::OwnDrum) shape.extraTop = profile.extraMax;
  return shape;
}

double choose(int n, int k) {
  if (k < 0 || k > n) return 0;
  if (k > n - k) k = n - k;
  // Each partial product is itself a binomial coefficient, so every step divides exactly.
  double value = 1;
  for (int i = 1; i <= k; ++i) value = value * (n - k + i) / i;
  return value;
}

double matchChance(const DrawShape& shape, int main, std::optional<bool> extra) {
  const int k = shape.count;
  const int n = shape.top;
  const double all = choose(n, k);
  const double ways = choose(k, main) * choose(n - k, k - main);
  if (!extra || shape.extra == ExtraDrum::None) return extra.value_or(false) ? 0 : ways / all;
  if (shape.extra == ExtraDrum::SameDrum) {
    // The bonus is one of the n - k numbers not drawn as main numbers: among the ticket's
    // k - main unmatched numbers, or among the rest.
    const double split = *extra ? choose(n - k - 1, k - main - 1) : choose(n - k - 1, k - main);
    return choose(k, main) * split / all;
  }
  const double r = shape.extraTop;
  return ways / all * (*extra ? 1 / r : (r - 1) / r);
}

std::string drawWords(const DrawShape& shape, std::string_view extraWord) {
  std::string words = std::to_string(shape.count) + " of " + std::to_string(shape.top);
  switch (shape.extra) {
    case ExtraDrum::None: break;
    case ExtraDrum::SameDrum:
      words.append(" and a ").append(extraWord).append(" drawn from the ");
      words.append(std::to_string(shape.top - shape.count)).append(" left");
      break;
    case ExtraDrum::OwnDrum:
      words.append(" and a ").append(extraWord).append(" of 1 to ").append(std::to_string(shape.extraTop));
      words.append(" from its own drum");
      break;
  }
  return words;
}

}  // namespace lp
