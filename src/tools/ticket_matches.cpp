#include "tools/ticket_matches.h"

#include <algorithm>
#include <string>

#include "history/entry_rule.h"

#include "tools/tool_messages.h"

namespace lp::tools {

namespace {
// By the form's extra ball: none, a bonus drawn from the main drum, or one of its own.
constexpr std::array<ExtraRule, 3> kExtraRules{ExtraRule::None, ExtraRule::AmongMain, ExtraRule::OwnNumber};

bool contains(std::span<const int> values, int v) {
  return std::find(values.begin(), values.end(), v) != values.end();
}

// The word for a column by the rule a typed draw meets, or a line saying what is wanted.
std::optional<int> readNumberWord(Game game, int column, std::span<const std::int16_t> earlier,
                                  std::string_view word, std::string_view what, std::string& problem) {
  const EntryJudgement judgement = judgeValue(game, column, earlier, word);
  switch (judgement.fault) {
    case EntryFault::None: return judgement.value;
    case EntryFault::Repeat:
      problem = std::string(what) + " " + std::to_string(judgement.value) + " is on the ticket twice";
      break;
    case EntryFault::NotWhole:
    case EntryFault::OutOfRange:
      problem = std::string(what) + " " + quotedText(word) + " is not a whole number from 1 to " +
                std::to_string(judgement.highest);
      break;
  }
  return std::nullopt;
}

// Better first: more main numbers, then the extra ball, then the later draw.
bool better(const DrawMatch& x, const DrawMatch& y) {
  if (x.matched != y.matched) return x.matched > y.matched;
  if (x.extraMatched != y.extraMatched) return x.extraMatched;
  return x.draw > y.draw;
}
}  // namespace

ExtraRule extraRuleOf(Game game) { return kExtraRules[static_cast<std::size_t>(profileOf(game).extra)]; }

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
  DrawRow given{};  // the values read so far, from column 1
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const auto column = static_cast<int>(i) + 1;
    const auto v =
        readNumberWord(game, column, std::span(given).subspan(1, i), numbers[i], "number", problem);
    if (!v) return reading;
    given[i + 1] = static_cast<std::int16_t>(*v);
    reading.ticket.numbers.push_back(*v);
  }
  if (rule == ExtraRule::OwnNumber && !extra) {
    problem = "the ticket's " + std::string(profile.words.extraName) + " is missing: give it with --bonus";
  } else if (rule != ExtraRule::OwnNumber && extra) {
    problem = rule == ExtraRule::None ? "this game has no bonus: --bonus is not taken"
                                      : "the bonus is drawn, not chosen: --bonus is not taken";
  } else if (extra) {
    reading.ticket.extra =
        readNumberWord(game, profile.extraColumn, std::span(given).subspan(1, numbers.size()), *extra,
                       profile.words.extraName, problem);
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
