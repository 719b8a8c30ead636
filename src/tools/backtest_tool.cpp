#include "tools/backtest_tool.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <boost/math/distributions/binomial.hpp>
#include <chrono>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <limits>
#include <sstream>
#include <string_view>

#include "console/number_text.h"
#include "console/random.h"
#include "history/prize_charts.h"
#include "tools/check_tool.h"
#include "tools/game_history.h"
#include "tools/game_words.h"
#include "tools/json_writer.h"
#include "tools/ticket_matches.h"

namespace lp::tools {

namespace {
constexpr double kTail = 0.025;  // each side of the central 95%
constexpr int kUntried = 50;     // draws the default leaves for the pickers to learn from
constexpr int kMostPlays = 1000;
constexpr std::string_view kAnyPrize = "any prize";

DrawRow rowOf(const DrawNumbers& draw) {
  DrawRow row{};
  for (std::size_t c = 0; c < draw.size(); ++c) row[c + 1] = static_cast<std::int16_t>(draw[c]);
  return row;
}

Ticket ticketOf(const GameProfile& profile, const DrawRow& pick) {
  Ticket ticket;
  for (int c = 1; c <= profile.mainCount; ++c) ticket.numbers.push_back(pick[c]);
  if (profile.extra == ExtraBall::OwnDrum)
    for (int e = 0; e < profile.extraCount; ++e) ticket.extras.push_back(pick[profile.extraColumn + e]);
  return ticket;
}

// The wins of one picker, tier by tier, as the picks come.
struct PickerCount {
  std::int64_t plays = 0;
  std::vector<std::int64_t> won;  // by tier, then any prize
};

class Counting final : public WalkVisitor {
 public:
  Counting(Game game, std::span<const DrawNumbers> draws, std::size_t pickers, const BacktestWatch& watch)
      : game_(game), chart_(prizeChartOf(game)), draws_(draws), watch_(watch), counts_(pickers) {
    for (PickerCount& count : counts_) count.won.assign(chart_.tiers.size() + 1, 0);
  }

  void pick(const WalkPick& pick) override {
    if (watch_.pick) watch_.pick(pick);
    if (!pick.numbers) return;
    PickerCount& count = counts_[pick.picker];
    ++count.plays;
    const DrawMatch match = matchDraw(game_, ticketOf(profileOf(game_), *pick.numbers),
                                      draws_[static_cast<std::size_t>(pick.draw) - 1], pick.draw);
    const PrizeTier* tier = tierWon(chart_, match.matched, match.extraMatched);
    if (tier == nullptr) return;
    ++count.won[static_cast<std::size_t>(tier - chart_.tiers.data())];
    ++count.won.back();
  }

  void drawDone(int done, int total) override {
    if (watch_.progress) watch_.progress(done, total);
  }

  const std::vector<PickerCount>& counts() const { return counts_; }

 private:
  Game game_;
  const PrizeChart& chart_;
  std::span<const DrawNumbers> draws_;
  const BacktestWatch& watch_;
  std::vector<PickerCount> counts_;
};

TierRow tierRow(std::string name, std::int64_t won, const Chance& chance, const PickerOutcome& outcome,
                int playsADraw) {
  TierRow row{std::move(name), won, chance.expectedIn(outcome.plays),
              chanceRange(outcome.draws, chance.value())};
  row.range.low *= playsADraw;
  row.range.high *= playsADraw;
  return row;
}

PickerOutcome outcomeOf(const BacktestRequest& request, Picker picker, const PickerCount& count) {
  const FormOdds form = formOddsOf(request.game);
  const PrizeChart& chart = *form.chart;
  PickerOutcome outcome{picker, count.plays / request.plays, count.plays, {}, std::nullopt, 0};
  std::vector<TierTally> tallies;
  for (std::size_t i = 0; i < chart.tiers.size(); ++i) {
    const PrizeTier& tier = chart.tiers[i];
    outcome.tiers.push_back(tierRow(tierName(tier, form.extraWord), count.won[i], tierOdds(form.shape, tier),
                                    outcome, request.plays));
    tallies.push_back({static_cast<int>(count.won[i]), outcome.tiers.back().expected});
  }
  outcome.tiers.push_back(tierRow(std::string(kAnyPrize), count.won.back(), anyPrizeOdds(form.shape, chart),
                                  outcome, request.plays));
  outcome.money = moneyTally(chart, tallies, count.plays);
  outcome.expectedFixedCents = fixedValueCents(form.shape, chart) * static_cast<double>(count.plays);
  return outcome;
}

std::string fixed2(double value) { return groupedDecimal(value, 2); }

// "within chance", or "above its range in 3, any prize; below it in 4".
std::string verdictOf(const PickerOutcome& outcome) {
  std::string above;
  std::string below;
  for (const TierRow& row : outcome.tiers) {
    std::string& list = row.side() == RangeSide::Above ? above : below;
    if (row.side() == RangeSide::Within) continue;
    list += (list.empty() ? "" : ", ") + row.name;
  }
  if (above.empty() && below.empty()) return "within chance";
  std::string text;
  if (!above.empty()) text = "above its range in " + above;
  if (!below.empty()) text += std::string(text.empty() ? "" : "; ") + "below its range in " + below;
  return text;
}

std::string backtestText(const BacktestRequest& request, const BacktestOutcome& outcome) {
  const FormOdds form = formOddsOf(request.game);
  const PrizeChart& chart = *form.chart;
  std::ostringstream out;
  const int draws = outcome.lastDraw - outcome.first + 1;
  out << "Backtest of " << form.title << " (" << gameName(request.game)
      << "): " << countText(draws, "draw", "draws") << ", " << outcome.first << " to " << outcome.lastDraw
      << " of " << outcome.lastDraw << "; "
      << countText(static_cast<std::size_t>(request.plays), "play", "plays") << " a draw per picker; seed "
      << request.seed << "\n"
      << "Each pick is made from the draws before its draw alone. Expected: the plays times the\n"
      << "tier's exact chance. Range: the central 95% of the wins chance allows (exact binomial\n"
      << "law); * marks wins outside it.\n";
  if (request.plays > 1)
    out << "The " << request.plays
        << " picks of one draw are not independent: each range is that of one play\n"
        << "a draw, times " << request.plays << ".\n";
  std::size_t width = kAnyPrize.size();
  for (const PrizeTier& tier : chart.tiers) width = std::max(width, tierName(tier, form.extraWord).size());
  for (const PickerOutcome& picker : outcome.pickers) {
    out << "\n"
        << pickerName(picker.picker) << ": "
        << countText(static_cast<std::size_t>(picker.plays), "play", "plays") << "\n"
        << "  " << std::left << std::setw(static_cast<int>(width)) << "tier" << std::right << std::setw(9)
        << "won" << std::setw(12) << "expected"
        << "   range\n";
    for (const TierRow& row : picker.tiers) {
      out << "  " << std::left << std::setw(static_cast<int>(width)) << row.name << std::right << std::setw(9)
          << row.won << std::setw(12) << fixed2(row.expected) << "   " << row.range.low << " to "
          << row.range.high << (row.side() == RangeSide::Within ? "" : " *") << "\n";
    }
    if (picker.money) {
      const auto expected = static_cast<std::int64_t>(std::llround(picker.expectedFixedCents));
      out << "  cost " << moneyText(chart, picker.money->cost) << ", won in fixed prizes "
          << moneyText(chart, picker.money->won) << ", net " << moneyText(chart, picker.money->net) << "\n"
          << "  random picks, on average: won in fixed prizes " << moneyText(chart, expected) << ", net "
          << moneyText(chart, expected - picker.money->cost) << "\n";
    }
  }
  out << "\n";
  for (const PickerOutcome& picker : outcome.pickers)
    out << pickerName(picker.picker) << ": " << verdictOf(picker) << ".\n";
  return out.str();
}

void writeBacktestJson(std::ostream& out, const BacktestRequest& request, const BacktestOutcome& outcome) {
  JsonWriter json(out);
  json.beginObject();
  json.field("game", gameName(request.game));
  json.field("draws", outcome.lastDraw - outcome.first + 1);
  json.field("plays", request.plays);
  json.field("seed", static_cast<long long>(request.seed));
  json.key("pickers");
  json.beginArray();
  for (const PickerOutcome& picker : outcome.pickers) {
    json.breakLine();
    json.beginObject();
    json.field("name", pickerName(picker.picker));
    json.field("plays", static_cast<long long>(picker.plays));
    json.key("tiers");
    json.beginArray();
    for (const TierRow& row : picker.tiers) {
      json.beginObject();
      json.field("name", row.name);
      json.field("won", static_cast<long long>(row.won));
      json.key("expected");
      json.decimal(row.expected);
      json.field("low", static_cast<long long>(row.range.low));
      json.field("high", static_cast<long long>(row.range.high));
      json.endObject();
    }
    json.endArray();
    writeMoneyTally(json, picker.money);
    json.endObject();
  }
  out << '\n';
  json.endArray();
  json.endObject();
  out << '\n';
}

std::optional<std::uint64_t> wholeNumber(std::string_view text, std::uint64_t top) {
  const auto value = console::parseDecimal(text, top);
  if (!value || *value > top) return std::nullopt;
  return value;
}

// One line on err, written over in place, while a long run goes on; gone at the end.
class ProgressLine {
 public:
  explicit ProgressLine(std::ostream& err) : err_(err), start_(std::chrono::steady_clock::now()) {}
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;
  ~ProgressLine() {
    if (shown_) err_ << '\r' << std::string(width_, ' ') << '\r' << std::flush;
  }

  void update(int done, int total) {
    const auto now = std::chrono::steady_clock::now();
    const std::chrono::duration<double> spent = now - start_;
    // A few times a second is enough for a person, and keeps the terminal's work small.
    if (spent.count() < 1 || done == total || now - written_ < std::chrono::milliseconds(250)) return;
    written_ = now;
    const double left = spent.count() * (total - done) / done;
    const std::string line = "lottopick backtest: " + std::to_string(done) + " of " + std::to_string(total) +
                             " draws, about " + std::to_string(std::llround(std::ceil(left))) + " s left";
    err_ << '\r' << line << std::string(width_ > line.size() ? width_ - line.size() : 0, ' ') << std::flush;
    width_ = std::max(width_, line.size());
    shown_ = true;
  }

 private:
  std::ostream& err_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point written_{};
  std::size_t width_ = 0;
  bool shown_ = false;
};

// The options read into a request, or the usage error's words.
struct RequestReading {
  BacktestRequest request;
  std::optional<int> last;
  std::string problem;
};

RequestReading readRequest(const CommandCall& call) {
  RequestReading reading;
  BacktestRequest& request = reading.request;
  request.game = call.game();
  if (const auto text = call.value("--last")) {
    const auto value = wholeNumber(*text, static_cast<std::uint64_t>(std::numeric_limits<int>::max()));
    if (!value || *value < 1) {
      reading.problem = "--last takes a whole number of draws from 1 up, not '" + *text + "'";
      return reading;
    }
    reading.last = static_cast<int>(*value);
  }
  if (const auto text = call.value("--plays")) {
    const auto value = wholeNumber(*text, kMostPlays);
    if (!value || *value < 1) {
      reading.problem = "--plays takes a whole number from 1 to 1000, not '" + *text + "'";
      return reading;
    }
    request.plays = static_cast<int>(*value);
  }
  const std::string list = call.value("--pickers").value_or("");
  for (std::size_t at = 0; !list.empty() && at <= list.size();) {
    const std::size_t comma = std::min(list.find(',', at), list.size());
    const std::string name = list.substr(at, comma - at);
    const std::optional<Picker> picker = pickerNamed(name);
    if (!picker) {
      reading.problem = "unknown picker '" + name + "': expected a comma list of " + pickerList();
      return reading;
    }
    if (std::find(request.pickers.begin(), request.pickers.end(), *picker) == request.pickers.end())
      request.pickers.push_back(*picker);
    at = comma + 1;
  }
  if (list.empty())
    for (std::size_t p = 0; p < kPickerNames.size(); ++p) request.pickers.push_back(static_cast<Picker>(p));
  if (const auto text = call.value("--seed")) {
    const auto value = wholeNumber(*text, UINT32_MAX);
    if (!value) {
      reading.problem = "invalid seed '" + *text + "': expected a whole number from 0 to 4294967295";
      return reading;
    }
    request.seed = static_cast<std::uint32_t>(*value);
  } else {
    seedFromClock();
    request.seed = randomSeed;
  }
  return reading;
}
}  // namespace

std::string pickerList() {
  std::string names;
  for (const std::string_view name : kPickerNames)
    names += std::string(names.empty() ? "" : ", ") + std::string(name);
  return names;
}

ChanceRange chanceRange(std::int64_t trials, double chance) {
  if (trials <= 0) return {};
  const boost::math::binomial_distribution<double> law(static_cast<double>(trials), chance);
  // P(X <= x) grows with x: the bounds by halving.
  std::int64_t lo = 0;
  std::int64_t hi = trials;
  while (lo < hi) {
    const std::int64_t mid = (lo + hi + 1) / 2;
    if (boost::math::cdf(law, static_cast<double>(mid - 1)) <= kTail) lo = mid;
    else hi = mid - 1;
  }
  ChanceRange range{lo, trials};
  lo = 0;
  hi = trials;
  while (lo < hi) {
    const std::int64_t mid = (lo + hi) / 2;
    if (boost::math::cdf(boost::math::complement(law, static_cast<double>(mid))) <= kTail) hi = mid;
    else lo = mid + 1;
  }
  range.high = lo;
  return range;
}

RangeSide TierRow::side() const {
  if (won < range.low) return RangeSide::Below;
  if (won > range.high) return RangeSide::Above;
  return RangeSide::Within;
}

BacktestOutcome backtest(const BacktestRequest& request, std::span<const DrawNumbers> draws,
                         const BacktestWatch& watch) {
  std::vector<DrawRow> rows;
  rows.reserve(draws.size());
  for (const DrawNumbers& draw : draws) rows.push_back(rowOf(draw));
  const WalkPlan plan{request.game, rows, static_cast<int>(draws.size()) - request.last + 1, request.plays,
                      request.pickers};
  Counting counting(request.game, draws, request.pickers.size(), watch);
  randomSeed = request.seed;
  walkForward(plan, counting);
  BacktestOutcome outcome{plan.first, static_cast<int>(draws.size()), {}};
  for (std::size_t p = 0; p < request.pickers.size(); ++p)
    outcome.pickers.push_back(outcomeOf(request, request.pickers[p], counting.counts()[p]));
  return outcome;
}

int runBacktest(const CommandCall& call, ToolStreams io) {
  RequestReading reading = readRequest(call);
  if (!reading.problem.empty()) return usageError(io, call.command, reading.problem);
  BacktestRequest& request = reading.request;
  const ToolHistory found = historyForTool(request.game, call.command, io, HistoryDetail::Tokens);
  if (!found.history) return found.code;
  const GameHistory& history = *found.history;
  const std::vector<HistoryProblem> problems = historyProblems(history.text, request.game);
  for (const HistoryProblem& problem : problems)
    io.err << "lottopick " << call.command << ": "
           << problemText(history.path, problem.line, problem.column, problem.what) << "\n";
  if (!problems.empty()) return kToolProblems;
  const std::span<const DrawNumbers> draws = history.records.draws;
  const auto count = static_cast<int>(draws.size());
  if (count < 2)
    return usageError(io, call.command,
                      history.path + " holds " + countText(draws.size(), "draw", "draws") +
                          ": a backtest needs a draw after the first");
  request.last = reading.last.value_or(count > kUntried + 1 ? count - kUntried : count - 1);
  if (request.last > count - 1)
    return usageError(io, call.command,
                      "--last " + std::to_string(request.last) + " is more than the " +
                          std::to_string(count - 1) + " draws after the first of " + history.path);

  const bool json = call.has("--json");
  std::optional<ProgressLine> line;
  if (!json && &io.err == &std::cerr && ::isatty(STDERR_FILENO) == 1) line.emplace(io.err);
  BacktestWatch watch;
  if (line) watch.progress = [&line](int done, int total) { line->update(done, total); };
  const BacktestOutcome outcome = backtest(request, draws, watch);
  line.reset();
  if (json) writeBacktestJson(io.out, request, outcome);
  else io.out << backtestText(request, outcome);
  return kToolSuccess;
}

// The row of `lottopick backtest`.
namespace {
constexpr std::array<OptionRow, 5> kBacktestOptions{{
    {.name = "--last",
     .value = "N",
     .help = "the latest N draws (every draw after the first 50 unless\ngiven)"},
    {.name = "--plays",
     .value = "K",
     .help = "picks each picker makes for each draw, 1 to 1000 (1 unless\ngiven)"},
    {.name = "--pickers",
     .value = "LIST",
     .help = "a comma list of: random, mixed-top, mixed-middle,\n"
             "mixed-bottom, prior-top, prior-middle, prior-bottom,\n"
             "formula, pattern (all of them unless given)"},
    {.name = "--seed",
     .value = "N",
     .help = "start the random numbers from N, so that a run can be\nrepeated"},
    {.name = "--json", .help = "one JSON object instead, for scripts"},
}};
}  // namespace

constexpr Subcommand kBacktestCommand{
    .name = "backtest",
    .summary = "every picker played over the real draws, beside chance",
    .words = {.usage = "GAME"},
    .options = kBacktestOptions,
    .about =
        "Play each picker of the game menu over the history of GAME, walk-forward: for\n"
        "each of the latest draws, each picker makes its picks from the draws before it\n"
        "alone, as its menu item would have at that point, and each pick is matched\n"
        "against the draw. The pickers: random (the random pick), mixed-top,\n"
        "mixed-middle, mixed-bottom (the frequency report over random sets mixed with\n"
        "the draws before: its three choices), prior-top, prior-middle, prior-bottom\n"
        "(the report over the draws before alone), formula (the secret formula's match-5\n"
        "search against the draw before, then its pick; a search gives up after\n"
        "16,777,216 sets and picks from there) and pattern (the draw that followed the\n"
        "earlier draw most like the one before).\n"
        "Per picker: its plays; per prize tier and for any prize, the wins, the wins\n"
        "expected (the plays times the tier's exact chance) and the central 95% range of\n"
        "the wins under chance, from the exact binomial law over the draws, marked *\n"
        "where the wins fall outside it; then the money where the game's prizes are\n"
        "known, beside what random picks win on average. A last line per picker says\n"
        "whether its wins were within chance. Without --seed the seed is shown, so that\n"
        "the run can be repeated. A run longer than a second shows its progress on a\n"
        "terminal's standard error.\n",
    .closing =
        "Exit status: 0 when the backtest was written, 1 when the history has a problem\n"
        "'lottopick check' reports, 2 when it is missing or cannot be read, 64 for a bad\n"
        "command line, a history without a draw after the first, or --last past it.\n",
    .work = runBacktest};

}  // namespace lp::tools
