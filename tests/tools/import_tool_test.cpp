#include "tools/import_tool.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <span>

#include "files/folder_lock.h"
#include "support/json_value.h"
#include "support/plain_text.h"
#include "support/temp_folder.h"
#include "support/workbook.h"
#include "tools/game_history.h"
#include "tools/import_plan.h"
#include "tools/tool_run.h"

namespace lp::tools {
namespace {

using testing::runTool;
using testing::ToolOutcome;

constexpr const char* kResults =
    "Lotto Texas,11,14,1992,13,16,22,29,32,36\nLotto Texas,11,18,1992,27,31,39,44,45,47\n"
    "Lotto Texas,11,21,1992,11,21,24,28,31,46\nLotto Texas,7,19,2000,1,2,3,4,5,54\n";

std::vector<DrawNumbers> draws(const std::string& bytes, Game game) {
  return historyDraws(scanHistory(bytes, game), game).draws;
}

class ImportTool : public ::testing::Test {
 protected:
  lp::testing::TempFolder folder_;
  ToolOutcome import(std::vector<std::string> args) { return runTool(runImport, args); }
};

TEST_F(ImportTool, AppendsExactlyWhatTheHistoryLacks) {
  folder_.write("results.csv", kResults);
  folder_.write("lottery.DAT", "13 16 22 29 32 36\r\n");
  const ToolOutcome first = import({"texas", "results.csv"});
  EXPECT_EQ(first.code, kToolSuccess) << first.err;
  EXPECT_EQ(first.out,
            "read: 4 rows dated 1992-11-14 to 2000-07-19, 3 draws of the form (1992-11-14 to 1992-11-21)\n"
            "results.csv: dates read month first (a second field above 12 (line 1: '11,14,1992'))\n"
            "left out: 1 dated after the form ended\n"
            "added: 2 draws\n"
            "lottery.DAT: 3 draws, the latest 11 21 24 28 31 46\n");
  const std::string after = folder_.read("lottery.DAT");
  EXPECT_EQ(draws(after, Game::Texas),
            (std::vector<DrawNumbers>{
                {13, 16, 22, 29, 32, 36}, {27, 31, 39, 44, 45, 47}, {11, 21, 24, 28, 31, 46}}));
  EXPECT_EQ(loadedDrawCount(scanHistory(after, Game::Texas)), 3) << "the program sees every draw";

  const ToolOutcome second = import({"texas", "results.csv"});
  EXPECT_EQ(second.code, kToolSuccess);
  EXPECT_NE(second.out.find("added: nothing new\n"), std::string::npos) << second.out;
  EXPECT_EQ(folder_.read("lottery.DAT"), after);
  EXPECT_EQ(folder_.listing(), ".lottopick.lock lottery.DAT results.csv ") << "no file left behind";
}

TEST_F(ImportTool, AMarkedHistoryIsReadAsTheGameReadsIt) {
  folder_.write("results.csv", kResults);
  folder_.write("Lottery.dat", std::string(kByteOrderMark) + "13 16 22 29 32 36\r\n");
  const ToolOutcome run = import({"texas", "results.csv"});
  EXPECT_EQ(run.code, kToolSuccess) << run.err;
  EXPECT_NE(run.out.find("added: 2 draws\n"), std::string::npos) << run.out;
  EXPECT_EQ(draws(folder_.read("Lottery.dat"), Game::Texas),
            (std::vector<DrawNumbers>{
                {13, 16, 22, 29, 32, 36}, {27, 31, 39, 44, 45, 47}, {11, 21, 24, 28, 31, 46}}));
}

TEST_F(ImportTool, AnEmptyOrMissingHistoryTakesEverything) {
  folder_.write("plain.txt", "1 2 3 4 5 6\r\n7 8 9 10 11 12\r\n");
  const ToolOutcome run = import({"texas", "plain.txt", "--newest-first"});
  EXPECT_EQ(run.code, kToolSuccess) << run.err;
  EXPECT_EQ(draws(folder_.read("Lottery.dat"), Game::Texas),
            (std::vector<DrawNumbers>{{7, 8, 9, 10, 11, 12}, {1, 2, 3, 4, 5, 6}}));
}

TEST_F(ImportTool, RefusalsChangeNothing) {
  folder_.write("results.csv", kResults);
  folder_.write("bad.csv", "Lotto Texas,11,14,1992,13,16,22,29,32,36\nLotto Texas,2,30,1993,1,2,3,4,5,6\n");
  folder_.write("other.txt", "9 8 7 6 5 4\r\n");
  folder_.write("huge.csv", kResults);
  ASSERT_EQ(::truncate("huge.csv", 5 << 20), 0);  // sparse: no disk is filled
  const std::string history = "1 2 3 4 5 6\r\n";
  folder_.write("Lottery.dat", history);
  struct Case {
    std::vector<std::string> args;
    const char* err;
  };
  const Case cases[] = {
      {{"texas", "results.csv"},
       "lottopick import: Lottery.dat: its draw 1 (1 2 3 4 5 6) is not among the files' draws, so the new "
       "draws "
       "cannot be told; nothing changed (--replace rebuilds the history from the files, keeping the old "
       "one)\n"},
      {{"texas", "bad.csv"},
       "bad.csv:2: '2,30,1993' is not a date\n"
       "lottopick import: 1 row could not be read (the first on line 2 of bad.csv, a CSV file of dated rows "
       "without a header); nothing changed (--skip-bad leaves them out)\n"},
      {{"texas", "missing.csv"},
       "lottopick import: missing.csv: No such file or directory; nothing changed\n"},
      {{"powerball", "results.csv"},
       "lottopick import: every row names another game (Lotto Texas), none powerball; nothing changed\n"},
      {{"texas", "huge.csv"},
       "lottopick import: huge.csv: 5242880 bytes, more than the 4 MB of the largest result file this "
       "program reads; nothing changed\n"},
      {{"texas", "results.csv", "--replace", "--dry-run"}, ""},
  };
  for (const Case& c : cases) {
    const ToolOutcome run = import(c.args);
    EXPECT_EQ(run.err, c.err) << c.args[1];
    EXPECT_EQ(run.code, c.err[0] == 0 ? kToolSuccess : kToolProblems) << c.args[1];
    EXPECT_EQ(folder_.read("Lottery.dat"), history) << c.args[1];
  }
  EXPECT_FALSE(folder_.exists("Lottery.dat.before-import"));
}

TEST_F(ImportTool, SkipBadAndReplaceKeepTheOldHistory) {
  folder_.write("bad.csv", "Lotto Texas,11,14,1992,13,16,22,29,32,36\nLotto Texas,2,30,1993,1,2,3,4,5,6\n");
  const std::string history = "1 2 3 4 5 6\r\n";
  folder_.write("Lottery.dat", history);
  const ToolOutcome run = import({"texas", "bad.csv", "--skip-bad", "--replace"});
  EXPECT_EQ(run.code, kToolSuccess) << run.err;
  EXPECT_EQ(run.err, "bad.csv:2: '2,30,1993' is not a date\n");
  EXPECT_EQ(run.out.rfind("read: 2 rows dated 1992-11-14 to 1992-11-14,", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("left out: 1 bad row\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(
                "rebuilt: Lottery.dat from the files, the old history kept as Lottery.dat.before-import\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(folder_.read("Lottery.dat.before-import"), history);
  EXPECT_EQ(draws(folder_.read("Lottery.dat"), Game::Texas),
            (std::vector<DrawNumbers>{{13, 16, 22, 29, 32, 36}}));
}

TEST_F(ImportTool, SeveralFilesMergedByDate) {
  // An older file and a newer one that overlap by a draw, given newest first.
  folder_.write("new.txt",
                "Draw Date   WB1 WB2 WB3 WB4 WB5 PB  PP\r\n11/01/1997  37  28  33  22  25  20  \r\n"
                "10/29/1997  06  11  13  26  32  37  \r\n");
  folder_.write("old.csv",
                "date,n1,n2,n3,n4,n5,powerball\n1997-10-25,1,2,3,4,5,6\n1997-10-29,6,11,13,26,32,37\n");
  const ToolOutcome run = import({"powerball", "new.txt", "old.csv"});
  EXPECT_EQ(run.code, kToolSuccess) << run.err;
  EXPECT_NE(run.out.find("left out: 1 repeating a draw of the same date\n"), std::string::npos) << run.out;
  EXPECT_EQ(
      draws(folder_.read("PBALL.dat"), Game::PowerBall),
      (std::vector<DrawNumbers>{{1, 2, 3, 4, 5, 6}, {6, 11, 13, 26, 32, 37}, {37, 28, 33, 22, 25, 20}}));
}

TEST_F(ImportTool, TheReportAsJson) {
  folder_.write("results.csv", kResults);
  folder_.write("Lottery.dat", "13 16 22 29 32 36\r\n");
  const ToolOutcome run = import({"texas", "results.csv", "--json"});
  EXPECT_EQ(run.code, kToolSuccess) << run.err;
  EXPECT_EQ(
      run.out,
      "{\"rows\":4,\"first_date\":\"1992-11-14\",\"last_date\":\"2000-07-19\",\"draws_of_the_form\":3,"
      "\"files\":[{\"file\":\"results.csv\",\"shape\":\"a CSV file of dated rows without a header\","
      "\"date_order\":\"month first\",\"date_order_why\":\"a second field above 12 (line 1: "
      "'11,14,1992')\"}],"
      "\"left_out\":{\"extra_draws\":0,\"before_form\":0,\"after_form\":1,\"out_of_range\":0,"
      "\"repeated_number\":0,\"repeated_draw\":0,\"bad_rows\":0},\"added\":2,\"rebuilt\":false,"
      "\"dry_run\":false,\"history\":\"Lottery.dat\",\"history_draws\":3,\"latest\":[11,21,24,28,31,46]}\n");
}

TEST_F(ImportTool, TodaysSetNamesTheFormOfEachDrawLeftOut) {
  folder_.write("results.csv", kResults);
  folder_.write("Lottery.dat", "13 16 22 29 32 36\r\n");
  setGameSet(GameSet::Today);
  const ToolOutcome text = import({"texas", "results.csv", "--dry-run"});
  const ToolOutcome json = import({"texas", "results.csv", "--dry-run", "--json"});
  setGameSet(GameSet::Classic);
  EXPECT_EQ(text.code, kToolSuccess) << text.err;
  EXPECT_EQ(text.out,
            "read: 4 rows dated 1992-11-14 to 2000-07-19, 1 draw of the form (2000-07-19 to 2000-07-19)\n"
            "results.csv: dates read month first (a second field above 12 (line 1: '11,14,1992'))\n"
            "left out: 3 draws of the 6 of 50 form\n"
            "would add: 1 draw (dry run: nothing written)\n"
            "LottoTexas.dat: 1 draw, the latest 1 2 3 4 5 54\n");
  EXPECT_NE(json.out.find("\"bad_rows\":0,\"other_forms\":{\"6 of 50\":3}}"), std::string::npos) << json.out;
  EXPECT_EQ(folder_.read("Lottery.dat"), "13 16 22 29 32 36\r\n") << "the classic history is no part of it";
}

TEST_F(ImportTool, ARefusalAsJsonKeepsTheMessagesAndTheExitCode) {
  folder_.write("results.csv", kResults);
  folder_.write("bad.csv",
                "Lotto Texas,11,14,1992,13,16,22,29,32,36\nLotto Texas,2,30,1993,1,2,3,4,5,6\n"
                "Lotto Texas,3,4,1993,1,2,3,4,5\n");
  folder_.write("late.csv", "Lotto Texas,7,19,2000,1,2,3,4,5,54\n");
  const std::string history = "1 2 3 4 5 6\r\n";
  folder_.write("Lottery.dat", history);
  struct Case {
    std::vector<std::string> args;
    const char* out;
  };
  const Case cases[] = {
      {{"texas", "bad.csv"},
       "{\"refused\":true,\"reason\":\"2 rows could not be read (the first on line 2 of bad.csv, a CSV file "
       "of dated rows without a header); nothing changed (--skip-bad leaves them "
       "out)\",\"bad_row_count\":2,\"bad_rows\":[{\"file\":\"bad.csv\",\"line\":2,\"why\":\"'2,30,1993' is "
       "not a date\"},"
       "{\"file\":\"bad.csv\",\"line\":3,\"why\":\"5 numbers where a texas draw has 6\"}]}\n"},
      {{"texas", "missing.csv"},
       "{\"refused\":true,\"reason\":\"missing.csv: No such file or directory; nothing changed\"}\n"},
      {{"texas", "late.csv"},
       "{\"refused\":true,\"reason\":\"no draw of the texas form (6 of 50) in the files; nothing "
       "changed\"}\n"},
      {{"texas", "results.csv"},
       "{\"refused\":true,\"reason\":\"Lottery.dat: its draw 1 (1 2 3 4 5 6) is not among the files' draws, "
       "so the new draws cannot be told; nothing changed (--replace rebuilds the history from the files, "
       "keeping the old one)\"}\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    const ToolOutcome plain = import(args);
    args.push_back("--json");
    const ToolOutcome json = import(args);
    EXPECT_EQ(json.code, kToolProblems) << c.args[1];
    EXPECT_EQ(json.code, plain.code) << c.args[1];
    EXPECT_EQ(json.err, plain.err) << c.args[1];
    EXPECT_NE(json.err, "") << c.args[1];
    EXPECT_EQ(json.out, c.out) << c.args[1];
    EXPECT_EQ(folder_.read("Lottery.dat"), history) << c.args[1];
  }
}

TEST_F(ImportTool, RowsOfAnotherGameChangeNothingAndAreCounted) {
  const std::string header =
      "PRODUCT,DRAW NUMBER,SEQUENCE NUMBER,DRAW DATE,NUMBER DRAWN 1,NUMBER DRAWN 2,NUMBER DRAWN 3,NUMBER "
      "DRAWN "
      "4,NUMBER DRAWN 5,NUMBER DRAWN 6,BONUS NUMBER\n";
  const std::string bc49 =
      "BC49,1,0,1982-06-12,3,11,12,14,41,43,13\nBC49,2,0,1982-06-19,8,33,36,37,39,41,9\n";
  folder_.write("bc49.csv", header + bc49);
  folder_.write("both.csv", header + "649,1,0,1982-06-12,3,11,12,14,41,43,13\n" + bc49);
  const ToolOutcome other = import({"canadian", "bc49.csv"});
  EXPECT_EQ(other.code, kToolProblems);
  EXPECT_EQ(other.out,
            "read: 2 rows dated 1982-06-12 to 1982-06-19, 0 draws of the form\n"
            "2 rows of BC49, another game, left out\n");
  EXPECT_EQ(other.err,
            "lottopick import: every row names another game (BC49), none canadian; nothing changed\n");
  EXPECT_FALSE(folder_.exists("CanLot.dat"));
  const ToolOutcome both = import({"canadian", "both.csv"});
  EXPECT_EQ(both.code, kToolSuccess) << both.err;
  EXPECT_NE(both.out.find("\n2 rows of BC49, another game, left out\nadded: 1 draw\n"), std::string::npos)
      << both.out;
  EXPECT_EQ(draws(folder_.read("CanLot.dat"), Game::Canadian),
            (std::vector<DrawNumbers>{{3, 11, 12, 14, 41, 43, 13}}));
}

TEST_F(ImportTool, AWorkbookGivesTheSheetOfTheGame) {
  const std::vector<std::vector<std::string>> texas{
      {"Game", "Month", "Day", "Year", "Num1", "Num2", "Num3", "Num4", "Num5", "Num6"},
      {"Lotto Texas", "11", "14", "1992", "13", "16", "22", "29", "32", "36"}};
  const std::vector<std::vector<std::string>> canadian{
      {"Draw Date", "N1", "N2", "N3", "N4", "N5", "N6", "Bonus"},
      {"30114", "3", "11", "12", "14", "41", "43", "13"}};
  folder_.write("book.xlsx", lp::testing::workbookBytes(
                                 {{"Read me", {{"Results"}}}, {"Texas", texas}, {"649", canadian}}));
  const ToolOutcome run = import({"canadian", "book.xlsx", "--dry-run", "--json"});
  EXPECT_EQ(run.code, kToolSuccess) << run.err;
  EXPECT_NE(run.out.find("\"files\":[{\"file\":\"book.xlsx\",\"shape\":\"a spreadsheet's sheet '649' with a "
                         "header\",\"sheet\":\"649\",\"date_order\":\"day numbers\",\"date_order_why\":\"day "
                         "numbers counted from 1900, as spreadsheets keep dates\"}]"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(import({"texas", "book.xlsx"}).code, kToolSuccess);
  EXPECT_EQ(draws(folder_.read("Lottery.dat"), Game::Texas),
            (std::vector<DrawNumbers>{{13, 16, 22, 29, 32, 36}}));
  const ToolOutcome none = import({"powerball", "book.xlsx"});
  EXPECT_EQ(none.code, kToolProblems);
  EXPECT_EQ(
      none.err,
      "lottopick import: book.xlsx: a spreadsheet (XLSX workbook) whose sheets ('Read me', 'Texas', '649') "
      "hold no powerball draws; nothing changed\n");
  EXPECT_FALSE(folder_.exists("PBALL.dat"));
}

TEST_F(ImportTool, ADryRunSaysHowEachFileWasRead) {
  folder_.write("a.json",
                "[{\"date\":\"12/06/1982\",\"numbers\":\"3 11 12 14 41 43\",\"bonus\":13},\n"
                " {\"date\":\"19/06/1982\",\"numbers\":\"8 33 36 37 39 41\",\"bonus\":9}]\n");
  folder_.write("b.txt", "Date Bonus N1 N2 N3 N4 N5 N6\n1982-06-26 1 2 3 4 5 6 7\n");
  const ToolOutcome run = import({"canadian", "a.json", "b.txt", "--dry-run", "--json"});
  EXPECT_EQ(run.code, kToolSuccess) << run.err;
  EXPECT_NE(
      run.out.find("\"files\":[{\"file\":\"a.json\",\"shape\":\"JSON: an array of objects\",\"date_order\":"
                   "\"day first\",\"date_order_why\":\"a first field above 12 (line 2: '19/06/1982')\"},"
                   "{\"file\":\"b.txt\",\"shape\":\"a text with a header\",\"date_order\":\"year first\","
                   "\"date_order_why\":\"the order is written in the dates\"}]"),
      std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\"history_draws\":3"), std::string::npos) << run.out;
  EXPECT_FALSE(folder_.exists("CanLot.dat"));
}

// What update and the reports read: the outcome holds the refusal's parts apart, so that no
// reader has to cut a message into them.
TEST_F(ImportTool, TheOutcomeHoldsWhatWasDoneAndWhyItRefusedInParts) {
  folder_.write("lottery.DAT", "13 16 22 29 32 36\r\n");
  const ImportSource good{"fetched", kResults};
  const ImportOutcome done = importSources(Game::Texas, false, std::span(&good, 1));
  EXPECT_TRUE(done.refusal.empty()) << refusalWords(done.refusal);
  EXPECT_TRUE(done.changed);
  EXPECT_EQ(done.history, "lottery.DAT");
  EXPECT_EQ(done.oldDraws, 1U);
  EXPECT_EQ(done.combined.added, 2U);
  EXPECT_EQ(done.combined.draws.size(), 3U);
  EXPECT_EQ(done.firstDate, 19921114);
  EXPECT_EQ(done.lastDate, 20000719);
  EXPECT_EQ(done.selection.leftOut[static_cast<std::size_t>(LeftOut::AfterForm)], 1);
  ASSERT_EQ(done.files.size(), 1U);
  EXPECT_EQ(done.files[0].dateOrder, published::DateOrder::MonthFirst);

  const struct {
    const char* name;
    std::string bytes;
    const char* file;  // named apart from the words
    const char* reason;
    const char* advice;
  } cases[] = {
      {"NotResults", "<p>no</p>\n", "fetched", nullptr, ""},
      {"BadRow", std::string(kResults) + "Lotto Texas,7,22,2000,1,2,x,4,5,6\n", "",
       "1 row could not be read (the first on line 5 of fetched, ", "--skip-bad leaves them out"},
  };
  for (const auto& c : cases) {
    const ImportSource source{"fetched", c.bytes};
    const ImportOutcome refused = importSources(Game::Texas, false, std::span(&source, 1));
    EXPECT_FALSE(refused.refusal.empty()) << c.name;
    EXPECT_FALSE(refused.changed) << c.name;
    EXPECT_EQ(refused.refusal.file, c.file) << c.name;
    EXPECT_EQ(refused.refusal.reason.find("fetched:"), std::string::npos)
        << c.name << ": " << refused.refusal.reason;
    EXPECT_EQ(refused.refusal.reason.find("nothing changed"), std::string::npos) << c.name;
    if (c.reason != nullptr) {
      EXPECT_TRUE(refused.refusal.reason.starts_with(c.reason)) << refused.refusal.reason;
    }
    EXPECT_EQ(refused.refusal.advice, c.advice) << c.name;
  }
  EXPECT_EQ(draws(folder_.read("lottery.DAT"), Game::Texas).size(), 3U) << "a refusal writes nothing";
}

TEST_F(ImportTool, ABadCommandLineGivesNoJson) {
  folder_.write("results.csv", kResults);
  const std::vector<std::string> cases[] = {
      {"texas", "--json"}, {"keno", "results.csv", "--json"}, {"texas", "results.csv", "--json", "--fast"}};
  for (const std::vector<std::string>& args : cases) {
    const ToolOutcome run = import(args);
    EXPECT_EQ(run.code, kToolUsage) << args[1];
    EXPECT_EQ(run.out, "") << args[1];
    EXPECT_NE(run.err.find("lottopick import --help"), std::string::npos) << run.err;
  }
  EXPECT_FALSE(folder_.exists("Lottery.dat"));
}

TEST_F(ImportTool, DryRunWritesNothing) {
  folder_.write("results.csv", kResults);
  const ToolOutcome run = import({"texas", "results.csv", "--dry-run"});
  EXPECT_EQ(run.code, kToolSuccess);
  EXPECT_NE(run.out.find("would add: 3 draws (dry run: nothing written)\n"), std::string::npos) << run.out;
  EXPECT_EQ(folder_.listing(), "results.csv ");
}

TEST_F(ImportTool, RefusedWhileTheFolderIsLocked) {
  folder_.write("results.csv", kResults);
  FolderLock visit;
  ASSERT_TRUE(visit.tryLock().taken);
  // The child opens the lock file anew, so the lock held here refuses it as another program's would.
  const pid_t child = fork();
  if (child == 0) {
    const ToolOutcome run = import({"texas", "results.csv"});
    _exit(run.code == kToolProblems && run.err.find("in use by process") != std::string::npos ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_FALSE(folder_.exists("Lottery.dat"));
}

TEST_F(ImportTool, ModeAndLinkOfTheHistoryKept) {
  folder_.write("results.csv", kResults);
  std::filesystem::create_directory(folder_.path() / "store");
  folder_.write("store/texas.dat", "13 16 22 29 32 36\r\n");
  ASSERT_EQ(chmod("store/texas.dat", 0640), 0);
  std::filesystem::create_symlink("store/texas.dat", folder_.path() / "Lottery.dat");
  const ToolOutcome run = import({"texas", "results.csv"});
  EXPECT_EQ(run.code, kToolSuccess) << run.err;
  EXPECT_TRUE(std::filesystem::is_symlink(folder_.path() / "Lottery.dat"));
  EXPECT_EQ(draws(folder_.read("store/texas.dat"), Game::Texas).size(), 3u);
  struct stat info {};
  ASSERT_EQ(stat("store/texas.dat", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

}  // namespace
}  // namespace lp::tools

namespace lp::tools {
namespace {

// A name that would retitle the terminal and is no UTF-8: messages show it escaped, and the
// JSON report stays what a strict reader takes.
constexpr std::string_view kHostileName = "\x1b]0;pwn\x07r\xff.csv";
constexpr std::string_view kHostileShown = "\\x1B]0;pwn\\x07r\\xFF.csv";

using lp::testing::plainAscii;

TEST_F(ImportTool, HostileNamesAreShownEscapedInMessagesAndJson) {
  const std::string name(kHostileName);
  const ToolOutcome missing = import({"texas", name, "--json"});
  EXPECT_EQ(missing.code, kToolProblems);
  EXPECT_EQ(missing.err, "lottopick import: " + std::string(kHostileShown) +
                             ": No such file or directory; nothing changed\n");
  EXPECT_TRUE(plainAscii(missing.out)) << missing.out;
  const std::optional<lp::testing::JsonValue> refusal = lp::testing::parseJson(missing.out);
  ASSERT_TRUE(refusal.has_value()) << missing.out;
  EXPECT_EQ((*refusal)["reason"].text(),
            "\x1b]0;pwn\x07r\\xFF.csv: No such file or directory; nothing changed");

  folder_.write(name, "Lotto Texas,11,14,1992,13,16,22,29,32,36\nLotto Texas,11,18,1992,27,31,39,44,45,x\n");
  const ToolOutcome bad = import({"texas", name, "--json"});
  EXPECT_EQ(bad.code, kToolProblems);
  EXPECT_EQ(bad.err.rfind(std::string(kHostileShown) + ":2: ", 0), 0u) << bad.err;
  EXPECT_TRUE(plainAscii(bad.err)) << bad.err;
  EXPECT_TRUE(plainAscii(bad.out)) << bad.out;
  const std::optional<lp::testing::JsonValue> rows = lp::testing::parseJson(bad.out);
  ASSERT_TRUE(rows.has_value()) << bad.out;
  EXPECT_EQ((*rows)["bad_rows"][0]["file"].text(), "\x1b]0;pwn\x07r\\xFF.csv");

  const ToolOutcome game = import({"\x1b[2Jkeno", "results.csv"});
  EXPECT_EQ(game.code, kToolUsage);
  EXPECT_EQ(game.err,
            "lottopick import: unknown game '\\x1B[2Jkeno': expected canadian, powerball or texas (try "
            "'lottopick import --help')\n");
  EXPECT_FALSE(folder_.exists("Lottery.dat"));
}

}  // namespace
}  // namespace lp::tools
