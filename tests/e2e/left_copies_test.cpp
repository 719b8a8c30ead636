// What the program clears beside a history before it writes one: only the copies it made
// itself and whose writer has ended, never a file a person put there, whether the history
// is a plain file or a link into another folder.

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "game_steps.h"
#include "loopback_server.h"
#include "support/case_name.h"
#include "tool_steps.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string kTwoDraws = "3 11 12 14 41 43 13\r\n8 33 36 37 39 41 9\r\n";
const std::string kThreeDraws = kTwoDraws + "1 6 23 24 27 39 34\r\n";

// The id of a process that has ended: no process has it now.
pid_t goneProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// Writes the history as run asks, in the session's folder or behind a link.
using Writer = std::function<void(TerminalSession&)>;

struct CopiesCase {
  const char* name;
  bool throughALink;  // CanLot.dat a link to store/CanLot.dat
  Writer write;
};

void PrintTo(const CopiesCase& c, std::ostream* out) { *out << c.name; }

class LeftCopies : public ::testing::TestWithParam<CopiesCase> {};

TEST_P(LeftCopies, OnlyTheProgramsOwnCopiesOfAnEndedWriterAreCleared) {
  const CopiesCase& c = GetParam();
  TerminalSession s;
  // The folder where the history ends, where the copies are made and cleared.
  const std::string at = c.throughALink ? "store/" : "";
  if (c.throughALink) {
    fs::create_directory(s.directory() / "store");
    fs::create_symlink("store/CanLot.dat", s.directory() / "CanLot.dat");
  }
  s.putFile(at + "CanLot.dat", kTwoDraws);
  const std::string gone = std::to_string(goneProcess());
  const std::string alive = std::to_string(::getpid());
  const std::map<std::string, std::string> kept = {
      {".CanLot.dat.backup", "the user's backup"},
      {".CanLot.dat.20241230", "the user's copy of the year's end"},
      {".CanLot.dat.Ab3xY9", "a name a person chose"},
      {".CanLot.dat.12345", "a number a person chose"},
      {".CanLot.dat.lottopick-" + alive, "the copy of a writer that lives"},
  };
  for (const auto& [name, bytes] : kept) s.putFile(at + name, bytes);
  s.putFile(at + ".CanLot.dat.lottopick-" + gone, kTwoDraws);
  s.putFile(at + ".CanLot.dat.lottopick-" + gone + "-Q7x2Lm", kTwoDraws);

  c.write(s);

  EXPECT_EQ(drawsOf(s.readFile(at + "CanLot.dat").value_or("")), drawsOf(kThreeDraws));
  for (const auto& [name, bytes] : kept) EXPECT_EQ(s.readFile(at + name), bytes) << name;
  EXPECT_FALSE(s.fileExists(at + ".CanLot.dat.lottopick-" + gone));
  EXPECT_FALSE(s.fileExists(at + ".CanLot.dat.lottopick-" + gone + "-Q7x2Lm"));
  // A link stays a link, in the game's spelling after a visit.
  EXPECT_EQ(fs::is_symlink(s.directory() / "CanLot.dat") || fs::is_symlink(s.directory() / "Canlot.dat"),
            c.throughALink);
}

void importThird(TerminalSession& s) {
  s.putFile("more.txt", kThreeDraws);
  const ToolRun run = runTool(s, "import canadian more.txt");
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

void updateThird(TerminalSession& s) {
  testing_http::LoopbackServer server;
  server.serve(
      "/649.csv", 200,
      "\"PRODUCT\",\"DRAW NUMBER\",\"SEQUENCE NUMBER\",\"DRAW DATE\",\"NUMBER DRAWN 1\","
      "\"NUMBER DRAWN 2\",\"NUMBER DRAWN 3\",\"NUMBER DRAWN 4\",\"NUMBER DRAWN 5\",\"NUMBER DRAWN 6\","
      "\"BONUS NUMBER\"\n"
      "\"649\",1,0,\"1982-06-12\",3,11,12,14,41,43,13\n"
      "\"649\",2,0,\"1982-06-19\",8,33,36,37,39,41,9\n"
      "\"649\",3,0,\"1982-06-26\",1,6,23,24,27,39,34\n");
  const ToolRun run = runTool(s, "update canadian --from " + server.base() + "/649.csv");
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

// A visit's EXIT through a link into another folder copies the history there.
void visitThird(TerminalSession& s) {
  ASSERT_TRUE(startToSelection(s, {"--printer", "/dev/null"}));
  ASSERT_TRUE(openGame(s, "1"));
  s.sendKeys("11\r6\r23\r24\r27\r39\r34\rN");
  ASSERT_TRUE(s.waitFor(lineIs(3, "                 Previous numbers drawn - 1  6  23  24  27  39")));
  ASSERT_TRUE(exitToSelection(s));
  ASSERT_TRUE(quit(s));
}

INSTANTIATE_TEST_SUITE_P(Writers, LeftCopies,
                         ::testing::Values(CopiesCase{"Import", false, importThird},
                                           CopiesCase{"ImportThroughALink", true, importThird},
                                           CopiesCase{"Update", false, updateThird},
                                           CopiesCase{"UpdateThroughALink", true, updateThird},
                                           CopiesCase{"VisitThroughALink", true, visitThird}),
                         lp::testing::CaseName{});

}  // namespace
}  // namespace e2e
