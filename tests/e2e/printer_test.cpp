// The printer as the command line names it: a command fed through a pipe, a file that keeps
// its earlier printouts, a printer refused because it is a history, and a printer that
// takes no data while the user breaks.

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "session_steps.h"

namespace e2e {
namespace {

using namespace steps;
namespace fs = std::filesystem;

const std::string kTwoDraws = "1 2 3 4 5 6\r\n10 20 30 40 45 50\r\n";
const std::string kTwoDrawsListed =
    "Drawing Number 1 -   1   2   3   4   5   6 \r\n"
    "Drawing Number 2 -  10  20  30  40  45  50 \r\n";

::testing::AssertionResult printTexasAndQuit(TerminalSession& s, const std::vector<std::string>& args) {
  if (auto shown = startToSelection(s, args); !shown) return shown;
  s.sendKeys("4");
  if (auto shown = s.waitFor("Choice -"); !shown) return shown;
  s.sendKeys("1");
  if (auto shown = s.waitFor(lineIs(19, kSelectionChoice)); !shown) return shown;
  return quit(s);
}

// Whether the program's printer command has ended (a zombie until the program reaps it).
bool commandEnded(const TerminalSession& s) {
  std::ifstream children("/proc/" + std::to_string(s.pid()) + "/task/" + std::to_string(s.pid()) +
                         "/children");
  pid_t child = 0;
  if (!(children >> child)) return true;
  std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  return close != std::string::npos && text.compare(close, 4, ") Z ") == 0;
}

TEST(PrinterCommand, TheStreamArrivesByteForByteAndIsDoneWhenTheProgramEnds) {
  TerminalSession s;
  s.putFile("Lottery.dat", kTwoDraws);
  s.putFile("printouts.txt", "kept\r\n");
  ASSERT_TRUE(printTexasAndQuit(s, {"--printer", "|cat >>printouts.txt"}));
  EXPECT_EQ(s.readFile("printouts.txt"), "kept\r\n" + kTwoDrawsListed);
  EXPECT_FALSE(s.fileExists("LPT1")) << "the command is the printer";
  EXPECT_EQ(s.readFile("Lottery.dat"), kTwoDraws);
}

TEST(PrinterCommand, ItsOutputDoesNotReachTheScreen) {
  TerminalSession s;
  s.putFile("Lottery.dat", kTwoDraws);
  ASSERT_TRUE(startToSelection(s, {"--printer", "|cat; echo noise >&2"}));
  s.sendKeys("4");
  ASSERT_TRUE(s.waitFor("Choice -"));
  s.sendKeys("1");
  ASSERT_TRUE(s.waitFor(lineIs(19, kSelectionChoice)));
  EXPECT_EQ(s.screenText().find("Drawing Number"), std::string::npos) << s.describe();
  ASSERT_TRUE(quit(s));
  EXPECT_EQ(s.screenText().find("noise"), std::string::npos) << s.describe();
}

struct CommandEndCase {
  const char* name;
  std::string command;
  std::string status;  // as told on standard error after the program's end; empty: nothing told
};

void PrintTo(const CommandEndCase& c, std::ostream* out) { *out << c.name; }

class PrinterCommandEnd : public ::testing::TestWithParam<CommandEndCase> {};

// A command that took the whole stream and then failed does not fail the program, but the
// user is told the printout may be incomplete.
TEST_P(PrinterCommandEnd, IsToldAfterQuitWhenItFailed) {
  const CommandEndCase& c = GetParam();
  TerminalSession s;
  s.putFile("Lottery.dat", kTwoDraws);
  ASSERT_TRUE(printTexasAndQuit(s, {"--printer", c.command}));
  EXPECT_EQ(s.readFile("printout.txt"), kTwoDrawsListed);
  // The rows as one text, so that a line wrapped at the screen's edge reads whole.
  std::string screen;
  for (int row = 1; row <= 25; ++row) screen += s.line(row);
  if (c.status.empty()) {
    EXPECT_EQ(screen.find("lottopick:"), std::string::npos) << s.describe();
  } else {
    const std::string told = "lottopick: the printer command '" + c.command.substr(1) +
                             "' ended with status " + c.status + "; its printout may be incomplete";
    EXPECT_NE(screen.find(told), std::string::npos) << told << "\n" << s.describe();
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, PrinterCommandEnd,
                         ::testing::Values(CommandEndCase{"Success", "|cat >printout.txt", ""},
                                           CommandEndCase{"ExitStatus", "|cat >printout.txt; exit 3", "3"},
                                           CommandEndCase{"Signal", "|cat >printout.txt; kill -9 $$", "137"}),
                         [](const auto& row) { return std::string(row.param.name); });

struct CommandFaultCase {
  const char* name;
  std::string command;
  bool waitForItsEnd;  // before the printout starts
  int code;
  std::string words;
};

void PrintTo(const CommandFaultCase& c, std::ostream* out) { *out << c.name; }

class PrinterCommandFault : public ::testing::TestWithParam<CommandFaultCase> {
 protected:
  TerminalSession s;
};

TEST_P(PrinterCommandFault, StopsThePrintoutWithItsCode) {
  const CommandFaultCase& c = GetParam();
  s.putFile("Lottery.dat", kTwoDraws);
  s.putFile("notes.txt", "not a program\n");
  ASSERT_TRUE(startToSelection(s, {"--printer", c.command}));
  if (c.waitForItsEnd) {
    ASSERT_TRUE(s.waitFor(commandEnded)) << "the command runs on";
  }
  s.sendKeys("4");
  ASSERT_TRUE(s.waitFor("Choice -"));
  s.sendKeys("1");
  expectStop(s, c.code, 7, c.words);
  EXPECT_EQ(s.readFile("Lottery.dat"), kTwoDraws);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PrinterCommandFault,
    ::testing::Values(
        CommandFaultCase{
            "NotFoundIsNotReady", "|/nonexistent/lottopick-printer", true, 152,
            "The printer |/nonexistent/lottopick-printer is not ready; start it, or name another "
            "with --printer."},
        CommandFaultCase{"NotExecutableIsNotReady", "|./notes.txt", true, 152,
                         "The printer |./notes.txt is not ready; start it, or name another with --printer."},
        CommandFaultCase{"EndedBeforeTheStreamIsAWriteFault", "|exit 0", true, 160,
                         "The printer |exit 0 did not take the data; check it, then print again."},
        CommandFaultCase{
            "StoppedReadingIsAWriteFault", "|exec 0<&-; sleep 1", false, 160,
            "The printer |exec 0<&-; sleep 1 did not take the data; check it, then print again."}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(PrinterCommand, EndingInTheMiddleIsAWriteFaultAfterTheStreamsStart) {
  TerminalSession s;
  // A listing larger than a pipe holds.
  putRepeated(s, "Lottery.dat", kPlainDraw, 3000);
  ASSERT_TRUE(startToSelection(s, {"--printer", "|head -c 100 >head.out"}));
  s.sendKeys("41");
  expectStop(s, 160, 7);
  const std::string line = "Drawing Number 1 -   1   2   3   4   5   6 \r\n";
  EXPECT_EQ(s.readFile("head.out"),
            (line + "Drawing Number 2 -   1   2   3   4   5   6 \r\n" + line).substr(0, 100));
}

TEST(PrinterFile, IsCreatedAtStartWhenMissing) {
  TerminalSession s;
  ASSERT_TRUE(startToSelection(s));
  EXPECT_EQ(s.readFile("LPT1"), "");
  ASSERT_TRUE(quit(s));
}

TEST(PrinterFile, KeepsEachPrintoutAfterTheEarlierOnes) {
  TerminalSession first;
  first.putFile("Lottery.dat", kTwoDraws);
  first.putFile("LPT1", "earlier\r\n");
  ASSERT_TRUE(printTexasAndQuit(first, {}));
  EXPECT_EQ(first.readFile("LPT1"), "earlier\r\n" + kTwoDrawsListed);

  TerminalSession second;
  second.putFile("Lottery.dat", kTwoDraws);
  second.putFile("LPT1", *first.readFile("LPT1"));
  ASSERT_TRUE(printTexasAndQuit(second, {}));
  EXPECT_EQ(second.readFile("LPT1"), "earlier\r\n" + kTwoDrawsListed + kTwoDrawsListed);
}

// ---- a printer that is one of the program's own files

struct GuardCase {
  const char* name;
  std::string printer;  // a leading "@" stands for the session folder
  bool refused;
  std::string message;  // what the refusal names
};

void PrintTo(const GuardCase& c, std::ostream* out) { *out << c.name; }

class PrinterGuard : public ::testing::TestWithParam<GuardCase> {
 protected:
  TerminalSession s;
};

TEST_P(PrinterGuard, RefusesAHistoryOrTheWorkFileBeforeAnythingIsOpened) {
  const GuardCase& c = GetParam();
  s.putFile("Lottery.dat", kTwoDraws);
  s.putFile("CanLot.dat", "1 2 3 4 5 6 7\r\n");
  fs::create_directory(s.directory() / "sub");
  fs::create_symlink("Lottery.dat", s.directory() / "link");
  fs::create_symlink("../CanLot.dat", s.directory() / "sub" / "up");
  fs::create_hard_link(s.directory() / "Lottery.dat", s.directory() / "sub" / "hard");
  fs::create_symlink("dummy", s.directory() / "to-work-file");
  std::string printer = c.printer;
  if (printer.starts_with("@")) printer = s.directory().string() + printer.substr(1);
  s.start({"--printer", printer});
  if (!c.refused) {
    ASSERT_TRUE(reachSelection(s));
    ASSERT_TRUE(quit(s));
    return;
  }
  EXPECT_EQ(s.waitExit(), 64);
  std::string shown;  // the message, as wrapped at the screen's width
  for (int row = 1; row <= 4; ++row) shown += s.line(row);
  shown.erase(shown.find_last_not_of(' ') + 1);
  EXPECT_EQ(shown, "lottopick: the printer '" + printer + "' is " + c.message +
                       " of this folder; choose another printer");
  EXPECT_EQ(s.readFile("Lottery.dat"), kTwoDraws);
  EXPECT_EQ(s.readFile("CanLot.dat"), "1 2 3 4 5 6 7\r\n");
  EXPECT_FALSE(s.fileExists("LPT1"));
  EXPECT_FALSE(s.fileExists("Dummy"));
}

INSTANTIATE_TEST_SUITE_P(
    Guard, PrinterGuard,
    ::testing::Values(GuardCase{"TheHistoryByName", "Lottery.dat", true, "the history file 'Lottery.dat'"},
                      GuardCase{"AHistoryInOtherCase", "canlot.DAT", true, "the history file 'CanLot.dat'"},
                      GuardCase{"AHistoryNotYetThere", "pball.dat", true, "the history file 'PBALL.dat'"},
                      GuardCase{"AHistoryByItsFullPath", "@/LOTTERY.DAT", true,
                                "the history file 'Lottery.dat'"},
                      GuardCase{"ASymbolicLinkToAHistory", "link", true, "the history file 'Lottery.dat'"},
                      GuardCase{"ALinkFromAnotherFolder", "sub/up", true, "the history file 'CanLot.dat'"},
                      GuardCase{"AHardLinkToAHistory", "sub/hard", true, "the history file 'Lottery.dat'"},
                      GuardCase{"TheWorkFile", "DUMMY", true, "the work file 'Dummy'"},
                      GuardCase{"ALinkToTheWorkFile", "to-work-file", true, "the work file 'Dummy'"},
                      GuardCase{"AHistoryNameInAnotherFolder", "sub/Lottery.dat", false, ""},
                      GuardCase{"AnotherFile", "Lottery.txt", false, ""}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- a printer that takes no data

struct BlockedCase {
  const char* name;
  std::string keys;
  int sig;                      // 0: the keys break
  bool throughCommand = false;  // a command that copies into the pipe a piece at a time
};

void PrintTo(const BlockedCase& c, std::ostream* out) { *out << c.name; }

class BlockedPrinter : public ::testing::TestWithParam<BlockedCase> {
 protected:
  void TearDown() override {
    if (reader_ >= 0) ::close(reader_);
  }
  TerminalSession s;
  int reader_ = -1;
};

TEST_P(BlockedPrinter, TheBreakStillEndsTheProgram) {
  const BlockedCase& c = GetParam();
  // Enough to fill the command's pipe as well as the one behind it.
  const int draws = c.throughCommand ? 2000 : 300;
  putRepeated(s, "Lottery.dat", kPlainDraw, draws);
  const fs::path lpt = s.directory() / "lpt";
  ASSERT_EQ(::mkfifo(lpt.c_str(), 0600), 0);
  // A reader that never reads, on a pipe that holds less than the listing.
  reader_ = ::open(lpt.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader_, 0);
  const int capacity = ::fcntl(reader_, F_SETPIPE_SZ, 4096);
  ASSERT_GT(capacity, 0);
  const std::string printer =
      // Whole blocks only, so that the pipe fills to its last byte whatever the timing.
      c.throughCommand ? "|exec dd bs=512 iflag=fullblock status=none of='" + lpt.string() + "'"
                       : lpt.string();
  ASSERT_TRUE(startToSelection(s, {"--printer", printer}));
  s.sendKeys("41");
  ASSERT_TRUE(s.waitFor([&](const TerminalSession&) {
    int held = 0;
    return ::ioctl(reader_, FIONREAD, &held) == 0 && held + 128 > capacity;
  })) << "the printer never filled";
  EXPECT_NE(s.trimmedLine(19), kSelectionChoice) << "the printout was not held up";
  if (c.sig != 0) s.signal(c.sig);
  else s.sendKeys(c.keys);
  EXPECT_EQ(s.waitExit(), 255) << s.describe();
  EXPECT_EQ(s.trimmedLine(7), "^C") << s.describe();
  expectModesRestored(s);
  EXPECT_EQ(s.readFile("Lottery.dat"), repeated(kPlainDraw, draws));
}

INSTANTIATE_TEST_SUITE_P(Break, BlockedPrinter,
                         ::testing::Values(BlockedCase{"CtrlBackslash", "\x1c", 0},
                                           BlockedCase{"Interrupt", "", SIGINT},
                                           BlockedCase{"Terminate", "", SIGTERM},
                                           BlockedCase{"HangUp", "", SIGHUP},
                                           BlockedCase{"Quit", "", SIGQUIT},
                                           BlockedCase{"CtrlBackslashAtACommand", "\x1c", 0, true}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace e2e
