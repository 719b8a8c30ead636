// Bytes the terminal renderer sends for whole runs of the program, each beside the bytes of
// the same screens as a plain repaint (clear, then each line's text) or of the same text as
// a plain stream (what a pipe receives). Sizes, not times: the ratio rows are the figures.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/random.h"
#include "console/screen_encoder.h"
#include "console/test_hooks.h"
#include "files/printer.h"
#include "shell/main_sequence.h"
#include "shell/program_state.h"

namespace {

// The keys of a run, and for each key read the renderer's and the plain counts so far.
class CountingConsole final : public lp::ConsoleBackend, private lp::console::ByteSource {
 public:
  explicit CountingConsole(std::string keys) : keys_(std::move(keys)) {}

  struct Mark {
    std::size_t sent;
    std::size_t stream;
    std::size_t repaint;
    std::size_t lineEnds;
  };
  std::vector<Mark> marks;  // one per key read, taken before it
  std::size_t sent = 0;
  std::size_t stream = 0;
  std::size_t repaint = 0;
  std::size_t lineEnds = 0;
  // Sent and streamed bytes after the screen first scrolled, and the lines they hold.
  std::size_t scrolledSent = 0;
  std::size_t scrolledStream = 0;
  std::size_t scrolledLines = 0;
  std::size_t linesAtLastKey = 0;

  lp::KeyEvent nextKey() override {
    repaint += plainRepaint(lp::screen());
    marks.push_back({sent, stream, repaint, lineEnds});
    linesAtLastKey = lineEnds;
    return decoder_.next(*this);
  }
  bool present(const lp::console::Screen& shown) override {
    out_.clear();
    lp::console::encodePresent(view_, shown, out_);
    sent += out_.size();
    if (scrolling()) scrolledSent += out_.size();
    return true;
  }
  void streamText(std::string_view text) override {
    stream += text.size();
    if (scrolling()) scrolledStream += text.size();
  }
  void streamLineEnd() override {
    ++stream;
    ++lineEnds;
    if (scrolling()) {
      ++scrolledStream;
      ++scrolledLines;
    }
  }
  void streamBackspace() override { stream += 3; }

 private:
  // Once a screen's worth of lines has passed since the last key, each line scrolls it.
  bool scrolling() const { return lineEnds - linesAtLastKey >= lp::console::kScreenRows; }

  static std::size_t plainRepaint(const lp::console::Screen& shown) {
    std::size_t bytes = 7;  // home and clear
    std::size_t pendingBreaks = 0;
    for (int row = 0; row < lp::console::kScreenRows; ++row) {
      const std::string line = lp::console::screenLine(shown, row);
      const std::size_t length = line.find_last_not_of(' ') + 1;
      if (length == 0) {
        ++pendingBreaks;
        continue;
      }
      bytes += 2 * pendingBreaks + length;
      pendingBreaks = 1;
    }
    return bytes;
  }

  int nextByte(int timeoutMs) override {
    if (pos_ < keys_.size()) return static_cast<unsigned char>(keys_[pos_++]);
    return timeoutMs >= 0 ? lp::console::kNoByte : lp::console::kInputEnd;
  }

  std::string keys_;
  std::size_t pos_ = 0;
  lp::console::KeyDecoder decoder_;
  lp::console::TerminalView view_;
  std::string out_;
};

// A folder with a Texas history whose latest draw is 3 11 19 27 35 43, as the current one.
class Folder {
 public:
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lottopick-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    dir_ = pattern;
    std::ofstream(dir_ / "Lottery.dat", std::ios::binary)
        << "   8    21    33    48    42     7  \r\n   3    11    19    27    35    43  \r\n";
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  ~Folder() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path dir_;
  std::filesystem::path previous_;
};

void run(CountingConsole& console) {
  Folder folder;
  lp::resetProgramState();
  lp::setStopHandler(lp::testing::throwStop);
  lp::setPrinterPath("/dev/null");
  lp::setFixedSeed(5);  // its match-6 search takes about the average number of attempts
  lp::setConsoleBackend(&console);
  try {
    lp::runMainSequence();
  } catch (const lp::testing::ProgramStopped&) {
  }
  lp::setConsoleBackend(nullptr);
  lp::setStopHandler(nullptr);
}

// The program run once an iteration on keys, each run from a fresh console: the last one.
CountingConsole runEach(benchmark::State& state, const char* keys) {
  CountingConsole console("");
  for (auto _ : state) {
    console = CountingConsole(keys);
    run(console);
  }
  return console;
}

// Disclaimer, selection, Texas menu, the seven help pages, menu, a random pick, menu, the
// selection again and the farewell: 15 screens, each waiting for a key.
constexpr const char* kTour = " 37       2m85 ";

void tour(benchmark::State& state) {
  const CountingConsole console = runEach(state, kTour);
  state.counters["screens"] = static_cast<double>(console.marks.size());
  state.counters["sent"] = static_cast<double>(console.sent);
  state.counters["repaint"] = static_cast<double>(console.repaint);
  state.counters["sent/repaint"] = static_cast<double>(console.sent) / static_cast<double>(console.repaint);
}
BENCHMARK(tour)->Iterations(1)->Unit(benchmark::kMillisecond);

// One digit typed at the first number prompt of Input New Numbers.
void typedDigit(benchmark::State& state) {
  const CountingConsole console = runEach(state, " 317");
  const auto& typed = console.marks.at(3);
  const std::size_t next = console.marks.size() > 4 ? console.marks[4].sent : console.sent;
  state.counters["sent"] = static_cast<double>(next - typed.sent);
  state.counters["text"] = 1;
}
BENCHMARK(typedDigit)->Iterations(1)->Unit(benchmark::kMillisecond);

// A match-6 search of the secret formula from its warning to its pick, and the progress
// lines of it that scroll the screen.
void match6Search(benchmark::State& state) {
  const CountingConsole console = runEach(state, " 352 m85 ");
  const auto& from = console.marks.at(4);
  const auto& to = console.marks.at(5);
  const double sent = static_cast<double>(to.sent - from.sent);
  const double stream = static_cast<double>(to.stream - from.stream);
  state.counters["lines"] = static_cast<double>(to.lineEnds - from.lineEnds);
  state.counters["sent"] = sent;
  state.counters["stream"] = stream;
  state.counters["sent/stream"] = sent / stream;
  const double lines = static_cast<double>(console.scrolledLines);
  state.counters["scroll line sent"] = static_cast<double>(console.scrolledSent) / lines;
  state.counters["scroll line text"] = static_cast<double>(console.scrolledStream) / lines;
  state.counters["scroll sent/text"] =
      static_cast<double>(console.scrolledSent) / static_cast<double>(console.scrolledStream);
}
BENCHMARK(match6Search)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
