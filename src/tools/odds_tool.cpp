#include "tools/odds_tool.h"

#include <array>
#include <string_view>

#include "tools/figure_reports.h"
#include "tools/game_words.h"
#include "tools/json_writer.h"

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

// The row of `lottopick odds`.
namespace {
constexpr std::array<OptionRow, 1> kOddsOptions{{
    {.name = "--json", .help = "one JSON object instead, for scripts"},
}};
}  // namespace

constexpr Subcommand kOddsCommand{
    .name = "odds",
    .summary = "the odds of every prize tier, and what a play is worth",
    .words = {.usage = "GAME"},
    .options = kOddsOptions,
    .about =
        "Show every prize tier of GAME (canadian, powerball or texas), best first, with\n"
        "the odds of winning it in one play as \"1 in N\", its prize and its kind; then\n"
        "the odds of winning any prize, the price of a play and the expected value of\n"
        "the fixed prizes (a jackpot, a pool share and a Free Play count as no money\n"
        "there). The odds are counted exactly, from the numbers drawn and the numbers a\n"
        "ticket holds; one marked ~ is rounded to two places (--json gives each in\n"
        "full). No way of picking numbers changes them.\n"
        "The classic forms of the games show no price and no prizes: they are no longer\n"
        "known.\n",
    .closing = "Exit status: 0 when the odds were written, 64 for a bad command line.\n",
    .work = runOdds};

}  // namespace lp::tools
