// A history that an editor saved with a UTF-8 byte-order mark first: the game and every
// command read it as the same history without the mark.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game_steps.h"
#include "terminal_session.h"
#include "tool_steps.h"

namespace e2e {
namespace {

const std::string kPlain = "11 12 13 14 15 16\r\n21 22 23 24 25 26\r\n";
const std::string kMark = "\xEF\xBB\xBF";
const std::string kResults = "11 12 13 14 15 16\r\n21 22 23 24 25 26\r\n31 32 33 34 35 36\r\n";

struct ToolRow {
  const char* args;
  const char* latest;  // the latest draw the game shows after the command
};

const ToolRow kRows[] = {
    {"check texas", "21  22  23  24  25  26"},
    {"import texas results.txt", "31  32  33  34  35  36"},
    {"export texas", "21  22  23  24  25  26"},
    {"stats texas --json", "21  22  23  24  25  26"},
    {"ticket texas 21 22 23 24 25 26", "21  22  23  24  25  26"},
};

// The command line, so that a test's name reads the same in every build.
void PrintTo(const ToolRow& row, std::ostream* out) { *out << row.args; }

class MarkedHistory : public ::testing::TestWithParam<ToolRow> {};

TEST_P(MarkedHistory, TheCommandAndTheGameReadItAsThePlainHistory) {
  const ToolRow& row = GetParam();
  TerminalSession plain, marked;
  plain.putFile("Lottery.dat", kPlain);
  marked.putFile("Lottery.dat", kMark + kPlain);
  for (TerminalSession* session : {&plain, &marked}) session->putFile("results.txt", kResults);
  const ToolRun expected = runTool(plain, row.args);
  const ToolRun run = runTool(marked, row.args);
  EXPECT_EQ(expected.exitCode, 0) << expected.err;
  EXPECT_EQ(run.exitCode, expected.exitCode) << run.err;
  // check alone says that it saw the mark, and counts it no problem.
  const bool check = std::string(row.args).starts_with("check");
  const std::string note =
      check ? "Lottery.dat:1:1: note: a UTF-8 byte-order mark begins the file; the program skips it\n" : "";
  EXPECT_EQ(run.out, note + expected.out);
  EXPECT_EQ(run.err, expected.err);

  ASSERT_TRUE(startToSelection(marked));
  ASSERT_TRUE(openGame(marked, "3"));
  EXPECT_TRUE(marked.waitFor(lineIs(3, std::string("              Previous numbers drawn - ") + row.latest)));
  ASSERT_TRUE(exitToSelection(marked));
  ASSERT_TRUE(quit(marked));
}

INSTANTIATE_TEST_SUITE_P(EachCommand, MarkedHistory, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<ToolRow>& row) {
                           const std::string args = row.param.args;
                           return args.substr(0, args.find(' '));
                         });

}  // namespace
}  // namespace e2e
