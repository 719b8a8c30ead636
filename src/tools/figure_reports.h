#pragma once
// The figures of a history and of a ticket as text for a person: charts and short tables.

#include <string>
#include <string_view>

#include "history/games.h"
#include "tools/bar_chart.h"
#include "tools/draw_stats.h"
#include "tools/prize_tiers.h"
#include "tools/randomness.h"
#include "tools/ticket_matches.h"
#include "tools/tool_messages.h"

namespace lp::tools {

inline constexpr int kOverdueRows = 10;

struct ReportStyle {
  Charset charset = Charset::Ascii;
  bool colour = false;
  int width = reportWidth(std::nullopt);
};

// The locale's characters; colour only on a terminal, as wide as the terminal.
ReportStyle reportStyleFor(ToolStreams io);

// `historyDraws` is the length of the whole history, of which `stats` may cover the latest.
std::string statsText(Game game, const DrawStats& stats, int historyDraws, const ReportStyle& style);
std::string ticketText(Game game, const Ticket& ticket, const TicketSummary& summary,
                       std::span<const DrawNumbers> draws, const ReportStyle& style);

// Every tier of the form, best first, with its odds, prize and kind; the odds of any prize,
// the price and the fixed prizes' worth a play.
std::string oddsText(const FormOdds& form, const ReportStyle& style);

// The tiers a ticket (or all of a file's tickets) won over `plays` plays, beside what a random
// ticket is expected to win, and the money where the form's prizes are known.
std::string tiersText(const FormOdds& form, std::string_view title, std::span<const TierTally> tallies,
                      const std::optional<MoneyTally>& money, std::int64_t plays, const ReportStyle& style);

// One ticket against one draw: "1 2 3 4 5, red ball 6 in draw 578: 3 + red ball".
std::string latestLine(const FormOdds& form, const Ticket& ticket, int drawNumber, const PrizeTier* won);

// The even-counts test of a history's main numbers (and its extra ball's) with what it means.
std::string randomnessText(Game game, const RandomnessReport& report, const ReportStyle& style);

}  // namespace lp::tools
