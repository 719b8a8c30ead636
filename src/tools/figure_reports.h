#pragma once
// The figures of a history and of a ticket as text for a person: charts and short tables.

#include <string>
#include <string_view>

#include "history/games.h"
#include "tools/bar_chart.h"
#include "tools/draw_stats.h"
#include "tools/ticket_matches.h"
#include "tools/tool_support.h"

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

}  // namespace lp::tools
