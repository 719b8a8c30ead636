#include "tools/stats_tool.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cstdlib>
#include <iostream>

#include "tools/figure_reports.h"
#include "tools/history_records.h"

namespace lp::tools {

namespace {
constexpr std::string_view kStatsHelp =
    "Usage: lottopick stats GAME [--last N] [--json]\n"
    "Show how often each number of GAME (canadian, powerball or texas) came up in\n"
    "its history, as a bar chart: the draws it came up in and their share of all\n"
    "draws; then the numbers longest away, the commonest pairs of main numbers, how\n"
    "many draws had 0, 1, ... odd and low main numbers, and the least, greatest and\n"
    "mean sum of the main numbers.\n"
    "The bonus and the red ball are counted apart from the main numbers.\n"
    "\n"
    "  --last N   only the latest N draws\n"
    "  --json     one JSON object instead, for scripts\n"
    "  --help     show this help and exit\n"
    "\n"
    "The bars are drawn with block characters when the locale is UTF-8, with '#'\n"
    "otherwise; colour only on a terminal, never with NO_COLOR set (not empty) or\n"
    "TERM=dumb.\n"
    "Exit status: 0 when the figures were written, 1 when the history holds a token\n"
    "that is not a number, 2 when it is missing or cannot be read, 64 for a bad\n"
    "command line.\n";

constexpr std::string_view kTicketHelp =
    "Usage: lottopick ticket GAME N1 N2 ... [--bonus B] [--json]\n"
    "Check one ticket against every draw of GAME's history (canadian, powerball or\n"
    "texas): six numbers for texas and canadian, five and the red ball (--bonus B)\n"
    "for powerball. Shows how many draws the ticket matched in 0, 1, ... main\n"
    "numbers, with the bonus or red ball or without, and the ten best draws with the\n"
    "matched numbers in brackets.\n"
    "A canadian draw's bonus is matched when it is one of the ticket's six numbers.\n"
    "\n"
    "  --bonus B  the ticket's red ball (powerball only)\n"
    "  --json     one JSON object instead, for scripts\n"
    "  --help     show this help and exit\n"
    "\n"
    "Exit status: 0 when the ticket was checked, 1 when the history holds a token\n"
    "that is not a number, 2 when it is missing or cannot be read, 64 for a bad\n"
    "command line or a ticket that could not be played.\n";

constexpr std::array<ToolOption, 2> kStatsOptions{{{"--last", true}, {"--json", false}}};
constexpr std::array<ToolOption, 2> kTicketOptions{{{"--bonus", true}, {"--json", false}}};

std::optional<int> positiveWhole(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || text.front() < '0' || text.front() > '9' || error != std::errc{} ||
      end != text.data() + text.size() || value < 1)
    return std::nullopt;
  return value;
}

void writeNumberFigures(JsonWriter& json, std::span<const NumberFigures> numbers) {
  json.beginArray();
  for (const NumberFigures& f : numbers) {
    json.breakLine();
    json.beginObject();
    json.key("number");
    json.number(f.number);
    json.key("count");
    json.number(f.count);
    json.key("last_seen");
    if (f.lastSeen) json.number(*f.lastSeen);
    else json.null();
    json.key("longest_gap");
    json.number(f.longestGap);
    json.endObject();
  }
  json.endArray();
}

void writeCounts(JsonWriter& json, std::span<const int> counts) {
  json.beginArray();
  for (const int n : counts) json.number(n);
  json.endArray();
}

void writeStatsJson(std::ostream& out, Game game, const DrawStats& stats) {
  JsonWriter json(out);
  json.beginObject();
  json.key("game");
  json.text(gameName(game));
  json.key("draws");
  json.number(stats.draws);
  json.key("numbers");
  writeNumberFigures(json, stats.numbers);
  if (!stats.extra.empty()) {
    json.key(extraColumnName(game));
    writeNumberFigures(json, stats.extra);
  }
  json.breakLine();
  json.key("pairs");
  json.beginArray();
  for (const PairFigures& p : stats.pairs) {
    json.beginObject();
    json.key("numbers");
    json.beginArray();
    json.number(p.first);
    json.number(p.second);
    json.endArray();
    json.key("count");
    json.number(p.count);
    json.endObject();
  }
  json.endArray();
  json.breakLine();
  json.key("odd");
  writeCounts(json, stats.odd);
  json.key("low");
  writeCounts(json, stats.low);
  json.key("sum");
  json.beginObject();
  json.key("min");
  stats.sum ? json.number(stats.sum->least) : json.null();
  json.key("max");
  stats.sum ? json.number(stats.sum->greatest) : json.null();
  json.key("mean");
  stats.sum ? json.decimal(stats.sum->mean) : json.null();
  json.endObject();
  json.endObject();
  out << '\n';
}

void writeValues(JsonWriter& json, std::span<const int> values) {
  json.beginArray();
  for (const int v : values) json.number(v);
  json.endArray();
}

void writeTicketJson(std::ostream& out, Game game, const Ticket& ticket, const TicketSummary& summary,
                     std::span<const DrawNumbers> draws) {
  const GameProfile& profile = profileOf(game);
  const std::string extra(extraColumnName(game));
  JsonWriter json(out);
  json.beginObject();
  json.key("game");
  json.text(gameName(game));
  json.key("ticket");
  json.beginObject();
  json.key("numbers");
  writeValues(json, ticket.numbers);
  if (ticket.extra) {
    json.key(extra);
    json.number(*ticket.extra);
  }
  json.endObject();
  json.key("draws");
  json.number(summary.draws);
  json.key("matches");
  json.beginObject();
  for (int k = 0; k <= profile.mainCount; ++k) {
    const auto& [without, with] = summary.matches[k];
    json.key(std::to_string(k));
    if (extra.empty()) {
      json.number(without);
      continue;
    }
    json.beginObject();
    json.key("draws");
    json.number(without + with);
    json.key(extra);
    json.number(with);
    json.key("no_" + extra);
    json.number(without);
    json.endObject();
  }
  json.endObject();
  json.key("best");
  json.beginArray();
  for (const DrawMatch& m : summary.best) {
    const DrawNumbers& d = draws[m.draw - 1];
    json.breakLine();
    json.beginObject();
    json.key("draw");
    json.number(m.draw);
    json.key("numbers");
    writeValues(json, std::span(d).first(static_cast<std::size_t>(profile.mainCount)));
    if (!extra.empty()) {
      json.key(extra);
      json.number(d[profile.extraColumn - 1]);
    }
    json.key("matched");
    writeValues(json, matchedNumbers(profile, ticket, d));
    if (!extra.empty()) {
      json.key("bonus_matched");
      json.flag(m.extraMatched);
    }
    json.endObject();
  }
  if (!summary.best.empty()) out << '\n';
  json.endArray();
  json.endObject();
  out << '\n';
}

// The tool's arguments: --help answered, the GAME word read; nothing when the tool ends here.
struct ToolStart {
  ToolArguments parsed;
  std::optional<Game> game;
  int code = kToolSuccess;
};

ToolStart startTool(std::span<const std::string> args, std::span<const ToolOption> options,
                    std::string_view tool, std::string_view help, ToolStreams io) {
  ToolStart start{parseToolArguments(args, options), std::nullopt, kToolSuccess};
  const ToolArguments& parsed = start.parsed;
  if (!parsed.error.empty()) {
    start.code = usageError(io, tool, parsed.error);
  } else if (parsed.has("--help")) {
    io.out << help;
  } else if (parsed.words.empty()) {
    start.code = usageError(io, tool, "a GAME is needed");
  } else if (!(start.game = parseGameName(parsed.words[0]))) {
    start.code = usageError(io, tool, "unknown game '" + parsed.words[0] + "': expected " + gameNameList());
  }
  return start;
}
// The locale's characters; colour only on a terminal.
ReportStyle styleFor(ToolStreams io) {
  ReportStyle style;
  style.charset = charsetFromEnvironment();
  const bool terminal = &io.out == &std::cout && ::isatty(STDOUT_FILENO) == 1;
  style.colour = colourWanted(terminal, std::getenv("NO_COLOR"), std::getenv("TERM"));
  winsize size{};
  if (terminal && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
    style.width = reportWidth(size.ws_col);
  return style;
}
}  // namespace

int runStats(std::span<const std::string> args, ToolStreams io) {
  const ToolStart start = startTool(args, kStatsOptions, "stats", kStatsHelp, io);
  if (!start.game) return start.code;
  const ToolArguments& parsed = start.parsed;
  if (parsed.words.size() > 1) return usageError(io, "stats", "only one GAME is taken");
  std::optional<int> last;
  if (const auto text = parsed.value("--last"); text && !(last = positiveWhole(*text)))
    return usageError(io, "stats", "--last takes a whole number of draws from 1 up, not '" + *text + "'");

  const ToolHistory found = historyForTool(*start.game, "stats", io);
  if (!found.history) return found.code;
  const std::span<const DrawNumbers> all = found.history->records.draws;
  const std::span<const DrawNumbers> draws = last ? latestDraws(all, *last) : all;
  const DrawStats stats = computeDrawStats(profileOf(*start.game), draws);
  if (parsed.has("--json")) writeStatsJson(io.out, *start.game, stats);
  else io.out << statsText(*start.game, stats, static_cast<int>(all.size()), styleFor(io));
  return kToolSuccess;
}

int runTicket(std::span<const std::string> args, ToolStreams io) {
  const ToolStart start = startTool(args, kTicketOptions, "ticket", kTicketHelp, io);
  if (!start.game) return start.code;
  const ToolArguments& parsed = start.parsed;
  const std::vector<std::string_view> numbers(parsed.words.begin() + 1, parsed.words.end());
  const std::optional<std::string> extra = parsed.value("--bonus");
  const TicketReading reading = readTicket(*start.game, numbers, extra);
  if (!reading.problem.empty()) return usageError(io, "ticket", reading.problem);

  const ToolHistory found = historyForTool(*start.game, "ticket", io);
  if (!found.history) return found.code;
  const std::span<const DrawNumbers> draws = found.history->records.draws;
  const TicketSummary summary = checkTicket(*start.game, reading.ticket, draws);
  if (parsed.has("--json")) writeTicketJson(io.out, *start.game, reading.ticket, summary, draws);
  else io.out << ticketText(*start.game, reading.ticket, summary, draws, styleFor(io));
  return kToolSuccess;
}

}  // namespace lp::tools
