#pragma once
// The program's random generator: one 32-bit seed, a linear congruential step.

#include <cstdint>
#include <optional>

namespace lp {

extern std::uint32_t randomSeed;

// Seeds from the time of day: low 16 bits hour*256+minute, high 16 bits second*256+hundredths.
// A fixed seed given on the command line takes the clock's place.
void seedFromClock();
void setFixedSeed(std::optional<std::uint32_t> seed);

// Advances the seed and gives (seed div 65536) mod n; 0 for n = 0 (the seed still advances).
// This form steps a copy of the seed, so that a long loop can keep it in a register.
inline int randomBelow(std::uint32_t& seed, int n) {
  seed = seed * 134775813u + 1u;
  if (n <= 0) return 0;
  return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
}

inline int randomBelow(int n) { return randomBelow(randomSeed, n); }

}  // namespace lp
