#include "tools/odds_tool.h"

#include <string_view>

#include "tools/figure_reports.h"

namespace lp::tools {

void writeOddsJson(std::ostream& out, Game game, const FormOdds& form) {
  const PrizeChart& chart = *form.chart;
  JsonWriter json(out);
  json.beginObject();
  json.field("game", gameName(game));
  json.field("form", drawWords(form.shape, form.extraWord));
  json.key("price");
  chart.priced() ? writeMoney(json, *chart.priceCents) : json.null();
  json.key("currency");
  chart.priced() ? json.text(chart.currency) : json.null();
  json.key("tiers");
  json.beginArray();
  for (const PrizeTier& tier : chart.tiers) {
    json.breakLine();
    json.beginObject();
    writeTierKey(json, form, tier);
    json.key("one_in");
    json.decimal(tierOdds(form.shape, tier).oneIn());
    writePrize(json, chart, &tier);
    json.endObject();
  }
  out << '\n';
  json.endArray();
  json.breakLine();
  json.key("any_prize_one_in");
  json.decimal(anyPrizeOdds(form.shape, chart).oneIn());
  json.key("fixed_ev");
  chart.priced() ? json.decimal(fixedValue(form.shape, chart)) : json.null();
  json.endObject();
  out << '\n';
}

int runOdds(const CommandCall& call, ToolStreams io) {
  const FormOdds form = formOddsOf(call.game());
  if (call.has("--json")) writeOddsJson(io.out, call.game(), form);
  else io.out << oddsText(form, reportStyleFor(io));
  return kToolSuccess;
}

}  // namespace lp::tools
