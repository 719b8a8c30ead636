#include "tools/export_tool.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/temp_folder.h"
#include "tools/tool_run.h"

namespace lp::tools {
namespace {

using testing::ToolOutcome;

ToolOutcome runExportWith(const std::vector<std::string>& args) { return testing::runTool(runExport, args); }

TEST(Export, CsvAndJsonOfTheCompleteRecords) {
  lp::testing::TempFolder folder;
  // Cut by count: the second line's numbers finish the first record; 3 left over are no draw.
  folder.write("canlot.dat", "3 11 12 14 41\r\n43 13\r\n8 33 36 37 39 41 9\r\n1 6 23\r\n");
  folder.write("PBALL.DAT", "2 25 35 41 42 15\r\n");
  folder.write("Lottery.dat", "");
  struct Case {
    std::vector<std::string> args;
    const char* out;
  };
  const Case cases[] = {
      {{"canadian"}, "draw,n1,n2,n3,n4,n5,n6,bonus\n1,3,11,12,14,41,43,13\n2,8,33,36,37,39,41,9\n"},
      {{"CANADIAN", "--format", "json"},
       "[\n{\"draw\":1,\"n1\":3,\"n2\":11,\"n3\":12,\"n4\":14,\"n5\":41,\"n6\":43,\"bonus\":13},\n"
       "{\"draw\":2,\"n1\":8,\"n2\":33,\"n3\":36,\"n4\":37,\"n5\":39,\"n6\":41,\"bonus\":9}\n]\n"},
      {{"powerball", "--format=csv"}, "draw,n1,n2,n3,n4,n5,red_ball\n1,2,25,35,41,42,15\n"},
      {{"powerball", "--format=json"},
       "[\n{\"draw\":1,\"n1\":2,\"n2\":25,\"n3\":35,\"n4\":41,\"n5\":42,\"red_ball\":15}\n]\n"},
      {{"texas"}, "draw,n1,n2,n3,n4,n5,n6\n"},
      {{"texas", "--format=json"}, "[]\n"},
      // The format's name in any letter case, as the game's.
      {{"powerball", "--format", "CSV"}, "draw,n1,n2,n3,n4,n5,red_ball\n1,2,25,35,41,42,15\n"},
      {{"powerball", "--format=Json"},
       "[\n{\"draw\":1,\"n1\":2,\"n2\":25,\"n3\":35,\"n4\":41,\"n5\":42,\"red_ball\":15}\n]\n"},
      {{"texas", "--format=JSON"}, "[]\n"},
  };
  for (const Case& c : cases) {
    const ToolOutcome run = runExportWith(c.args);
    EXPECT_EQ(run.code, kToolSuccess) << c.args[0];
    EXPECT_EQ(run.out, c.out) << c.args[0];
    EXPECT_EQ(run.err, "");
  }
}

TEST(Export, RefusalsAndTheirExitCodes) {
  lp::testing::TempFolder folder;
  folder.write("CanLot.dat", "1 2 3 4 5 6 7\r\n1 2 3 4 5 6 x\r\n");
  folder.write("PBALL.dat",
               "1 2 3 4 5 6\r\n1 \x9B"
               "2J\r\n");
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* err;
  };
  const Case cases[] = {
      {{"canadian"},
       kToolProblems,
       "CanLot.dat:2:13: 'x' is not a number; the program stops here with code 106\n"},
      // A damaged byte is shown, never sent to the terminal as it is.
      {{"powerball"},
       kToolProblems,
       "PBALL.dat:2:3: '\\x9B2J' is not a number; the program stops here with code 106\n"},
      {{"texas"}, kToolUnreadable, "lottopick export: Lottery.dat: no such history in this folder\n"},
      {{}, kToolUsage, "lottopick export: a GAME is needed (try 'lottopick export --help')\n"},
      {{"texas", "canadian"},
       kToolUsage,
       "lottopick export: only one GAME is taken (try 'lottopick export --help')\n"},
      {{"keno"},
       kToolUsage,
       "lottopick export: unknown game 'keno': expected canadian, powerball or texas (try 'lottopick export "
       "--help')\n"},
      {{"texas", "--format=xml"},
       kToolUsage,
       "lottopick export: unknown format 'xml': expected csv or json (try 'lottopick export --help')\n"},
      // Letter case aside, the name must be whole.
      {{"texas", "--format=JSONL"},
       kToolUsage,
       "lottopick export: unknown format 'JSONL': expected csv or json (try 'lottopick export --help')\n"},
      {{"texas", "--format=CS"},
       kToolUsage,
       "lottopick export: unknown format 'CS': expected csv or json (try 'lottopick export --help')\n"},
  };
  for (const Case& c : cases) {
    const ToolOutcome run = runExportWith(c.args);
    EXPECT_EQ(run.code, c.code) << c.err;
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "") << c.err;
  }
}

}  // namespace
}  // namespace lp::tools
