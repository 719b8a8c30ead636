// The entry of draws in a real terminal: a value that is no number of its slot is refused
// with one line, the prompt comes again, and the accepted draw reaches the history.

#include <string>

#include "session_steps.h"
#include "support/case_name.h"

namespace e2e {
namespace {

using namespace steps;

// One draw with a single refused line in it. The test types before, refused with Enter, and after,
// so before and after carry their own "\r" for each value and refused has none.
struct RefusedCase {
  const char* name;
  std::string selectKey;
  std::string file;
  std::string before;   // accepted lines typed before the refused one
  std::string refused;  // Enter follows
  // Rows count from 1. The Texas prompts start on row 6, so a refusal at the third prompt, on row
  // 8, stands on row 9 and the prompt returns on row 10.
  int refusalRow;       // the refusal's row; the prompt comes again under it
  std::string refusal;
  // Starts with the value that takes the refused one's place.
  std::string after;     // the rest of the draw
  // Shows the main numbers only; the Canadian bonus number and the red ball are left out.
  std::string drawLine;  // the banner's latest-draw line afterwards
  // Each number is right-aligned in four columns and followed by two blanks, in the order typed: 3
  // and 17 give "   3    17  ".
  std::string appended;  // to the history's normal form
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class RefusedEntryTest : public ::testing::TestWithParam<RefusedCase> {
 protected:
  TerminalSession s;
};

const std::string kCanadianLabel = "                 Previous numbers drawn - ";
const std::string kPowerBallLabel = "                      Previous numbers drawn - ";

TEST_P(RefusedEntryTest, SaysWhatWasWrongAsksAgainAndStoresOnlyTheAcceptedValue) {
  const RefusedCase& c = GetParam();
  // The Canadian history has seven numbers a draw, six and the bonus. The other two games have
  // six, so kPlainDraw serves both.
  const bool sevenColumns = c.selectKey == "1";
  s.putFile(c.file, sevenColumns ? "1 2 3 4 5 6 7\r\n" : kPlainDraw);
  ASSERT_TRUE(startToSelection(s));
  ASSERT_TRUE(openGame(s, c.selectKey));
  s.sendKeys("1");
  ASSERT_TRUE(s.waitFor("Number 1 was -"));
  // The accepted lines and the refused one go out in a single write, so the program also has to
  // cope with keys typed ahead of its prompts.
  s.sendKeys(c.before + c.refused + "\r");
  // The prompt asked again is the refused line without what was typed, the cursor one blank
  // after it (its last move may reach the terminal after the prompt's text).
  const auto askedAgain = [&](const TerminalSession& t) {
    // For "x" at the first Texas prompt, the trimmed prompt is 23 characters long. Adding a blank
    // and "x" must give the refused line exactly, and the cursor belongs in column 25, after the
    // blank that trimming removed.
    const std::string refusedLine = t.trimmedLine(c.refusalRow - 1);
    const std::string prompt = t.trimmedLine(c.refusalRow + 1);
    return t.trimmedLine(c.refusalRow) == c.refusal && refusedLine.ends_with(" - " + c.refused) &&
           prompt + " " + c.refused == refusedLine &&
           t.cursor() == Position{c.refusalRow + 1, static_cast<int>(prompt.size()) + 2};
  };
  ASSERT_TRUE(s.waitFor(askedAgain)) << s.describe();

  // Sent only once the prompt is back, so the screen is checked before more typing changes it.
  s.sendKeys(c.after);
  ASSERT_TRUE(s.waitFor(kQuestion));
  s.sendKeys("N");
  ASSERT_TRUE(s.waitFor(kMenuPrompt));
  EXPECT_EQ(s.trimmedLine(3), c.drawLine);
  ASSERT_TRUE(exitToSelection(s));
  // The draw put there at the start comes back in the program's column layout, even though the
  // file held it with single blanks. The comparison covers the whole file, so a trace of the
  // refused value would fail it.
  const std::string loaded = sevenColumns ? "   1     2     3     4     5     6     7  \r\n" : kTexasLine;
  EXPECT_EQ(s.readFile(c.file), loaded + c.appended);
  EXPECT_TRUE(quit(s));
}

// The ranges are 1 to 50 for Texas, 1 to 49 for Canada and 1 to 45 for PowerBall, and some cases
// go on to accept the upper limit itself. 65541 is 65536 + 5 and would pass as 5 if cut to 16
// bits; $1F would be 31 if read as hexadecimal. The Canadian bonus may not repeat a main number,
// but the red ball may: PowerBallLetter stores 2 both as a main number and as the red ball.
INSTANTIATE_TEST_SUITE_P(
    Entry, RefusedEntryTest,
    ::testing::Values(
        RefusedCase{"TexasLetter", "3", "Lottery.dat", "", "x", 7,
                    "\"x\" is not a whole number; type a number from 1 to 50.", "3\r17\r22\r31\r40\r45\r",
                    kTexasLabel + "3  17  22  31  40  45", "   3    17    22    31    40    45  \r\n"},
        RefusedCase{"TexasBeyondSixteenBits", "3", "Lottery.dat", "3\r", "65541", 8,
                    "65541 is out of range; type a number from 1 to 50.", "5\r22\r31\r40\r45\r",
                    kTexasLabel + "3  5  22  31  40  45", "   3     5    22    31    40    45  \r\n"},
        RefusedCase{"TexasHexadecimal", "3", "Lottery.dat", "3\r17\r", "$1F", 9,
                    "\"$1F\" is not a whole number; type a number from 1 to 50.", "31\r22\r40\r45\r",
                    kTexasLabel + "3  17  31  22  40  45", "   3    17    31    22    40    45  \r\n"},
        RefusedCase{"TexasZeroAtTheLastPrompt", "3", "Lottery.dat", "3\r17\r22\r31\r40\r", "0", 12,
                    "0 is out of range; type a number from 1 to 50.", "50\r",
                    kTexasLabel + "3  17  22  31  40  50", "   3    17    22    31    40    50  \r\n"},
        RefusedCase{"TexasRepeat", "3", "Lottery.dat", "3\r17\r", "17", 9,
                    "17 is number 2 of this draw already; type another number from 1 to 50.",
                    "22\r31\r40\r45\r", kTexasLabel + "3  17  22  31  40  45",
                    "   3    17    22    31    40    45  \r\n"},
        RefusedCase{"CanadianLetter", "1", "Canlot.dat", "", "q", 10,
                    "\"q\" is not a whole number; type a number from 1 to 49.", "5\r12\r19\r33\r41\r49\r8\r",
                    kCanadianLabel + "5  12  19  33  41  49",
                    "   5    12    19    33    41    49     8  \r\n"},
        RefusedCase{"CanadianFifty", "1", "Canlot.dat", "", "50", 10,
                    "50 is out of range; type a number from 1 to 49.", "49\r1\r2\r3\r4\r5\r6\r",
                    kCanadianLabel + "49  1  2  3  4  5", "  49     1     2     3     4     5     6  \r\n"},
        RefusedCase{"CanadianRepeat", "1", "Canlot.dat", "5\r12\r19\r33\r41\r", "5", 15,
                    "5 is number 1 of this draw already; type another number from 1 to 49.", "49\r8\r",
                    kCanadianLabel + "5  12  19  33  41  49",
                    "   5    12    19    33    41    49     8  \r\n"},
        RefusedCase{"CanadianBonusFifty", "1", "Canlot.dat", "5\r12\r19\r33\r41\r49\r", "50", 16,
                    "50 is out of range; type a bonus number from 1 to 49.", "8\r",
                    kCanadianLabel + "5  12  19  33  41  49",
                    "   5    12    19    33    41    49     8  \r\n"},
        RefusedCase{"CanadianBonusEqualToAMainNumber", "1", "Canlot.dat", "5\r12\r19\r33\r41\r49\r", "12", 16,
                    "12 is number 2 of this draw already; type another bonus number from 1 to 49.", "8\r",
                    kCanadianLabel + "5  12  19  33  41  49",
                    "   5    12    19    33    41    49     8  \r\n"},
        RefusedCase{"PowerBallLetter", "2", "PBALL.dat", "", "x", 10,
                    "\"x\" is not a whole number; type a number from 1 to 45.", "1\r2\r3\r4\r5\r2\r",
                    kPowerBallLabel + "1 2 3 4 5", "   1     2     3     4     5     2  \r\n"},
        RefusedCase{"PowerBallFortySix", "2", "PBALL.dat", "1\r2\r", "46", 12,
                    "46 is out of range; type a number from 1 to 45.", "3\r4\r5\r45\r",
                    kPowerBallLabel + "1 2 3 4 5", "   1     2     3     4     5    45  \r\n"},
        RefusedCase{"PowerBallRepeat", "2", "PBALL.dat", "1\r2\r3\r", "2", 13,
                    "2 is number 2 of this draw already; type another number from 1 to 45.", "4\r5\r2\r",
                    kPowerBallLabel + "1 2 3 4 5", "   1     2     3     4     5     2  \r\n"},
        RefusedCase{"PowerBallRedBallOutOfRange", "2", "PBALL.dat", "1\r2\r3\r4\r5\r", "46", 15,
                    "46 is out of range; type a red ball from 1 to 45.", "45\r",
                    kPowerBallLabel + "1 2 3 4 5", "   1     2     3     4     5    45  \r\n"}),
    lp::testing::CaseName{});

class EntryKeysTest : public ::testing::Test {
 protected:
  // Leaves each test at the first number's prompt, on row 6, with one draw in the history. A
  // failed ASSERT here makes GoogleTest skip the test body.
  void SetUp() override {
    s.putFile("Lottery.dat", kPlainDraw);
    ASSERT_TRUE(startToSelection(s));
    ASSERT_TRUE(openGame(s, "3"));
    s.sendKeys("1");
    ASSERT_TRUE(s.waitFor("Number 1 was -"));
  }
  TerminalSession s;
};

TEST_F(EntryKeysTest, BackspaceAndEscMendTheLineBeforeItIsJudged) {
  s.sendKeys("x");
  // Waiting for the echo proves that the x was on the line before Backspace removes it.
  ASSERT_TRUE(s.waitFor(lineIs(6, "         Number 1 was - x")));
  // The string is split because a hex escape takes every hex digit that follows: "\x7f5" would be
  // read as one character.
  s.sendKeys(
      "\x7f"
      "5\r");  // Backspace
  ASSERT_TRUE(s.waitFor(lineIs(7, "         Number 2 was -")));
  s.sendKeys("99");
  ASSERT_TRUE(s.waitFor(lineIs(7, "         Number 2 was - 99")));
  s.sendKeys("\x1b");
  // The wait also keeps Esc apart from the digits that come next. Sent together, Esc and 7 could
  // be taken for Alt-7.
  ASSERT_TRUE(s.waitFor(lineIs(7, "         Number 2 was -")));
  s.sendKeys("7\r17\r22\r31\r40\r");
  ASSERT_TRUE(s.waitFor(kQuestion));
  // Both prompts are still on their first rows, so neither x nor 99 drew a refusal line; only the
  // line as it stood at Enter was judged.
  EXPECT_EQ(s.trimmedLine(6), "         Number 1 was - 5");
  EXPECT_EQ(s.trimmedLine(7), "         Number 2 was - 7");
  s.sendKeys("N");
  ASSERT_TRUE(s.waitFor(lineIs(3, kTexasLabel + "5  7  17  22  31  40")));
  ASSERT_TRUE(exitToSelection(s));
  EXPECT_EQ(s.readFile("Lottery.dat"), kTexasLine + "   5     7    17    22    31    40  \r\n");
  EXPECT_TRUE(quit(s));
}

TEST_F(EntryKeysTest, CtrlBreakAtThePromptAskedAgainEndsWithTheHistoryUntouched) {
  // The 3 is accepted on row 6 and "four" is refused on row 7, which puts the refusal on row 8 and
  // the new prompt on row 9.
  s.sendKeys("3\rfour\r");
  ASSERT_TRUE(s.waitFor(lineIs(8, "\"four\" is not a whole number; type a number from 1 to 50.")));
  ASSERT_TRUE(s.waitFor(lineIs(9, "         Number 2 was -")));
  // Byte 0x1c is what a terminal sends for Ctrl-\; here it plays the part of Ctrl-Break.
  s.sendKeys("\x1c");
  EXPECT_EQ(s.waitExit(), 255);
  EXPECT_EQ(s.trimmedLine(9), "         Number 2 was - ^C");
  // The file still has its original bytes, not even the column layout that a normal exit gives it,
  // and the accepted 3 is not stored.
  EXPECT_EQ(s.readFile("Lottery.dat"), kPlainDraw);
  EXPECT_FALSE(s.fileExists("Lottery.dat~"));
  expectModesRestored(s);
}

}  // namespace
}  // namespace e2e
