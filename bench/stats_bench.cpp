// `lottopick stats` and `ticket` over the longest history the program keeps, beside the bare
// reading of that history: the ratio rows give the whole tool's time over the reading's.
// Goal: the whole stats run well under 50 ms.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "history/draw_files.h"
#include "in_turns.h"
#include "tools/draw_stats.h"
#include "tools/game_history.h"
#include "tools/subcommands.h"
#include "tools/ticket_tool.h"

namespace {

// kDrawLimit Canadian draws, six different numbers and a bonus each, one per line.
std::string longHistory() {
  std::uint32_t seed = 12345;
  const auto next = [&seed](int top) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(top)) + 1;
  };
  std::string text;
  for (int d = 0; d < lp::kDrawLimit; ++d) {
    std::array<bool, 50> used{};
    for (int i = 0; i < 7; ++i) {
      int v = next(49);
      while (used[v]) v = next(49);
      used[v] = true;
      text += std::to_string(v) + (i < 6 ? " " : "\r\n");
    }
  }
  return text;
}

std::size_t readHistory() {
  const lp::tools::HistoryLookup lookup = lp::tools::readGameHistory(lp::Game::Canadian);
  return lookup.history.records.draws.size();
}

std::size_t runTool(const lp::tools::Subcommand* tool, const std::vector<std::string>& args) {
  std::ostringstream out, err;
  tool->run(args, {out, err});
  return out.str().size();
}

const std::vector<std::string> kStatsText{"canadian"};
const std::vector<std::string> kStatsJson{"canadian", "--json"};
const std::vector<std::string> kTicket{"canadian", "3", "11", "12", "14", "41", "43"};

void read(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(readHistory());
  state.counters["draws"] = static_cast<double>(readHistory());
}

void figures(benchmark::State& state) {
  const lp::tools::HistoryLookup lookup = lp::tools::readGameHistory(lp::Game::Canadian);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        lp::tools::computeDrawStats(lp::profileOf(lp::Game::Canadian), lookup.history.records.draws));
}

void tool(benchmark::State& state, const std::vector<std::string>* args, const lp::tools::Subcommand* run) {
  for (auto _ : state) benchmark::DoNotOptimize(runTool(run, *args));
}

// The tool and the bare reading taken in turns, so that a change in the machine's load falls
// on both.
void ratio(benchmark::State& state, const std::vector<std::string>* args, const lp::tools::Subcommand* run) {
  timeInTurns(
      state, "tool/read", [&] { return runTool(run, *args); }, readHistory);
}

// A folder of its own holding the long history, the current one while the benchmarks run.
struct HistoryFolder {
  HistoryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lottopick-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    path = pattern;
    std::ofstream(path / "CanLot.dat", std::ios::binary) << longHistory();
    previous = std::filesystem::current_path();
    std::filesystem::current_path(path);
  }
  ~HistoryFolder() {
    if (path.empty()) return;
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
  std::filesystem::path previous;
};

// Registered when the folder exists, from the bench's own main.
[[maybe_unused]] const bool kRegistered = [] {
  static HistoryFolder folder;
  const lp::tools::Subcommand* const stats = lp::tools::findSubcommand("stats");
  const lp::tools::Subcommand* const ticket = lp::tools::findSubcommand("ticket");
  benchmark::RegisterBenchmark("stats/read", read)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("stats/figures", figures)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("stats/text", tool, &kStatsText, stats)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("stats/json", tool, &kStatsJson, stats)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ticket/text", tool, &kTicket, ticket)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ratio/stats-text", ratio, &kStatsText, stats)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ratio/stats-json", ratio, &kStatsJson, stats)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ratio/ticket", ratio, &kTicket, ticket)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
