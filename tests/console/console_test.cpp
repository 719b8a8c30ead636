/*
 * Runs the console services against a scripted keyboard and a screen held in memory, then looks at
 * what was read, what stands on the screen and how the program stops. Typed bytes become key
 * codes, two of them for a function key, and go to single key reads or to the line entry. A
 * pending failure or a break request is shared state: it has no effect until a later read, write
 * or check turns it into a stop. stopCode gives that stop's exit code, so a test can go on to look
 * at the screen.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "console/failure.h"
#include "support/memory_console.h"
#include "support/stop_report.h"

namespace lp {
namespace {

using ConsoleServices = testing::ConsoleTest;

TEST_F(ConsoleServices, WriteNumberUsesTheNaturalWidth) {
  const std::pair<int, const char*> cases[] = {{0, "[0]"}, {-5, "[-5]"}, {12, "[12]"}, {-32768, "[-32768]"}};
  for (const auto& [value, text] : cases) {
    clearScreen();
    writeText("[");
    writeNumber(value);
    writeText("]");
    EXPECT_EQ(line(1), text);
  }
}

TEST_F(ConsoleServices, WriteLineEndsTheLineAndKeepsBlanks) {
  clearScreen();
  writeLine("  two blanks before ");
  writeLine();
  writeText("x");
  // screenLine counts rows from 0 and keeps trailing blanks, which line() drops. The text has 20
  // characters, so the 21st is the blank cell after it.
  EXPECT_EQ(console::screenLine(screen(), 0).substr(0, 21), "  two blanks before  ");
  EXPECT_EQ(line(2), "");
  EXPECT_EQ(line(3), "x");
}

TEST_F(ConsoleServices, ATwoCodeKeyLeavesItsScanCodePending) {
  keyboard.type("\x1bOPa");
  waitForAnyKey();  // takes the 0 of F1
  // F1 is the codes 0 and 59 and the wait took just one of them, so 59 comes before the a.
  EXPECT_EQ(readKey(), 59);
  EXPECT_EQ(readKey(), 'a');
}

TEST_F(ConsoleServices, WaitForMIgnoresOtherKeys) {
  keyboard.type("\rxN\x1bOPmz");
  waitForM();
  EXPECT_EQ(readKey(), 'z');
}

struct LineCase {
  const char* name;
  std::vector<std::string> keys;  // bursts; the keyboard pauses between them
  std::string token;
  std::string echoed;  // what stands on the entry line afterwards
};

TEST_F(ConsoleServices, LineEntryEchoesAndEditsTheTypedLine) {
  const LineCase cases[] = {
      {"between blanks", {" 42 \r"}, "42", " 42"},
      {"second token discarded", {"12 34\r"}, "12", "12 34"},
      {"plus sign", {"+7\r"}, "+7", "+7"},
      {"hexadecimal", {"$1F\r"}, "$1F", "$1F"},
      {"backspace",
       {"19\x7f"
        "8\r"},
       "18",
       "18"},
      {"escape clears the line", {"55\x1b", "3\r"}, "3", "3"},  // a lone Esc, then a pause
      {"control codes and function keys store nothing",
       {"\x01\x1a"
        "4\x1bOP\x1b[A"
        "5\r"},
       "45",
       "45"},
  };
  for (const LineCase& c : cases) {
    restartConsole();
    // The pause between bursts matters for the Esc case: sent together, Esc and 3 would decode as
    // one Alt key instead of a lone Esc.
    for (const std::string& burst : c.keys) keyboard.type(burst);
    clearScreen();
    EXPECT_EQ(readTokenLine(), c.token) << c.name;
    EXPECT_EQ(line(1), c.echoed) << c.name;
    // Rows count from 0 here, so 1 is the second line: Enter has moved the cursor on.
    EXPECT_EQ(screen().row, 1) << c.name;
    EXPECT_TRUE(keyboard.allTyped()) << c.name;
  }
}

TEST_F(ConsoleServices, AScanCodeLeftPendingIsNotStoredByTheNextLine) {
  keyboard.type("\x1bOP");  // F1: its 0 answers a question, its 59 (";") is left pending
  EXPECT_EQ(readKey(), 0);
  keyboard.type("7\r");
  clearScreen();
  EXPECT_EQ(readTokenLine(), "7");
  EXPECT_EQ(line(1), "7");
}

TEST_F(ConsoleServices, AnEmptyLineKeepsWaitingOnTheNextLine) {
  keyboard.type("\r\r9\r");
  clearScreen();
  writeText("Number 1 was - ");
  EXPECT_EQ(readTokenLine(), "9");
  EXPECT_EQ(line(1), "Number 1 was -");
  EXPECT_EQ(line(3), "9");
  // Two empty lines and the entry on the third leave the cursor on the fourth line, which is row
  // 3.
  EXPECT_EQ(screen().row, 3);
}

TEST_F(ConsoleServices, TheTypedLineHoldsAtMost126Characters) {
  keyboard.type(std::string(200, '1') + "\r");
  clearScreen();
  // The echo stops at 126 characters, and so does the token.
  EXPECT_EQ(readTokenLine(), std::string(126, '1'));
  // The screen is 80 columns wide, so 126 characters wrap into 80 and 46.
  EXPECT_EQ(line(1), std::string(80, '1'));
  EXPECT_EQ(line(2).substr(0, 46), std::string(46, '1'));
  EXPECT_EQ(line(2).size(), 46u);
}

TEST_F(ConsoleServices, ATokenLineGivesTheFirstTokenAsTypedAndDropsTheRest) {
  struct TokenCase {
    std::string typed;
    std::string token;
  };
  const TokenCase cases[] = {
      {"  42 x\r", "42"},     {"\r\r7\r", "7"},  // lines without a token are passed over
      {"$1F\r", "$1F"},       {"-3 4\r", "-3"},
      {"1\t2\r", "12"},   // a Tab, like other control keys, stores nothing
      {"ab\bc\r", "ac"},  // Backspace
      {"65541 2\r", "65541"}, {std::string(130, '7') + "\r", std::string(126, '7')},  // what the line keeps
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.typed);
    restartConsole();
    // The second line proves that the rest of the first is gone: were the x of "42 x" kept, the
    // next read would not give next.
    keyboard.type(c.typed + "next\r");
    EXPECT_EQ(readTokenLine(), c.token);
    EXPECT_EQ(readTokenLine(), "next");
    EXPECT_TRUE(keyboard.allTyped());
  }
}

TEST_F(ConsoleServices, CtrlBreakEndsTheProgramAtTheNextKeyRead) {
  // The literal is split because a hex escape takes in the hex digits that follow it, here c and
  // d.
  keyboard.type(
      "ab\x1c"
      "cd");
  clearScreen();
  writeText("CHOICE - ");
  EXPECT_EQ(readKey(), 'a');
  EXPECT_EQ(readKey(), 'b');
  // The break waits in the input behind a and b, so both are still read before it stops the
  // program.
  EXPECT_EQ(stopCode([] { readKey(); }), 255);
  EXPECT_EQ(line(1), "CHOICE - ^C");
  EXPECT_EQ(screen().row, 1);
}

TEST_F(ConsoleServices, ABreakRaisedByASignalActsAtTheNextScreenWrite) {
  clearScreen();
  breakRequest.store(true);
  // The text is written before the break is acted on, hence the ^C behind it.
  EXPECT_EQ(stopCode([] { writeText("Failed to match"); }), 255);
  EXPECT_EQ(line(1), "Failed to match^C");
}

TEST_F(ConsoleServices, TheEndOfTheInputActsAsCtrlBreak) {
  keyboard.type("1");
  EXPECT_EQ(readKey(), '1');
  EXPECT_EQ(stopCode([] { readKey(); }), 255);
}

TEST_F(ConsoleServices, APendingErrorStopsAtTheNextCheckedWrite) {
  clearScreen();
  recordFailure(kPathNotFound, SubjectKind::File, "notes.txt");
  EXPECT_EQ(stopCode([] { writeLine("not written"); }), 3);
  EXPECT_TRUE(testing::isStopReport(line(1), 3)) << line(1);
  EXPECT_EQ(line(2), "The folder of notes.txt is gone or cannot be searched; check the path.");
  EXPECT_EQ(line(3), "");
}

TEST_F(ConsoleServices, AScreenThatRefusesWritesStopsWithADeviceCode) {
  keyboard.failWrites(true);
  EXPECT_EQ(stopCode([] { writeLine("x"); }), kDeviceWriteFault);
}

TEST_F(ConsoleServices, TheFirstFailureWinsUntilItIsReported) {
  EXPECT_FALSE(recordFailure(kFileNotFound, SubjectKind::History, "Lottery.dat"));
  EXPECT_FALSE(recordFailure(kDiskReadError, SubjectKind::WorkFile, "Dummy"));
  EXPECT_EQ(pendingIoError, kFileNotFound);
  keyboard.failWrites(true);
  clearScreen();  // a refused screen write after it does not replace it
  EXPECT_EQ(pendingIoError, kFileNotFound);
  EXPECT_EQ(pendingFailureSubject().kind, SubjectKind::History);
  EXPECT_EQ(pendingFailureSubject().name, "Lottery.dat");
  // The screen still refuses writes, yet the stop keeps the first code.
  EXPECT_EQ(stopCode([] { checkIo(); }), kFileNotFound);
}

TEST(StopLocation, IsStableForOnePlaceAndDiffersBetweenPlaces) {
  const auto first = CodePlace::current();
  const auto second = CodePlace::current();
  EXPECT_TRUE(std::regex_match(formatLocation(first), std::regex("[0-9A-F]{4}:[0-9A-F]{4}")));
  EXPECT_EQ(formatLocation(first), formatLocation(first));
  EXPECT_NE(formatLocation(first), formatLocation(second));
}

}  // namespace
}  // namespace lp
