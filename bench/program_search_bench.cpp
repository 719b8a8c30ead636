// The whole program as a user runs it: a match-6 search of the secret formula on the real
// Texas history from seed 1, from the start to the pick that ends it, with the program's own
// peak resident size. The keys come from a pipe whose end, at the pick, ends the program
// without saving, so the history is only read.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

Run runProgram(const fs::path& folder, const fs::path& output) {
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
    ::execl(LOTTOPICK_PROGRAM, "lottopick", "--seed", "1", "--printer", "/dev/null", nullptr);
    ::_exit(127);
  }
  ::close(keys[0]);
  if (child > 0) {
    [[maybe_unused]] const ssize_t n = ::write(keys[1], kKeys.data(), kKeys.size());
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

}  // namespace
