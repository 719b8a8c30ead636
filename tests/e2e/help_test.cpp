// The help pages of a game menu, driven through a real terminal.

#include <string>

#include "terminal_session.h"

namespace e2e {
namespace {

// The tests open the Texas menu, enter help and turn its pages by keys, comparing the screen with
// the table of expected pages. A page counts as shown when its first line and its prompt both
// stand in their rows.
const std::string kPrompt = "          Press Any Key To Continue";
// The escape sequence a terminal sends for F1, three bytes for one key press.
const std::string kF1 = "\x1bOP";

struct Page {
  int lineCount;  // the prompt included
  std::string firstLine;
};

const Page kPages[] = {
    {14, "Welcome to help.  I will give a brief explanation of each"},
    {13, "2 - Pick 6 Numbers Using Random Generator - This option is"},
    {12, "3 - Pick 6 Using Prior Data and Random Numbers - This option"},
    {9, "4 - Pick 6 Using only Prior Data - This option is the same"},
    {15, "5 - Pick 6 Using Secret Formula - This option takes a little"},
    {15, "6 - Check for patterns - This option compares the latest"},
    {15, "7 - Help - Gets you here."},
};

bool gameMenuShown(const TerminalSession& s) {
  return s.screenText().find("Please Press Number of Choice") != std::string::npos;
}

TerminalSession::Predicate pageShown(const Page& page) {
  // The page is captured by reference, so it must outlive the predicate; the entries of kPages do.
  return [&page](const TerminalSession& s) {
    return s.trimmedLine(1) == page.firstLine && s.trimmedLine(page.lineCount) == kPrompt;
  };
}

class HelpTest : public ::testing::Test {
 protected:
  ::testing::AssertionResult startToHelp() {
    // Written before the start, so that the game has a history to load when its menu is opened.
    s.putFile("Lottery.dat", "1 2 3 4 5 6\r\n");
    s.start({"--printer", (s.directory() / "printer.out").string()});
    if (auto shown = s.waitFor("Press Any Key For Menu"); !shown) return shown;
    s.sendKeys(" ");
    if (auto shown = s.waitFor("CHOICE -"); !shown) return shown;
    s.sendKeys("3");
    if (auto shown = s.waitFor(gameMenuShown); !shown) return shown;
    s.sendKeys("7");
    return s.waitFor(pageShown(kPages[0]));
  }

  TerminalSession s;
};

TEST_F(HelpTest, SevenKeysTurnSevenPagesOfTheirLengths) {
  ASSERT_TRUE(startToHelp());
  for (int page = 0; page < 7; ++page) {
    ASSERT_TRUE(s.waitFor(pageShown(kPages[page]))) << "page " << page + 1;
    // Catches remains of a longer page: the fourth has 9 lines and follows one of 12, so rows 10
    // to 12 must have been cleared.
    for (int below = kPages[page].lineCount + 1; below <= kRows; ++below)
      EXPECT_EQ(s.trimmedLine(below), "") << "page " << page + 1 << " line " << below;
    EXPECT_FALSE(gameMenuShown(s)) << "page " << page + 1;
    s.sendKeys("x");
  }
  ASSERT_TRUE(s.waitFor(gameMenuShown));
  EXPECT_EQ(s.trimmedLine(1), "                                TEXAS LOTTERY");
}

TEST_F(HelpTest, AFunctionKeyTurnsTwoPages) {
  ASSERT_TRUE(startToHelp());
  s.sendKeys(kF1);
  // One F1 counts as two keys, so it goes from the first page past the second to the third, at
  // index 2.
  ASSERT_TRUE(s.waitFor(pageShown(kPages[2])));
  s.sendKeys(kF1);
  s.sendKeys(kF1);
  // Two more presses are four turns, from index 2 to 6, the last page.
  ASSERT_TRUE(s.waitFor(pageShown(kPages[6])));
  s.sendKeys("x");
  ASSERT_TRUE(s.waitFor(gameMenuShown));
}

}  // namespace
}  // namespace e2e
