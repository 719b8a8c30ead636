#include "tools/ticket_tool.h"

#include <span>
#include <string>
#include <vector>

#include "tools/figure_reports.h"
#include "tools/game_history.h"
#include "tools/ticket_matches.h"

namespace lp::tools {

namespace {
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
  json.field("game", gameName(game));
  json.key("ticket");
  json.beginObject();
  json.key("numbers");
  writeValues(json, ticket.numbers);
  if (ticket.extra) json.field(extra, *ticket.extra);
  json.endObject();
  json.field("draws", summary.draws);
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
    json.field("draws", without + with);
    json.field(extra, with);
    json.field("no_" + extra, without);
    json.endObject();
  }
  json.endObject();
  json.key("best");
  json.beginArray();
  for (const DrawMatch& m : summary.best) {
    const DrawNumbers& d = draws[m.draw - 1];
    json.breakLine();
    json.beginObject();
    json.field("draw", m.draw);
    json.key("numbers");
    writeValues(json, std::span(d).first(static_cast<std::size_t>(profile.mainCount)));
    if (!extra.empty()) json.field(extra, d[profile.extraColumn - 1]);
    json.key("matched");
    writeValues(json, matchedNumbers(profile, ticket, d));
    if (!extra.empty()) json.field("bonus_matched", m.extraMatched);
    json.endObject();
  }
  if (!summary.best.empty()) out << '\n';
  json.endArray();
  json.endObject();
  out << '\n';
}

}  // namespace

int runTicket(const CommandCall& call, ToolStreams io) {
  const Game game = call.game();
  const std::vector<std::string_view> numbers(call.rest.begin(), call.rest.end());
  const TicketReading reading = readTicket(game, numbers, call.value("--bonus"));
  if (!reading.problem.empty()) return usageError(io, call.command, reading.problem);

  const ToolHistory found = historyForTool(game, call.command, io);
  if (!found.history) return found.code;
  const std::span<const DrawNumbers> draws = found.history->records.draws;
  const TicketSummary summary = matchTicket(game, reading.ticket, draws);
  if (call.has("--json")) writeTicketJson(io.out, game, reading.ticket, summary, draws);
  else io.out << ticketText(game, reading.ticket, summary, draws, reportStyleFor(io));
  return kToolSuccess;
}

}  // namespace lp::tools
