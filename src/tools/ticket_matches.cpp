#include "tools/ticket_matches.h"

#include <algorithm>
#include <charconv>

namespace lp::tools {

namespace {
constexpr PerGame<ExtraRule> kExtraRules{
    .texas = ExtraRule::None,
    .canadian = ExtraRule::AmongMain,
    .powerBall = ExtraRule::OwnNumber,
};

bool contains(std::span<const int> values, int v) {
  return std::find(values.begin(), values.end(), v) != values.end();
}

// A plain decimal whole number from 1 to top, or a line saying what is wanted.
std::optional<int> readNumberWord(std::string_view word, int top, std::string_view what,
                                  std::string& problem) {
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  const bool digitsOnly =
      !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (digitsOnly && error == std::errc{} && end == word.data() + word.size() && value >= 1 && value <= top)
    return value;
  problem = std::string(what) + " '" + std::string(word) + "' is not a whole number from 1 to " +
            std::to_string(top);
  return std::nullopt;
}

// Better first: more main numbers, then the extra ball, then the later draw.
bool better(const DrawMatch& x, const DrawMatch& y) {
  if (x.matched != y.matched) return x.matched > y.matched;
  if (x.extraMatched != y.extraMatched) return x.extraMatched;
  return x.draw > y.draw;
}
}  // namespace

ExtraRule extraRuleOf(Game game) { return kExtraRules[game]; }

TicketReading readTicket(Game game, std::span<const std::string_view> numbers,
                         std::optional<std::string_view> extra) {
  const GameProfile& profile = profileOf(game);
  const ExtraRule rule = extraRuleOf(game);
  TicketReading reading;
  std::string& problem = reading.problem;
  if (numbers.size() != static_cast<std::size_t>(profile.mainCount)) {
    problem = "a ticket has " + std::to_string(profile.mainCount) + " numbers, not " +
              std::to_string(numbers.size());
    return reading;
  }
  for (const std::string_view word : numbers) {
    const auto v = readNumberWord(word, profile.mainMax, "number", problem);
    if (!v) return reading;
    if (contains(reading.ticket.numbers, *v)) {
      problem = "number " + std::to_string(*v) + " is on the ticket twice";
      return reading;
    }
    reading.ticket.numbers.push_back(*v);
  }
  if (rule == ExtraRule::OwnNumber && !extra) {
    problem = "the ticket's red ball is missing: give it with --bonus";
  } else if (rule != ExtraRule::OwnNumber && extra) {
    problem = rule == ExtraRule::None ? "this game has no bonus: --bonus is not taken"
                                      : "the bonus is drawn, not chosen: --bonus is not taken";
  } else if (extra) {
    reading.ticket.extra = readNumberWord(*extra, profile.extraMax, "red ball", problem);
  }
  return reading;
}

std::vector<int> matchedNumbers(const GameProfile& profile, const Ticket& ticket, const DrawNumbers& draw) {
  std::vector<int> matched;
  for (int c = 0; c < profile.mainCount; ++c)
    if (contains(ticket.numbers, draw[c]) && !contains(matched, draw[c])) matched.push_back(draw[c]);
  return matched;
}

DrawMatch matchDraw(Game game, const Ticket& ticket, const DrawNumbers& draw, int drawNumber) {
  const GameProfile& profile = profileOf(game);
  DrawMatch match{drawNumber, 0, false};
  std::array<bool, kColumns> counted{};
  for (const int t : ticket.numbers) {
    for (int c = 0; c < profile.mainCount; ++c) {
      if (draw[c] == t && !counted[c]) {
        counted[c] = true;
        ++match.matched;
        break;
      }
    }
  }
  const int drawnExtra = profile.extraColumn == 0 ? 0 : draw[profile.extraColumn - 1];
  switch (extraRuleOf(game)) {
    case ExtraRule::None: break;
    case ExtraRule::AmongMain: match.extraMatched = contains(ticket.numbers, drawnExtra); break;
    case ExtraRule::OwnNumber: match.extraMatched = ticket.extra == drawnExtra; break;
  }
  return match;
}

TicketSummary matchTicket(Game game, const Ticket& ticket, std::span<const DrawNumbers> draws) {
  const GameProfile& profile = profileOf(game);
  TicketSummary summary;
  summary.draws = static_cast<int>(draws.size());
  summary.matches.assign(static_cast<std::size_t>(profile.mainCount) + 1, {0, 0});
  // The best draws so far, better first; a draw that matched nothing is not among them.
  std::array<DrawMatch, kBestDraws> best{};
  int kept = 0;
  int drawNumber = 0;
  for (const DrawNumbers& draw : draws) {
    const DrawMatch match = matchDraw(game, ticket, draw, ++drawNumber);
    ++summary.matches[match.matched][match.extraMatched ? 1 : 0];
    if (match.matched == 0 && !match.extraMatched) continue;
    if (kept == kBestDraws && !better(match, best[kBestDraws - 1])) continue;
    int at = std::min(kept, kBestDraws - 1);
    while (at > 0 && better(match, best[at - 1])) {
      best[at] = best[at - 1];
      --at;
    }
    best[at] = match;
    kept = std::min(kept + 1, kBestDraws);
  }
  summary.best.assign(best.begin(), best.begin() + kept);
  return summary;
}

}  // namespace lp::tools
