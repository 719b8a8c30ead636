/*
 * Sets the generator's starting seed, from the fixed value when one is stored, otherwise from the
 * local time of day.
 */
#include "console/random.h"

#include <ctime>

namespace lp {

std::uint32_t randomSeed = 0;

namespace {
std::optional<std::uint32_t> fixedSeed;
}

void setFixedSeed(std::optional<std::uint32_t> seed) { fixedSeed = seed; }

void seedFromClock() {
  if (fixedSeed) {
    randomSeed = *fixedSeed;
    return;
  }
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  const auto hundredths = static_cast<std::uint32_t>(now.tv_nsec / 10000000);
  const auto low = static_cast<std::uint32_t>(local.tm_hour * 256 + local.tm_min);
  const auto high = static_cast<std::uint32_t>(local.tm_sec) * 256u + hundredths;
  // At 13:05:30.25 low is 3333 and high is 7705, giving 7705 * 65536 + 3333.
  randomSeed = (high << 16) | low;
}

}  // namespace lp
