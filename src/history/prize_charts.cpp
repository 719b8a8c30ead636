#include "history/prize_charts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <vector>

namespace lp {

namespace {
constexpr std::int64_t dollars(std::int64_t whole) { return whole * 100; }

// clang-format off: one tier a line, as the charts print them
constexpr PrizeTier kPowerballTiers[] = {
    {5, true, PrizeKind::Jackpot, 0},
    {5, false, PrizeKind::Fixed, dollars(1'000'000)},
    {4, true, PrizeKind::Fixed, dollars(50'000)},
    {4, false, PrizeKind::Fixed, dollars(100)},
    {3, true, PrizeKind::Fixed, dollars(100)},
    {3, false, PrizeKind::Fixed, dollars(7)},
    {2, true, PrizeKind::Fixed, dollars(7)},
    {1, true, PrizeKind::Fixed, dollars(4)},
    {0, true, PrizeKind::Fixed, dollars(4)},
};

// The Classic draw of Lotto 6/49.
constexpr PrizeTier kLotto649Tiers[] = {
    {6, std::nullopt, PrizeKind::Jackpot, dollars(5'000'000)},
    {5, true, PrizeKind::PoolShare, 0},
    {5, false, PrizeKind::PoolShare, 0},
    {4, std::nullopt, PrizeKind::PoolShare, 0},
    {3, std::nullopt, PrizeKind::Fixed, dollars(10)},
    {2, true, PrizeKind::Fixed, dollars(5)},
    {2, false, PrizeKind::FreePlay, 0},
};

constexpr PrizeTier kLottoTexasTiers[] = {
    {6, std::nullopt, PrizeKind::Jackpot, 0},
    {5, std::nullopt, PrizeKind::PoolShare, 0},
    {4, std::nullopt, PrizeKind::PoolShare, 0},
    {3, std::nullopt, PrizeKind::Fixed, dollars(3)},
};
// clang-format on

constexpr PrizeChart unpriced(std::span<const PrizeTier> tiers) { return {tiers, std::nullopt, "", ""}; }

constexpr PerGame<PrizeChart> kTodayCharts{
    .texas = {kLottoTexasTiers, dollars(1), "USD", "$"},
    .canadian = {kLotto649Tiers, dollars(3), "CAD", "CA$"},
    .powerBall = {kPowerballTiers, dollars(2), "USD", "$"},
};

// The classic forms have the tiers of today's form of the same game.
constexpr PerGame<PrizeChart> kClassicCharts{
    .texas = unpriced(kLottoTexasTiers),
    .canadian = unpriced(kLotto649Tiers),
    .powerBall = unpriced(kPowerballTiers),
};

constexpr std::string_view kKindWords[] = {"jackpot", "fixed", "pool share", "Free Play"};
// The same kinds in a sentence, in the order of PrizeKind.
constexpr std::string_view kKindPlurals[] = {"the jackpot", "", "pool shares", "Free Plays"};

// Digits of a whole number from 0 up with a comma every three places.
std::string grouped(std::string digits) {
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), 1, ',');
  return digits;
}
}  // namespace

const PrizeChart& prizeChartOf(GameSet set, Game game) {
  return set == GameSet::Today ? kTodayCharts[game] : kClassicCharts[game];
}

const PrizeChart& prizeChartOf(Game game) { return prizeChartOf(activeGameSet(), game); }

std::string tierName(const PrizeTier& tier, std::string_view extraWord) {
  if (tier.main == 0 && tier.extra.value_or(false)) return std::string(extraWord) + " only";
  std::string name = std::to_string(tier.main);
  if (tier.extra.value_or(false)) name.append(" + ").append(extraWord);
  return name;
}

const PrizeTier* tierWon(const PrizeChart& chart, int main, bool extraMatched) {
  const auto found = std::find_if(chart.tiers.begin(), chart.tiers.end(), [&](const PrizeTier& tier) {
    return tier.main == main && tier.extra.value_or(extraMatched) == extraMatched;
  });
  return found == chart.tiers.end() ? nullptr : &*found;
}

Chance tierOdds(const DrawShape& shape, const PrizeTier& tier) {
  return matchOdds(shape, tier.main, tier.extra);
}

Chance anyPrizeOdds(const DrawShape& shape, const PrizeChart& chart) {
  // The tiers never overlap, and all count the same outcomes.
  Chance any{0, drawOutcomes(shape)};
  for (const PrizeTier& tier : chart.tiers) any.ways += tierOdds(shape, tier).ways;
  return any;
}

double tierChance(const DrawShape& shape, const PrizeTier& tier) { return tierOdds(shape, tier).value(); }

double anyPrizeChance(const DrawShape& shape, const PrizeChart& chart) {
  return anyPrizeOdds(shape, chart).value();
}

namespace {
// The fixed prizes over every outcome of a draw, in cents: a whole number.
std::int64_t fixedPrizeCents(const DrawShape& shape, const PrizeChart& chart) {
  std::int64_t cents = 0;
  for (const PrizeTier& tier : chart.tiers)
    if (tier.kind == PrizeKind::Fixed) cents += tierOdds(shape, tier).ways * tier.cents;
  return cents;
}
}  // namespace

double fixedValueCents(const DrawShape& shape, const PrizeChart& chart) {
  return static_cast<double>(fixedPrizeCents(shape, chart)) / static_cast<double>(drawOutcomes(shape));
}

double fixedValue(const DrawShape& shape, const PrizeChart& chart) {
  return static_cast<double>(fixedPrizeCents(shape, chart)) / static_cast<double>(drawOutcomes(shape) * 100);
}

std::string moneyText(const PrizeChart& chart, std::int64_t cents) {
  std::string text = cents < 0 ? "-" : "";
  const std::int64_t size = cents < 0 ? -cents : cents;
  text.append(chart.symbol).append(grouped(std::to_string(size / 100)));
  if (const std::int64_t part = size % 100; part != 0)
    text.append(part < 10 ? ".0" : ".").append(std::to_string(part));
  return text;
}

std::string groupedDecimal(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value < 0 ? -value : value);
  std::string_view digits(text);
  const auto point = std::min(digits.find('.'), digits.size());
  std::string out = value < 0 ? "-" : "";
  out.append(grouped(std::string(digits.substr(0, point)))).append(digits.substr(point));
  return out;
}

std::string oneInFigure(const Chance& chance) {
  if (chance.ways <= 0) return "never";
  // outcomes / ways in hundredths, rounded half up, in whole numbers.
  const std::int64_t hundredths = chance.outcomes * 100;
  const std::int64_t rounded = (2 * hundredths + chance.ways) / (2 * chance.ways);
  const std::int64_t part = rounded % 100;
  std::string text(hundredths % chance.ways == 0 ? "" : "~");
  text.append(grouped(std::to_string(rounded / 100))).append(part < 10 ? ".0" : ".");
  return text.append(std::to_string(part));
}

std::string_view prizeKindWords(PrizeKind kind) { return kKindWords[static_cast<std::size_t>(kind)]; }

std::string prizeText(const PrizeChart& chart, const PrizeTier& tier) {
  if (!chart.priced()) return "";
  if (tier.kind == PrizeKind::Fixed) return moneyText(chart, tier.cents);
  if (tier.kind == PrizeKind::Jackpot && tier.cents != 0)
    return moneyText(chart, tier.cents) + " jackpot, shared";
  return std::string(prizeKindWords(tier.kind));
}

std::string unvaluedKinds(const PrizeChart& chart) {
  std::vector<std::string_view> kinds;
  for (const PrizeKind kind : {PrizeKind::Jackpot, PrizeKind::PoolShare, PrizeKind::FreePlay})
    if (std::any_of(chart.tiers.begin(), chart.tiers.end(),
                    [&](const PrizeTier& t) { return t.kind == kind; }))
      kinds.push_back(kKindPlurals[static_cast<std::size_t>(kind)]);
  std::string words;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (i > 0) words += i + 1 == kinds.size() ? " and " : ", ";
    words += kinds[i];
  }
  if (!words.empty()) words[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(words[0])));
  return words;
}

}  // namespace lp
