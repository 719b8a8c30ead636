// The whole program as a user runs it: a match-6 search of the secret formula on the real
// Texas history from seed 1, from the start to the pick that ends it, with the program's own
// peak resident size. The keys come from a pipe whose end, at the pick, ends the program
// without saving, so the history is only read.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Disclaimer, Texas, the secret formula, match 6, past its warning.
constexpr std::string_view kKeys = " 352 ";
constexpr std::string_view kProgressLine = "Failed to match";

struct Run {
  double seconds = 0;
  long peakKb = 0;
  int status = -1;
};

struct Invocation {
  std::string_view keys = kKeys;
  std::vector<std::string> args = {"--seed", "1", "--printer", "/dev/null"};
  int cores = 0;  // the program's CPU affinity: the first cores of the machine; 0: all
};

Run runProgram(const fs::path& folder, const fs::path& output, const Invocation& how = {}) {
  int keys[2];
  if (::pipe(keys) != 0) return {};
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || ::chdir(folder.c_str()) != 0) ::_exit(127);
    ::dup2(keys[0], STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    ::close(keys[1]);
    if (how.cores > 0) {
      cpu_set_t set;
      CPU_ZERO(&set);
      for (int core = 0; core < how.cores; ++core) CPU_SET(core, &set);
      if (sched_setaffinity(0, sizeof set, &set) != 0) ::_exit(126);
    }
    std::vector<char*> argv{const_cast<char*>("lottopick")};
    for (const std::string& arg : how.args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(LOTTOPICK_PROGRAM, argv.data());
    ::_exit(127);
  }
  ::close(keys[0]);
  if (child > 0) {
    [[maybe_unused]] const ssize_t n = ::write(keys[1], how.keys.data(), how.keys.size());
  }
  ::close(keys[1]);
  Run run;
  rusage usage{};
  int status = 0;
  if (child > 0 && ::wait4(child, &status, 0, &usage) == child) {
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKb = usage.ru_maxrss;
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return run;
}

long progressLines(const fs::path& output) {
  std::ifstream in(output);
  long lines = 0;
  for (std::string line; std::getline(in, line);)
    lines += line.find(kProgressLine) != std::string::npos ? 1 : 0;
  return lines;
}

void wholeProgramMatch6(benchmark::State& state) {
  const fs::path history = fs::path(LOTTOPICK_SHARED_DATA) / "texas-real.dat";
  if (!fs::exists(history)) {
    state.SkipWithError(("skipped: the real Texas history " + history.string() + " is missing").c_str());
    return;
  }
  std::string pattern = (fs::temp_directory_path() / "lottopick-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const fs::path folder = pattern;
  fs::copy_file(history, folder / "Lottery.dat");
  const fs::path output = folder.parent_path() / (folder.filename().string() + ".out");

  std::vector<double> times;
  long peakKb = 0;
  for (auto _ : state) {
    const Run run = runProgram(folder, output);
    // The end of the keys at the pick is a break.
    if (run.status != 255) {
      state.SkipWithError(("the program ended with " + std::to_string(run.status)).c_str());
      break;
    }
    times.push_back(run.seconds);
    peakKb = std::max(peakKb, run.peakKb);
    state.SetIterationTime(run.seconds);
  }
  if (!times.empty()) {
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = 1e3 * times[times.size() / 2];
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
    state.counters["progress lines"] = static_cast<double>(progressLines(output));
  }
  fs::remove_all(folder);
  fs::remove(output);
}
BENCHMARK(wholeProgramMatch6)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

// Today's forms searched for a fixed draw to the match of all their balls: the whole program
// against a plain serial search in C of the same attempts, over ten fixed seeds, the program
// on the machine's first N cores.
struct MatchAllForm {
  const char* history;
  std::string_view keys;  // the disclaimer, the game, the secret formula, match all, past its warning
  std::array<int, 6> mains;
  int mainCount;
  int mainTop;
  std::array<int, 2> extras;
  int extraCount;
  int extraTop;
  int bonus;  // a bonus ball the history holds and no ticket draws, or 0
};
constexpr std::array<MatchAllForm, 4> kForms{{
    {"Powerball.dat", " 252 ", {3, 17, 22, 31, 40}, 5, 69, {5}, 1, 26, 0},
    {"MegaMillions.dat", " 452 ", {3, 17, 22, 31, 40}, 5, 70, {5}, 1, 24, 0},
    {"EuroMillions.dat", " 552 ", {3, 17, 22, 31, 40}, 5, 50, {5, 9}, 2, 12, 0},
    {"UKLotto.dat", " 652 ", {3, 17, 22, 31, 40, 45}, 6, 59, {}, 0, 0, 9},
}};
constexpr std::array<std::uint32_t, 10> kSeeds = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// The search as a C programmer would write it: draw a set, redraw on a repeat, compare.
std::uint64_t plainSerialSearch(const MatchAllForm& form, std::uint32_t seed) {
  bool main[100] = {};
  bool extra[100] = {};
  for (int i = 0; i < form.mainCount; ++i) main[form.mains[static_cast<std::size_t>(i)]] = true;
  for (int i = 0; i < form.extraCount; ++i) extra[form.extras[static_cast<std::size_t>(i)]] = true;
  std::uint64_t attempts = 0;
  for (;;) {
    std::uint64_t seen[2] = {0, 0};
    int repeats = 0;
    int hits = 0;
    for (int i = 0; i < form.mainCount; ++i) {
      seed = seed * 134775813u + 1u;
      const unsigned v = (seed >> 16) % static_cast<unsigned>(form.mainTop) + 1;
      const std::uint64_t bit = std::uint64_t{1} << (v % 64);
      repeats |= (seen[v / 64] & bit) != 0;
      seen[v / 64] |= bit;
      hits += main[v];
    }
    unsigned last = 0;
    for (int i = 0; i < form.extraCount; ++i) {
      seed = seed * 134775813u + 1u;
      const unsigned ball = (seed >> 16) % static_cast<unsigned>(form.extraTop) + 1;
      repeats |= i > 0 && ball == last;
      last = ball;
      hits += extra[ball];
    }
    if (repeats != 0) continue;
    ++attempts;
    if (hits == form.mainCount + form.extraCount) return attempts;
  }
}

struct SerialBaseline {
  double seconds = 0;
  long progressLines = 0;  // the lines a search of these attempts writes, over the seeds
};
const SerialBaseline& serialBaseline(std::size_t form) {
  static std::array<SerialBaseline, kForms.size()> baselines{};
  static std::array<bool, kForms.size()> made{};
  if (!made[form]) {
    SerialBaseline& b = baselines[form];
    const auto start = std::chrono::steady_clock::now();
    for (std::uint32_t seed : kSeeds) {
      const std::uint64_t attempts = plainSerialSearch(kForms[form], seed);
      b.progressLines += attempts >= 32767 ? static_cast<long>((attempts - 32767) / 32766 + 1) : 0;
    }
    b.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    made[form] = true;
  }
  return baselines[form];
}

// The whole program on the first N cores against the plain serial search, over the seeds.
void wholeProgramMatchAll(benchmark::State& state, std::size_t form, int cores) {
  std::string pattern = (fs::temp_directory_path() / "lottopick-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const fs::path folder = pattern;
  const MatchAllForm& shape = kForms[form];
  {
    std::ofstream history(folder / shape.history);
    for (int i = 0; i < shape.mainCount; ++i) history << shape.mains[static_cast<std::size_t>(i)] << ' ';
    for (int i = 0; i < shape.extraCount; ++i) history << shape.extras[static_cast<std::size_t>(i)] << ' ';
    if (shape.bonus != 0) history << shape.bonus;
    history << '\n';
  }
  const fs::path output = folder.parent_path() / (folder.filename().string() + ".out");
  const SerialBaseline& serial = serialBaseline(form);
  double seconds = 0;
  long lines = 0;
  for (auto _ : state) {
    double round = 0;
    lines = 0;
    for (std::uint32_t seed : kSeeds) {
      const Invocation how{
          shape.keys, {"--games", "today", "--seed", std::to_string(seed), "--printer", "/dev/null"}, cores};
      const Run run = runProgram(folder, output, how);
      if (run.status != 255) {
        state.SkipWithError(("the program ended with " + std::to_string(run.status)).c_str());
        break;
      }
      round += run.seconds;
      lines += progressLines(output);
    }
    seconds = round;
    state.SetIterationTime(round);
  }
  state.counters["serial_C_s"] = serial.seconds;
  state.counters["program_s"] = seconds;
  state.counters["times_serial_C"] = seconds > 0 ? serial.seconds / seconds : 0;
  state.counters["times_per_core"] = seconds > 0 ? serial.seconds / seconds / cores : 0;
  // 1 when the program's searches made the plain search's attempts, by their progress lines.
  state.counters["same_attempts"] = lines == serial.progressLines ? 1 : 0;
  fs::remove_all(folder);
  fs::remove(output);
}

void wholeProgramPowerball(benchmark::State& state) {
  wholeProgramMatchAll(state, 0, static_cast<int>(state.range(0)));
}
BENCHMARK(wholeProgramPowerball)
    ->DenseRange(1, 15)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Today's other forms of their own drums on 1, 8 and 15 cores.
void wholeProgramOtherForms(benchmark::State& state) {
  wholeProgramMatchAll(state, static_cast<std::size_t>(state.range(0)), static_cast<int>(state.range(1)));
}
BENCHMARK(wholeProgramOtherForms)
    ->ArgsProduct({{1, 2, 3}, {1, 8, 15}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
