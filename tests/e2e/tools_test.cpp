// The command-line tools run from the real binary: the global options, then the tool.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game_steps.h"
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

}  // namespace
}  // namespace e2e
