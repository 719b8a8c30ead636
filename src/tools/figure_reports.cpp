#include "tools/figure_reports.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "tools/tool_support.h"

namespace lp::tools {

namespace {
constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kBarColour = "\x1b[36m";
constexpr std::string_view kMatchColour = "\x1b[1;32m";
constexpr std::string_view kReset = "\x1b[0m";

std::string painted(std::string_view text, std::string_view colour, const ReportStyle& style) {
  if (!style.colour || text.empty()) return std::string(text);
  return std::string(colour).append(text).append(kReset);
}

std::string heading(std::string_view text, const ReportStyle& style) {
  return painted(text, kBold, style) + "\n";
}

std::string right(std::string_view text, int width) {
  std::string out(static_cast<std::size_t>(std::max(0, width - static_cast<int>(text.size()))), ' ');
  return out.append(text);
}
std::string right(int value, int width) { return right(std::to_string(value), width); }

std::string left(std::string_view text, int width) {
  std::string out(text);
  out.resize(std::max(out.size(), static_cast<std::size_t>(width)), ' ');
  return out;
}

std::string draws(int n) { return std::to_string(n) + (n == 1 ? " draw" : " draws"); }

std::string chart(std::span<const NumberFigures> numbers, int total, const ReportStyle& style) {
  std::vector<ChartBar> bars;
  bars.reserve(numbers.size());
  for (const NumberFigures& f : numbers) bars.push_back({f.number, f.count});
  std::string out;
  for (const ChartLine& line : chartLines(bars, total, style.width, style.charset))
    out += line.figures + painted(line.bar, kBarColour, style) + "\n";
  return out;
}

std::string overdueTable(std::span<const NumberFigures> numbers, const ReportStyle& style) {
  std::string out = heading("Longest away", style) + "number  last seen  longest gap  count\n";
  for (const NumberFigures& f : mostOverdue(numbers, kOverdueRows)) {
    const std::string seen =
        f.lastSeen ? (*f.lastSeen == 0 ? "latest" : std::to_string(*f.lastSeen) + " ago") : "never";
    out += right(f.number, 6) + right(seen, 11) + right(f.longestGap, 13) + right(f.count, 7) + "\n";
  }
  return out;
}

std::string pairsTable(std::span<const PairFigures> pairs, const ReportStyle& style) {
  std::string out = heading("Commonest pairs", style);
  if (pairs.empty()) return out + "no pair came up\n";
  out += "   pair  draws\n";
  for (const PairFigures& p : pairs)
    out += right(p.first, 2) + " - " + right(p.second, 2) + right(p.count, 7) + "\n";
  return out;
}

std::string makeUpTable(const GameProfile& profile, const DrawStats& stats, const ReportStyle& style) {
  int cell = 2;
  for (const int n : stats.odd) cell = std::max(cell, static_cast<int>(std::to_string(n).size()) + 2);
  for (const int n : stats.low) cell = std::max(cell, static_cast<int>(std::to_string(n).size()) + 2);
  constexpr int kLabel = 20;
  std::string out = heading("Draws by how many of their main numbers are odd and low", style);
  out += left("", kLabel);
  for (int k = 0; k <= profile.mainCount; ++k) out += right(k, cell);
  out += "\n";
  const std::string lowLabel = "low (1 to " + std::to_string(lowLimit(profile)) + ")";
  for (const auto& [label, counts] :
       {std::pair{std::string("odd"), &stats.odd}, std::pair{lowLabel, &stats.low}}) {
    out += left(label, kLabel);
    for (const int n : *counts) out += right(n, cell);
    out += "\n";
  }
  return out;
}

std::string sumLine(const DrawStats& stats) {
  if (!stats.sum) return "Sum of the main numbers: no draws\n";
  char mean[32];
  std::snprintf(mean, sizeof mean, "%.2f", stats.sum->mean);
  return "Sum of the main numbers: least " + std::to_string(stats.sum->least) + ", greatest " +
         std::to_string(stats.sum->greatest) + ", mean " + mean + "\n";
}

// A number in a cell of four, in brackets when it is one of the ticket's.
std::string ticketCell(int value, bool matched, const ReportStyle& style) {
  const std::string digits = right(value, 2);
  return matched ? painted("[" + digits + "]", kMatchColour, style) : " " + digits + " ";
}
}  // namespace

std::string statsText(Game game, const DrawStats& stats, int historyDraws, const ReportStyle& style) {
  const GameProfile& profile = profileOf(game);
  std::string out(profile.title);
  out += stats.draws == historyDraws
             ? ": " + draws(stats.draws)
             : ": the latest " + draws(stats.draws) + " of " + std::to_string(historyDraws);
  out +=
      "\n\n" + heading("Draws each main number came up in", style) + chart(stats.numbers, stats.draws, style);
  if (!stats.extra.empty()) {
    out.append("\n").append(heading(profile.words.extraChartTitle, style));
    out += chart(stats.extra, stats.draws, style);
  }
  out.append("\n").append(overdueTable(stats.numbers, style));
  out.append("\n").append(pairsTable(stats.pairs, style));
  out.append("\n").append(makeUpTable(profile, stats, style));
  out.append("\n").append(sumLine(stats));
  return out;
}

std::string ticketText(Game game, const Ticket& ticket, const TicketSummary& summary,
                       std::span<const DrawNumbers> history, const ReportStyle& style) {
  const GameProfile& profile = profileOf(game);
  const std::string_view extra = extraBallName(game);
  std::string out(profile.title);
  out += ": ticket";
  for (const int v : ticket.numbers) out.append(" ").append(std::to_string(v));
  if (ticket.extra) out += ", " + std::string(extra) + " " + std::to_string(*ticket.extra);
  out += ", over " + draws(summary.draws) + "\n\n";

  const bool hasExtra = !extra.empty();
  out += heading("Draws by main numbers matched", style);
  out += "matched  draws";
  if (hasExtra) out += "  with the " + std::string(extra);
  out += "\n";
  for (int k = profile.mainCount; k >= 0; --k) {
    const auto& [without, with] = summary.matches[k];
    out += right(k, 7) + right(without + with, 7);
    if (hasExtra) out += right(with, 11 + static_cast<int>(extra.size()));
    out += "\n";
  }

  out.append("\n").append(heading("Best draws", style));
  if (summary.best.empty()) return out + "no draw matched any number\n";
  out += "  draw  numbers";
  if (hasExtra)
    out += std::string(static_cast<std::size_t>(4 * profile.mainCount - 5), ' ') + std::string(extra);
  out += "\n";
  for (const DrawMatch& m : summary.best) {
    const DrawNumbers& d = history[m.draw - 1];
    const std::vector<int> matched = matchedNumbers(profile, ticket, d);
    out += right(m.draw, 6) + " ";
    for (int c = 0; c < profile.mainCount; ++c)
      out += ticketCell(d[c], std::find(matched.begin(), matched.end(), d[c]) != matched.end(), style);
    if (hasExtra) out += "  " + ticketCell(d[profile.extraColumn - 1], m.extraMatched, style);
    while (out.back() == ' ') out.pop_back();
    out += "\n";
  }
  return out;
}

ReportStyle reportStyleFor(ToolStreams io) {
  ReportStyle style;
  style.charset = charsetFromEnvironment();
  const bool terminal = &io.out == &std::cout && ::isatty(STDOUT_FILENO) == 1;
  style.colour = colourWanted(terminal, std::getenv("NO_COLOR"), std::getenv("TERM"));
  winsize size{};
  if (terminal && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
    style.width = reportWidth(size.ws_col);
  return style;
}

}  // namespace lp::tools
