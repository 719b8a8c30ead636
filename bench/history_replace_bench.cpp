// What EXIT costs for a full history (32766 draws) by each way of putting the copy in place:
// a rename beside the history, a copy into the folder a link leads to, and a history changed
// by another program that gets one draw added. Read them side by side from one run, as
// ratios to the rename.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files/file_replace.h"

namespace {

namespace fs = std::filesystem;

const std::string kLine = "   1     2     3     4     5     6  \r\n";
constexpr int kDraws = 32766;

void writeHistory(const fs::path& path, int draws) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (int i = 0; i < draws; ++i) out << kLine;
}

struct Folder {
  fs::path root;
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "lottopick-bench-XXXXXX").string();
    root = ::mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::temp_directory_path();
    fs::create_directory(root / "kept");
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

enum class Way { Rename, CopyThroughLink, AddToChanged };

void replaceOnce(benchmark::State& state, Way way) {
  Folder folder;
  const fs::path work = folder.root / "Dummy";
  const fs::path history = folder.root / "Lottery.dat";
  if (way == Way::CopyThroughLink) {
    writeHistory(folder.root / "kept" / "texas.txt", kDraws);
    fs::create_symlink(folder.root / "kept" / "texas.txt", history);
  } else {
    writeHistory(history, kDraws);
  }
  for (auto _ : state) {
    state.PauseTiming();
    writeHistory(work, kDraws + 1);
    state.ResumeTiming();
    int err = 0;
    if (way == Way::AddToChanged) {
      const lp::FilePiece pieces[] = {{history.string(), 0},
                                      {work.string(), static_cast<off_t>(kLine.size()) * kDraws}};
      err = lp::replaceWithPieces(pieces, history.string());
      ::unlink(work.c_str());
      state.PauseTiming();
      writeHistory(history, kDraws);  // back to its length for the next round
      state.ResumeTiming();
    } else {
      err = lp::replaceKeepingAttributes(work.string(), history.string());
    }
    if (err != 0) state.SkipWithError("the replacement failed");
  }
}

void BM_ExitByRename(benchmark::State& state) { replaceOnce(state, Way::Rename); }
void BM_ExitByCopyThroughLink(benchmark::State& state) { replaceOnce(state, Way::CopyThroughLink); }
void BM_ExitAddingToAChangedHistory(benchmark::State& state) { replaceOnce(state, Way::AddToChanged); }

BENCHMARK(BM_ExitByRename)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExitByCopyThroughLink)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExitAddingToAChangedHistory)->Unit(benchmark::kMillisecond);

}  // namespace
