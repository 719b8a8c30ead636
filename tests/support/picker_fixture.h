#pragma once
// A console test with a cleared draw table and the printer writing into a temporary file.

#include <cstdint>
#include <string>
#include <vector>

#include "history/games.h"
#include "support/memory_console.h"
#include "support/temp_folder.h"

namespace lp::testing {

class PickerTest : public ConsoleTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // What the printer has received so far.
  std::string printed() const;
  // Fills row r from column 1 with the given values.
  static void setRow(int r, const std::vector<std::int16_t>& values);

  TempFolder folder;
};

// The generator's step, done on its own so that tests can foresee what the pickers draw.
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
      for (int i = 0; i < n; ++i) set.push_back(nonZeroBelow(m));
      bool repeat = false;
      for (std::size_t i = 0; i < set.size(); ++i)
        for (std::size_t k = i + 1; k < set.size(); ++k) repeat = repeat || set[i] == set[k];
      if (!repeat) return set;
    }
  }
};

}  // namespace lp::testing
