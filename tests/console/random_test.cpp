/*
 * Checks the random numbers against fixed values: one test steps the program-wide seed, one
 * compares it with a seed the caller holds, and two look at how the seed is set, from a fixed
 * value or the clock. The tests share randomSeed, so each one sets it before use.
 */
#include "console/random.h"

#include <gtest/gtest.h>

namespace lp {
namespace {

TEST(RandomBelow, FollowsTheLinearCongruentialStep) {
  randomSeed = 12345;
  const std::pair<int, int> draws[] = {{50, 4},  {50, 13}, {50, 25},    {46, 33},
                                       {45, 38}, {0, 0},   {1000, 833}, {65536, 5197}};
  for (const auto& [n, expected] : draws) EXPECT_EQ(randomBelow(n), expected) << n;
  // The last draw, with n = 65536, shows the seed's upper half whole: 340655249 >> 16 is 5197.
  EXPECT_EQ(randomSeed, 340655249u);  // n = 0 advanced the seed as well
}

TEST(RandomBelow, StepsAHeldSeedAsTheProgramsOwn) {
  randomSeed = 12345;
  std::uint32_t held = 12345;
  const std::pair<int, int> draws[] = {{50, 4}, {50, 13}, {50, 25}};
  for (const auto& [n, expected] : draws) EXPECT_EQ(randomBelow(held, n), expected) << n;
  EXPECT_EQ(randomSeed, 12345u);
  for (const auto& draw : draws) randomBelow(draw.first);
  EXPECT_EQ(held, randomSeed);
}

TEST(SeedFromClock, AFixedSeedTakesTheClocksPlace) {
  setFixedSeed(4294967295u);
  seedFromClock();
  EXPECT_EQ(randomSeed, 4294967295u);
  // Left fixed, the seed would have 255 in its minute byte and fail the next test.
  setFixedSeed(std::nullopt);
}

TEST(SeedFromClock, PacksTheTimeOfDay) {
  seedFromClock();
  EXPECT_LT(randomSeed & 0xFFu, 60u);           // minute
  EXPECT_LT((randomSeed >> 8) & 0xFFu, 24u);    // hour
  EXPECT_LT((randomSeed >> 16) & 0xFFu, 100u);  // hundredths
  EXPECT_LT(randomSeed >> 24, 61u);             // second
}

}  // namespace
}  // namespace lp
