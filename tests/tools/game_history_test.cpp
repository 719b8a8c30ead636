#include "tools/game_history.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/history_text.h"
#include "support/temp_folder.h"
#include "tools/export_tool.h"
#include "tools/stats_tool.h"
#include "tools/ticket_tool.h"
#include "tools/tool_run.h"

namespace lp::tools {
namespace {

struct ToolCase {
  const char* name;
  ToolRun run;
  std::vector<std::string> args;
};

// Each command that works on a history's draws, on Texas.
const ToolCase kTools[] = {
    {"stats", runStats, {"texas"}},
    {"export", runExport, {"texas"}},
    {"ticket", runTicket, {"texas", "1", "2", "3", "4", "5", "6"}},
};

TEST(GameHistory, FoundIgnoringLetterCase) {
  lp::testing::TempFolder folder;
  folder.write("canlot.DAT", "1 2 3 4 5 6 7\r\n");
  ::mkdir("Lottery.dat", 0755);
  const HistoryLookup canadian = readGameHistory(Game::Canadian);
  EXPECT_EQ(canadian.status, HistoryStatus::Read);
  EXPECT_EQ(canadian.history.path, "canlot.DAT");
  EXPECT_EQ(canadian.history.records.draws.size(), 1u);
  EXPECT_EQ(readGameHistory(Game::Texas).status, HistoryStatus::Unreadable) << "a folder is no history";
  EXPECT_EQ(readGameHistory(Game::PowerBall).status, HistoryStatus::Missing);
}

TEST(GameHistory, EveryCommandReadsAMarkedHistoryAsThePlainOne) {
  for (const ToolCase& tool : kTools) {
    SCOPED_TRACE(tool.name);
    lp::testing::TempFolder folder;
    const std::string plain = lp::testing::kTexasLine + "   7     8     9    10    11    12  \r\n";
    folder.write("Lottery.dat", plain);
    const testing::ToolOutcome expected = testing::runTool(tool.run, tool.args);
    folder.write("Lottery.dat", std::string(kByteOrderMark) + plain);
    const testing::ToolOutcome marked = testing::runTool(tool.run, tool.args);
    EXPECT_EQ(expected.code, kToolSuccess);
    EXPECT_EQ(marked.code, expected.code);
    EXPECT_EQ(marked.out, expected.out);
    EXPECT_EQ(marked.err, expected.err);
  }
}

TEST(GameHistory, EveryCommandRefusesWhatTheGameRefuses) {
  const std::string full = lp::testing::repeated(lp::testing::kTexasLine, kDrawLimit);
  struct Case {
    const char* name;
    void (*make)(lp::testing::TempFolder& folder, const std::string& full);
    int code;
    std::string err;
  };
  const std::string plainOnly = ", not a plain file: the program reads a history only from a plain file\n";
  const Case cases[] = {
      {"more draws than the program keeps",
       [](lp::testing::TempFolder& folder, const std::string& bytes) {
         folder.write("Lottery.dat", bytes + "1 2 3 4 5 6\r\n");
       },
       kToolProblems,
       "Lottery.dat:" + std::to_string(kDrawLimit + 1) +
           ":1: more than 32766 draws, the most this program can keep: it refuses this history\n"},
      {"a folder", [](lp::testing::TempFolder&, const std::string&) { ::mkdir("LOTTERY.DAT", 0755); },
       kToolUnreadable, "LOTTERY.DAT: a folder" + plainOnly},
      {"a named pipe", [](lp::testing::TempFolder&, const std::string&) { ::mkfifo("lottery.dat", 0644); },
       kToolUnreadable, "lottery.dat: a named pipe" + plainOnly},
      {"a device",
       [](lp::testing::TempFolder&, const std::string&) { ::symlink("/dev/null", "Lottery.dat"); },
       kToolUnreadable, "Lottery.dat: a device" + plainOnly},
  };
  for (const ToolCase& tool : kTools) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(tool.name) + ": " + c.name);
      lp::testing::TempFolder folder;
      c.make(folder, full);
      const testing::ToolOutcome run = testing::runTool(tool.run, tool.args);
      EXPECT_EQ(run.code, c.code);
      EXPECT_EQ(run.out, "");
      const std::string prefix =
          c.code == kToolUnreadable ? "lottopick " + std::string(tool.name) + ": " : "";
      EXPECT_EQ(run.err, prefix + c.err);
    }
  }
  // The most the program keeps is read.
  lp::testing::TempFolder folder;
  folder.write("Lottery.dat", full);
  EXPECT_EQ(testing::runTool(runStats, {"texas", "--json"}).code, kToolSuccess);
}

// A history that comes down to another form's history is refused before it is read, by
// every command alike; a link to a file of its own name elsewhere is the history.
TEST(GameHistory, EveryCommandRefusesAHistoryThatLeadsToAnotherFormsHistory) {
  struct Case {
    const char* name;
    void (*make)();
    std::string other;  // what the words name; empty when the history is read
  };
  const Case cases[] = {
      {"a link to today's Texas history", [] { ::symlink("LottoTexas.dat", "Lottery.dat"); },
       "LottoTexas.dat"},
      {"a link to it in another folder and letter case",
       [] { ::symlink("sub/LOTTOTEXAS.DAT", "Lottery.dat"); }, "sub/LOTTOTEXAS.DAT"},
      {"a second name of it", [] { ::link("LottoTexas.dat", "Lottery.dat"); }, "LottoTexas.dat"},
      {"a link to a Texas history of its own name", [] { ::symlink("sub/lottery.dat", "Lottery.dat"); }, ""},
  };
  const std::string draw = "1 2 3 4 5 6\r\n";
  for (const ToolCase& tool : kTools) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(tool.name) + ": " + c.name);
      lp::testing::TempFolder folder;
      ::mkdir("sub", 0755);
      for (const char* file : {"LottoTexas.dat", "sub/LOTTOTEXAS.DAT", "sub/lottery.dat"})
        folder.write(file, draw);
      c.make();
      const testing::ToolOutcome run = testing::runTool(tool.run, tool.args);
      if (c.other.empty()) {
        EXPECT_EQ(run.code, kToolSuccess) << run.err;
        continue;
      }
      EXPECT_EQ(run.code, kToolProblems);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, "lottopick " + std::string(tool.name) + ": Lottery.dat leads to " + c.other +
                             ", the history of texas 6 of 54, not 6 of 50; it is not read\n");
    }
  }
}

}  // namespace
}  // namespace lp::tools
