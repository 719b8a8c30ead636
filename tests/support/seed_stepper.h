#pragma once
// The generator's step, done on its own so that tests can foresee what the pickers draw.
// Header-only, for unit and end-to-end tests alike.

#include <cstdint>
#include <vector>

namespace lp::testing {

struct SeedStepper {
  std::uint32_t seed;
  int below(int n) {
    seed = seed * 134775813u + 1u;
    return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
  }
  int nonZeroBelow(int n) {
    int v = 0;
    while (v == 0) v = below(n);
    return v;
  }
  // n different numbers from 1 to m - 1 in the order drawn; a repeat redraws them all.
  std::vector<int> uniqueSet(int n, int m) {
    for (;;) {
      std::vector<int> set;
      set.reserve(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) set.push_back(nonZeroBelow(m));
      bool repeat = false;
      for (std::size_t i = 0; i < set.size(); ++i)
        for (std::size_t k = i + 1; k < set.size(); ++k) repeat = repeat || set[i] == set[k];
      if (!repeat) return set;
    }
  }
};

}  // namespace lp::testing
