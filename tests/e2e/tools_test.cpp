// The command-line tools run from the real binary: the global options, then the tool.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "game_steps.h"
#include "support/json_value.h"
#include "support/plain_text.h"
#include "terminal_session.h"
#include "tool_steps.h"

namespace e2e {
namespace {

TEST(Tools, DirectoryOptionRunsTheToolInThatFolder) {
  TerminalSession session;
  std::filesystem::create_directory(session.directory() / "games");
  session.putFile("games/LOTTERY.DAT", "13 16 22 29 32 36\r\n");
  for (const char* option : {"-C games", "-Cgames", "--directory games", "--directory=games"}) {
    const ToolRun run = runTool(session, std::string(option) + " export texas");
    EXPECT_EQ(run.exitCode, 0) << option << run.err;
    EXPECT_EQ(run.out, "draw,n1,n2,n3,n4,n5,n6\n1,13,16,22,29,32,36\n") << option;
  }
}

TEST(Tools, DirectoryOptionRunsTheMenusInThatFolder) {
  TerminalSession session;
  std::filesystem::create_directory(session.directory() / "games");
  session.putFile("games/lottery.dat", "1 2 3 4 5 6\r\n3 17 22 31 40 45\r\n");
  session.putFile("Lottery.dat", "7 8 9 10 11 12\r\n");
  ASSERT_TRUE(startToSelection(session, {"-C", "games"}));
  ASSERT_TRUE(openGame(session, "3"));
  EXPECT_TRUE(session.waitFor(lineIs(3, "              Previous numbers drawn - 3  17  22  31  40  45")));
  ASSERT_TRUE(exitToSelection(session));
  ASSERT_TRUE(quit(session));
  EXPECT_TRUE(session.fileExists("games/LPT1")) << "the printer file is made in the folder too";
  EXPECT_FALSE(session.fileExists("LPT1"));
}

TEST(Tools, TheRealHistoriesCheckCleanAndExportWhole) {
  const std::filesystem::path shared = LOTTOPICK_SHARED_DATA;
  if (!std::filesystem::exists(shared / "canlot-real.dat"))
    GTEST_SKIP() << "needs the real histories in " << shared.string() << ", which are not here";
  TerminalSession session;
  const std::pair<const char*, const char*> files[] = {
      {"canlot-real.dat", "CanLot.dat"}, {"pball-real.dat", "PBALL.dat"}, {"texas-real.dat", "Lottery.dat"}};
  for (const auto& [real, history] : files)
    std::filesystem::copy_file(shared / real, session.directory() / history);
  const ToolRun check = runTool(session, "check");
  EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
  EXPECT_EQ(check.out,
            "CanLot.dat: 4256 draws, 0 problems\nPBALL.dat: 578 draws, 0 problems\n"
            "Lottery.dat: 801 draws, 0 problems\n");
  const ToolRun csv = runTool(session, "export powerball");
  EXPECT_EQ(csv.exitCode, 0) << csv.err;
  EXPECT_EQ(csv.out.rfind("draw,n1,n2,n3,n4,n5,red_ball\n1,2,25,35,41,42,15\n", 0), 0u);
  EXPECT_TRUE(csv.out.ends_with("\n578,22,25,28,33,37,20\n"));
}

// Deep in a long history, where the reading takes its numbers in runs and the file comes in
// pieces, a bad token is still named at its place with its first 32 characters, by every
// command that works on the draws.
TEST(Tools, ABadTokenDeepInALongHistoryIsNamedWhereItStands) {
  const std::string line = "3 11 12 14 41 43 13\r\n";  // 21 bytes: line 3121 begins 16 bytes before 64 KiB
  const std::string longToken = std::string(40, '7') + "x";
  struct Case {
    const char* name;
    int before;  // whole lines before the bad one
    std::string badLine;
    std::string problem;
  };
  const Case cases[] = {
      {"across the first 64 KiB", 3120, "3 11 12 14 41 4x3 13\r\n",
       "CanLot.dat:3121:15: '4x3' is not a number; the program stops here with code 106\n"},
      {"inside a piece", 2000, "3 11 12 14 41 43 x\r\n",
       "CanLot.dat:2001:18: 'x' is not a number; the program stops here with code 106\n"},
      {"longer than the characters that count", 2000, "3 11 12 " + longToken + " 41 43 13\r\n",
       "CanLot.dat:2001:9: '" + std::string(32, '7') +
           "' is not a number; the program stops here with code 106\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalSession session;
    std::string history;
    for (int i = 0; i < c.before; ++i) history += line;
    history += c.badLine;
    for (int i = 0; i < 1000; ++i) history += line;
    session.putFile("CanLot.dat", history);
    for (const std::string args : {"stats canadian", "export canadian", "ticket canadian 1 2 3 4 5 6"})
      expectRefused(session, args, c.problem);
  }
}

TEST(Tools, BadCommandLinesExitWith64) {
  TerminalSession session;
  const std::pair<const char*, const char*> cases[] = {
      {"-C nowhere export texas",
       "lottopick: cannot change to directory 'nowhere': No such file or directory\n"},
      {"frobnicate", "lottopick: unknown command 'frobnicate' (try 'lottopick --help')\n"},
      {"export", "lottopick export: a GAME is needed (try 'lottopick export --help')\n"},
  };
  for (const auto& [args, err] : cases) {
    const ToolRun run = runTool(session, args);
    EXPECT_EQ(run.exitCode, 64) << args;
    EXPECT_EQ(run.err, err);
    EXPECT_EQ(run.out, "") << args;
  }
}

// Output that cannot be written is a failure said on standard error, whatever printed it.
TEST(Tools, OutputToAFullDiskFails) {
  TerminalSession session;
  session.putFile("Lottery.dat", "13 16 22 29 32 36\r\n");
  for (const char* args : {"--help", "--version", "export texas", "export --help", "stats texas --json"}) {
    const std::string command = "cd '" + session.directory().string() + "' && '" LOTTOPICK_BINARY "' " +
                                args + " < /dev/null > /dev/full 2> tool.err";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << args;
    EXPECT_NE(WEXITSTATUS(status), 0) << args;
    EXPECT_EQ(session.readFile("tool.err").value_or(""), "lottopick: write error: No space left on device\n")
        << args;
  }
}

TEST(Tools, HelpListsTheToolsAndEachHasItsOwn) {
  TerminalSession session;
  const ToolRun help = runTool(session, "--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("\n  export "), std::string::npos) << help.out;
  const ToolRun exportHelp = runTool(session, "export --help");
  EXPECT_EQ(exportHelp.exitCode, 0);
  EXPECT_EQ(exportHelp.out.rfind("Usage: lottopick export GAME", 0), 0u) << exportHelp.out;
}

// A name that holds a backslash is not shown as one that holds the byte it would escape:
// the backslash is doubled, so the two messages differ.
TEST(Tools, ABackslashInANameCannotPassForAnEscapedByte) {
  TerminalSession session;
  const struct {
    std::string args;
    int code;
    std::string err;
  } cases[] = {
      {"import texas 'a\\x1B.csv'", 1, "lottopick import: a\\\\x1B.csv: No such file"},
      {"import texas \"$(printf 'a\\033.csv')\"", 1, "lottopick import: a\\x1B.csv: No such file"},
      {"stats 'tex\\as'", 64, "lottopick stats: unknown game 'tex\\\\as'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const ToolRun run = runTool(session, c.args);
    EXPECT_EQ(run.exitCode, c.code);
    EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
  }
}

// Names and words with escape sequences and bytes that are no UTF-8, as a script or a
// downloaded file may bring them: what reaches the terminal and the JSON reader is escaped.
TEST(Tools, HostileNamesReachNeitherTheTerminalNorJsonRaw) {
  TerminalSession session;
  session.putFile("\x1b]0;pwn\x07r\xff.csv",
                  "Lotto Texas,11,14,1992,13,16,22,29,32,36\nLotto Texas,11,18,1992,27,31,39,44,45,x\n");
  // dash's printf makes the bytes, so the shell line itself stays plain.
  const std::string hostile = "\"$(printf '\\033]0;pwn\\007r\\377.csv')\"";
  const std::string screen = "\"$(printf '\\033[2J')\"";
  const struct {
    std::string args;
    int code;
    std::string err;  // its start
  } cases[] = {
      {"import texas " + hostile + " --json", 1, "\\x1B]0;pwn\\x07r\\xFF.csv:2: "},
      {"import texas missing" + hostile, 1,
       "lottopick import: missing\\x1B]0;pwn\\x07r\\xFF.csv: No such file"},
      {"-C " + screen + "nowhere check", 64,
       "lottopick: cannot change to directory '\\x1B[2Jnowhere': No such file or directory\n"},
      {screen + "check", 64, "lottopick: unknown command '\\x1B[2Jcheck' (try 'lottopick --help')\n"},
      {"--printer=" + screen + " --x" + screen, 64,
       "lottopick: unrecognized option '--x\\x1B[2J' (try 'lottopick --help')\n"},
      {"stats " + screen + "texas", 64, "lottopick stats: unknown game '\\x1B[2Jtexas': expected"},
      {"update texas --from " + hostile, 1,
       "lottopick update: texas: \\x1B]0;pwn\\x07r\\xFF.csv: 1 row could not be read (the first on line 2 of "
       "\\x1B]0;pwn\\x07r\\xFF.csv, "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const ToolRun run = runTool(session, c.args);
    EXPECT_EQ(run.exitCode, c.code);
    EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
    EXPECT_TRUE(lp::testing::plainAscii(run.err)) << run.err;
    EXPECT_TRUE(lp::testing::plainAscii(run.out)) << run.out;
  }
  const ToolRun json = runTool(session, "import texas " + hostile + " --json");
  const std::optional<lp::testing::JsonValue> report = lp::testing::parseJson(json.out);
  ASSERT_TRUE(report.has_value()) << json.out;
  EXPECT_EQ((*report)["bad_rows"][0]["file"].text(), "\x1b]0;pwn\x07r\\xFF.csv");
  // update writes a name as every other command does.
  const ToolRun update = runTool(session, "update texas --from " + hostile + " --json");
  const std::optional<lp::testing::JsonValue> updates = lp::testing::parseJson(update.out);
  ASSERT_TRUE(updates.has_value()) << update.out;
  EXPECT_EQ((*updates)[std::size_t{0}]["source"].text(), "\x1b]0;pwn\x07r\\xFF.csv");
  EXPECT_TRUE(lp::testing::plainAscii(update.out)) << update.out;
  EXPECT_FALSE(session.readFile("Lottery.dat").has_value()) << "nothing is written";
}

}  // namespace
}  // namespace e2e
