// Reading a published result file for import next to reading the same draws as a history by
// the loader's rule. The ratio row gives the import's time over the history scan's, taken in
// turns in one run so that the machine's load falls on both.

#include <benchmark/benchmark.h>

#include <string>

#include "in_turns.h"
#include "published/published_draws.h"
#include "tools/game_history.h"
#include "tools/import_plan.h"

namespace {

constexpr int kDraws = 4256;

// A 649.csv of the current form and the history it becomes, from a fixed stream of numbers.
struct Texts {
  std::string published;
  std::string history;
};

Texts makeTexts() {
  Texts texts;
  texts.published =
      "\"PRODUCT\",\"DRAW NUMBER\",\"SEQUENCE NUMBER\",\"DRAW DATE\",\"NUMBER DRAWN 1\",\"NUMBER DRAWN 2\","
      "\"NUMBER DRAWN 3\",\"NUMBER DRAWN 4\",\"NUMBER DRAWN 5\",\"NUMBER DRAWN 6\",\"BONUS NUMBER\"\n";
  std::vector<lp::DrawNumbers> draws;
  for (int i = 0; i < kDraws; ++i) {
    lp::DrawNumbers draw{};
    for (int k = 0; k < 7; ++k)
      draw[static_cast<std::size_t>(k)] = (i * 5 + k * 7) % 49 + 1;  // seven apart: distinct
    draws.push_back(draw);
    const int year = 1983 + i / 300, month = i % 300 / 25 + 1, day = i % 25 + 1;  // one date per row
    char row[160];
    std::snprintf(row, sizeof row, "\"649\",%d,0,\"%04d-%02d-%02d\",%d,%d,%d,%d,%d,%d,%d\n", i + 1, year,
                  month, day, draw[0], draw[1], draw[2], draw[3], draw[4], draw[5], draw[6]);
    texts.published += row;
  }
  texts.history = lp::tools::historyText(draws, lp::Game::Canadian);
  return texts;
}

const Texts& texts() {
  static const Texts made = makeTexts();
  return made;
}

std::size_t readForImport() {
  const lp::tools::Selection selection = lp::tools::selectDraws(
      {{"649.csv", lp::published::readPublished(texts().published)}}, lp::Game::Canadian, false);
  return selection.draws.size();
}

std::size_t scanAsHistory() {
  return lp::historyDraws(lp::scanHistory(texts().history, lp::Game::Canadian), lp::Game::Canadian)
      .draws.size();
}

void importRead(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(readForImport());
  state.counters["draws"] = static_cast<double>(readForImport());
}

void historyScan(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(scanAsHistory());
  state.counters["draws"] = static_cast<double>(scanAsHistory());
}

void importRatio(benchmark::State& state) { timeInTurns(state, "import/scan", readForImport, scanAsHistory); }

BENCHMARK(importRead)->Name("import/read-649.csv")->Unit(benchmark::kMillisecond);
BENCHMARK(historyScan)->Name("import/scan-history")->Unit(benchmark::kMillisecond);
BENCHMARK(importRatio)->Name("import/ratio")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
